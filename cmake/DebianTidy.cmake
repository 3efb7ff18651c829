# Run by CPack on the staged tree before it is packed, doing to it what
# debhelper does to an installed tree: manual pages and the changelog are
# compressed the reproducible way (gzip -9n: no name, no time stamp), the
# programs lose the sections strip leaves in them (.comment, .note), and every
# file gets the mode Debian expects whatever the umask of the build was.
cmake_policy(VERSION 3.25)
set(usr "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")

function(diradev_run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "${command} failed:\n${output}")
  endif()
endfunction()

file(GLOB_RECURSE pages LIST_DIRECTORIES false "${usr}/share/man/*")
foreach(file IN LISTS pages ITEMS "${usr}/share/doc/${CPACK_PACKAGE_NAME}/changelog")
  if(EXISTS "${file}" AND NOT IS_SYMLINK "${file}" AND NOT file MATCHES "\\.gz$")
    diradev_run(gzip -9nf "${file}")
  endif()
endforeach()

file(GLOB_RECURSE programs LIST_DIRECTORIES false "${usr}/bin/*" "${usr}/libexec/*")
foreach(file IN LISTS programs)
  if(NOT IS_SYMLINK "${file}")
    file(READ "${file}" magic LIMIT 4 HEX)
    if(magic STREQUAL "7f454c46")
      diradev_run("${CPACK_DIRADEV_STRIP}" --remove-section=.comment --remove-section=.note
        "${file}")
    endif()
  endif()
endforeach()

file(GLOB_RECURSE entries LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
set(public_read OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(public_run ${public_read} OWNER_EXECUTE GROUP_EXECUTE WORLD_EXECUTE)
foreach(entry IN LISTS entries)
  if(IS_SYMLINK "${entry}")
    continue()
  elseif(IS_DIRECTORY "${entry}" OR entry IN_LIST programs)
    file(CHMOD "${entry}" PERMISSIONS ${public_run})
  else()
    file(CHMOD "${entry}" PERMISSIONS ${public_read})
  endif()
endforeach()
