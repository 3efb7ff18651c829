# Configures two tiny projects with the resource embedder: names that differ
# only in case must stop the configure step; distinct names must not.
# Run with -DSOURCE_DIR=<repo> -DWORK_DIR=<scratch>.
file(REMOVE_RECURSE "${WORK_DIR}")

function(try_embed case_dir expect_ok)
  set(src "${WORK_DIR}/${case_dir}")
  file(WRITE "${src}/CMakeLists.txt"
    "cmake_minimum_required(VERSION 3.25)\nproject(probe LANGUAGES C CXX ASM)\n"
    "include(\"${SOURCE_DIR}/cmake/EmbedResources.cmake\")\n"
    "diradev_embed_resources(probe_resources DIR \${CMAKE_CURRENT_SOURCE_DIR}/res)\n")
  execute_process(COMMAND "${CMAKE_COMMAND}" -S "${src}" -B "${src}/build"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expect_ok AND NOT rc EQUAL 0)
    message(FATAL_ERROR "${case_dir}: configure failed:\n${err}")
  endif()
  if(NOT expect_ok)
    if(rc EQUAL 0)
      message(FATAL_ERROR "${case_dir}: configure succeeded despite a case clash")
    endif()
    if(NOT err MATCHES "differ only in case")
      message(FATAL_ERROR "${case_dir}: unexpected message:\n${err}")
    endif()
  endif()
endfunction()

file(WRITE "${WORK_DIR}/clash/res/pictures/Skull_bmp.bmp" "a")
file(WRITE "${WORK_DIR}/clash/res/skull_BMP.jpg" "b")
try_embed(clash FALSE)

file(WRITE "${WORK_DIR}/distinct/res/pictures/skull_bmp.bmp" "a")
file(WRITE "${WORK_DIR}/distinct/res/skull_jpg.jpg" "b")
file(WRITE "${WORK_DIR}/distinct/res/README.md" "not embedded")
try_embed(distinct TRUE)
