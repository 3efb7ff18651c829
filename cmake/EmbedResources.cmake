# diradev_embed_resources(<target> DIR <dir>)
# A static library carrying every file under <dir> (but CMakeLists.txt,
# README.md, *.cmake, *.h and hidden files) as raw bytes. The bytes go in through
# one generated assembler file of .incbin lines, so pictures never turn into
# C++ source; a small generated table maps each name (the file name less its
# last extension) to its bytes. Names that differ only in case stop the
# configure step, because lookups ignore case.
# Writes the file only when its content changes, so a re-run of CMake
# rebuilds nothing (and no @...@ or ${...} in names is substituted).
function(diradev_write_if_changed path content)
  if(EXISTS "${path}")
    file(READ "${path}" old)
    if(old STREQUAL content)
      return()
    endif()
  endif()
  file(WRITE "${path}" "${content}")
endfunction()

function(diradev_embed_resources target)
  cmake_parse_arguments(E "" "DIR" "" ${ARGN})
  file(GLOB_RECURSE files CONFIGURE_DEPENDS LIST_DIRECTORIES false "${E_DIR}/*")
  list(SORT files)

  set(asm "# Generated from ${E_DIR}; do not edit.\n\t.section .rodata\n")
  set(decls "")
  set(entries "")
  set(seen_upper "")
  set(seen_paths "")
  set(index 0)
  set(embedded "")
  foreach(path IN LISTS files)
    get_filename_component(file_name "${path}" NAME)
    if(file_name STREQUAL "CMakeLists.txt" OR file_name STREQUAL "README.md"
       OR file_name MATCHES "^\\." OR file_name MATCHES "\\.(cmake|h)$")
      continue()
    endif()
    file(RELATIVE_PATH rel "${E_DIR}" "${path}")
    if(rel MATCHES "(^|/)\\.")
      continue() # inside a hidden folder
    endif()
    get_filename_component(name "${path}" NAME_WLE)
    if(name STREQUAL "")
      message(FATAL_ERROR "Resource file ${rel} gives an empty resource name")
    endif()
    string(TOUPPER "${name}" upper)
    list(FIND seen_upper "${upper}" clash)
    if(NOT clash EQUAL -1)
      list(GET seen_paths ${clash} other)
      message(FATAL_ERROR
        "Resource names differ only in case (lookups ignore case): ${other} and ${rel}")
    endif()
    list(APPEND seen_upper "${upper}")
    list(APPEND seen_paths "${rel}")
    list(APPEND embedded "${path}")

    string(REPLACE "\\" "\\\\" asm_path "${path}")
    string(REPLACE "\"" "\\\"" asm_path "${asm_path}")
    string(APPEND asm
      "\t.balign 16\n\t.globl diradev_res_${index}_data\n\t.hidden diradev_res_${index}_data\n"
      "diradev_res_${index}_data:\n\t.incbin \"${asm_path}\"\n"
      "diradev_res_${index}_end:\n\t.balign 8\n\t.globl diradev_res_${index}_size\n"
      "\t.hidden diradev_res_${index}_size\ndiradev_res_${index}_size:\n"
      "\t.quad diradev_res_${index}_end - diradev_res_${index}_data\n")
    string(REPLACE "\\" "\\\\" c_name "${name}")
    string(REPLACE "\"" "\\\"" c_name "${c_name}")
    string(APPEND decls "extern \"C\" const std::uint64_t diradev_res_${index}_size;\n"
      "extern \"C\" const unsigned char diradev_res_${index}_data[];\n")
    string(APPEND entries "    {\"${c_name}\", diradev_res_${index}_data, &diradev_res_${index}_size},\n")
    math(EXPR index "${index} + 1")
  endforeach()
  string(APPEND asm "\t.section .note.GNU-stack,\"\",@progbits\n")
  if(index EQUAL 0)
    set(entries "    {nullptr, nullptr, nullptr},\n")
  endif()

  set(out "${CMAKE_CURRENT_BINARY_DIR}/${target}")
  diradev_write_if_changed("${out}/ResourceData.s" "${asm}")
  diradev_write_if_changed("${out}/ResourceTable.cpp"
"// Generated from ${E_DIR}; do not edit.
#include \"resources/ResourceTable.h\"

${decls}
namespace diradev {

const TResourceTableEntry ResourceTable[] = {
${entries}};
const std::size_t ResourceTableCount = ${index};

} // namespace diradev
")

  add_library(${target} STATIC "${out}/ResourceData.s" "${out}/ResourceTable.cpp")
  # The table's header is the one header of the folder; users see it alone.
  file(MAKE_DIRECTORY "${out}/include/resources")
  file(CREATE_LINK "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../resources/ResourceTable.h"
    "${out}/include/resources/ResourceTable.h" SYMBOLIC)
  target_include_directories(${target} PUBLIC "${out}/include")
  # The assembler does not report .incbin inputs, so name them here: a changed
  # file re-assembles, a new or removed one re-runs the glob above.
  set_source_files_properties("${out}/ResourceData.s" PROPERTIES OBJECT_DEPENDS "${embedded}")
  # The project's C++ flags reach the assembler too; clang warns that it has no use for them.
  target_compile_options(${target} PRIVATE
    $<$<COMPILE_LANG_AND_ID:ASM,Clang>:-Wno-unused-command-line-argument>)
endfunction()
