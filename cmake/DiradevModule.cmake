# Each library sees only its own headers and those of the libraries it links:
# its headers are staged as links under <build>/include/<target>/<folder>/, so
# that "platform/Files.h" resolves for a target that links diradev_platform
# and for no other. Nothing puts the project root on an include path.
# diradev_stage_headers(<target> DIR <dir> [SCOPE PUBLIC|INTERFACE|PRIVATE]), once per target.
function(diradev_stage_headers target)
  cmake_parse_arguments(S "" "DIR;SCOPE" "" ${ARGN})
  if(NOT S_SCOPE)
    set(S_SCOPE PUBLIC)
  endif()
  file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${S_DIR}")
  set(stage "${PROJECT_BINARY_DIR}/include/${target}")
  file(GLOB headers CONFIGURE_DEPENDS RELATIVE "${S_DIR}" "${S_DIR}/*.h")
  # Links left by a header or folder that was removed or moved would still resolve.
  file(REMOVE_RECURSE "${stage}")
  foreach(header IN LISTS headers)
    get_filename_component(parent "${stage}/${folder}/${header}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    file(CREATE_LINK "${S_DIR}/${header}" "${stage}/${folder}/${header}" SYMBOLIC)
  endforeach()
  file(MAKE_DIRECTORY "${stage}")
  target_include_directories(${target} ${S_SCOPE} "${stage}")
endfunction()

# diradev_module(<target> DIR <dir> [EXCLUDE <regex>] [DEPS <targets...>])
# A static library of every .cpp in <dir>; an interface library while the
# directory holds none, so that dependants link either way.
function(diradev_module target)
  cmake_parse_arguments(M "" "DIR;EXCLUDE" "DEPS" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY DIRADEV_MODULES ${target})
  file(GLOB sources CONFIGURE_DEPENDS "${M_DIR}/*.cpp")
  if(M_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${M_EXCLUDE}")
  endif()
  if(sources)
    add_library(${target} STATIC ${sources})
    diradev_stage_headers(${target} DIR ${M_DIR} SCOPE PUBLIC)
    target_link_libraries(${target} PUBLIC ${M_DEPS})
  else()
    add_library(${target} INTERFACE)
    diradev_stage_headers(${target} DIR ${M_DIR} SCOPE INTERFACE)
    target_link_libraries(${target} INTERFACE ${M_DEPS})
  endif()
endfunction()

# diradev_test(<name> DIR <dir> DEPS <targets...>): one GoogleTest executable
# of every *_test.cpp in <dir>, registered with CTest. DEFS are compile
# definitions (generator expressions allowed); pass paths and settings that
# way, since a test environment of several variables does not survive
# gtest_discover_tests.
function(diradev_test name)
  cmake_parse_arguments(T "" "DIR" "DEPS;DEFS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${T_DIR}/*_test.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${T_DEPS} diradev_test_support GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    DIRADEV_SOURCE_DIR="${PROJECT_SOURCE_DIR}" DIRADEV_BINARY_DIR="${PROJECT_BINARY_DIR}" ${T_DEFS})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# diradev_test_properties(<name> MATCHING <regex> PROPERTIES <prop> <value>...):
# sets test properties on those tests of the test program <name> whose names
# match <regex>. The program's tests are only known once it is built and
# listed, so this is a script CTest reads after their list.
function(diradev_test_properties name)
  cmake_parse_arguments(T "" "MATCHING" "PROPERTIES" ${ARGN})
  if(NOT TARGET ${name})
    return()
  endif()
  get_property(count DIRECTORY PROPERTY DIRADEV_TEST_PROPERTY_SCRIPTS)
  if(NOT count)
    set(count 0)
  endif()
  math(EXPR count "${count} + 1")
  set_property(DIRECTORY PROPERTY DIRADEV_TEST_PROPERTY_SCRIPTS ${count})
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${name}_properties_${count}.cmake")
  list(JOIN T_PROPERTIES "]==] [==[" properties)
  file(WRITE ${script} "foreach(test IN LISTS ${name}_TESTS)
  if(test MATCHES [==[${T_MATCHING}]==])
    set_tests_properties(\"\${test}\" PROPERTIES [==[${properties}]==])
  endif()
endforeach()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()
