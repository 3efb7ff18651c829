# diradev_module(<target> DIR <dir> [RECURSE] [EXCLUDE <regex>] [DEPS <targets...>])
# A static library of every .cpp in <dir>; an interface library while the
# directory holds none yet, so that dependants link either way.
function(diradev_module target)
  cmake_parse_arguments(M "" "DIR;EXCLUDE" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${M_DIR}/*.cpp")
  if(M_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${M_EXCLUDE}")
  endif()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
    target_link_libraries(${target} PUBLIC ${M_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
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
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    DIRADEV_SOURCE_DIR="${PROJECT_SOURCE_DIR}" DIRADEV_BINARY_DIR="${PROJECT_BINARY_DIR}" ${T_DEFS})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
