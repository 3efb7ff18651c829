# Drives the resource embedder on small projects of its own:
# - names that differ only in case stop the configure step;
# - the embedded bytes follow the files: a changed file and a new one are
#   picked up by the next build without running CMake by hand.
# Run with -DSOURCE_DIR=<repo> -DWORK_DIR=<scratch> -DGENERATOR=<generator>.
file(REMOVE_RECURSE "${WORK_DIR}")

function(write_project dir)
  file(WRITE "${dir}/CMakeLists.txt"
    "cmake_minimum_required(VERSION 3.25)\nproject(probe LANGUAGES C CXX ASM)\n"
    "set(CMAKE_CXX_STANDARD 20)\n"
    "include(\"${SOURCE_DIR}/cmake/EmbedResources.cmake\")\n"
    "diradev_embed_resources(probe_resources DIR \${CMAKE_CURRENT_SOURCE_DIR}/res)\n"
    "add_executable(probe main.cpp)\n"
    "target_link_libraries(probe PRIVATE probe_resources)\n")
  file(WRITE "${dir}/main.cpp"
    "#include \"resources/ResourceTable.h\"\n#include <cstdio>\n"
    "int main() {\n"
    "  for (std::size_t i = 0; i < diradev::ResourceTableCount; ++i)\n"
    "    std::printf(\"%s=%.*s\\n\", diradev::ResourceTable[i].Name,\n"
    "                static_cast<int>(*diradev::ResourceTable[i].Size),\n"
    "                reinterpret_cast<const char*>(diradev::ResourceTable[i].Data));\n"
    "}\n")
endfunction()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(rc "${rc}" PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

# Case clash.
set(clash "${WORK_DIR}/clash")
write_project("${clash}")
file(WRITE "${clash}/res/pictures/Skull_bmp.bmp" "a")
file(WRITE "${clash}/res/skull_BMP.jpg" "b")
run("${CMAKE_COMMAND}" -S "${clash}" -B "${clash}/build" -G "${GENERATOR}")
if(rc EQUAL 0)
  message(FATAL_ERROR "configure succeeded despite a case clash")
endif()
if(NOT err MATCHES "differ only in case")
  message(FATAL_ERROR "unexpected message:\n${err}")
endif()

# Build, change, add.
set(p "${WORK_DIR}/probe")
write_project("${p}")
file(WRITE "${p}/res/pictures/skull_bmp.bmp" "one")
file(WRITE "${p}/res/history.htm" "two")
file(WRITE "${p}/res/README.md" "not embedded")
file(WRITE "${p}/res/.hidden" "not embedded")

function(build_and_expect expected)
  run("${CMAKE_COMMAND}" --build "${p}/build")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "build failed:\n${out}\n${err}")
  endif()
  run("${p}/build/probe")
  if(NOT out STREQUAL expected)
    message(FATAL_ERROR "embedded:\n${out}\nexpected:\n${expected}")
  endif()
endfunction()

run("${CMAKE_COMMAND}" -S "${p}" -B "${p}/build" -G "${GENERATOR}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "configure failed:\n${err}")
endif()
build_and_expect("history=two\nskull_bmp=one\n")
file(WRITE "${p}/res/pictures/skull_bmp.bmp" "changed")
build_and_expect("history=two\nskull_bmp=changed\n")
file(WRITE "${p}/res/added.txt" "new")
build_and_expect("added=new\nhistory=two\nskull_bmp=changed\n")
