# Installs the build into a scratch prefix and checks that the programs,
# their man pages, the copyright file and changelog, the XScreenSaver
# settings description, the screen savers' entry and the display modules'
# link land where the front ends look.
file(REMOVE_RECURSE "${WORK_DIR}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${WORK_DIR}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${output}")
endif()
foreach(f bin/diradev bin/diradev-tool share/man/man6/diradev.6 share/man/man1/diradev-tool.1
          share/doc/diradev/copyright share/doc/diradev/changelog
          share/xscreensaver/config/diradev.xml
          share/applications/screensavers/diradev.desktop)
  if(NOT EXISTS "${WORK_DIR}/${f}" OR IS_SYMLINK "${WORK_DIR}/${f}")
    message(FATAL_ERROR "not installed: ${f}\n${output}")
  endif()
endforeach()
set(link "${WORK_DIR}/libexec/xscreensaver/diradev")
if(NOT IS_SYMLINK "${link}")
  message(FATAL_ERROR "libexec/xscreensaver/diradev is not a link\n${output}")
endif()
file(READ_SYMLINK "${link}" target)
file(REAL_PATH "${link}" resolved)
file(REAL_PATH "${WORK_DIR}/bin/diradev" program)
if(IS_ABSOLUTE "${target}" OR NOT resolved STREQUAL program)
  message(FATAL_ERROR "libexec/xscreensaver/diradev points at ${target}, not bin/diradev")
endif()
# Everything installed is listed, the link too, so that it can be removed.
file(READ "${BUILD_DIR}/install_manifest.txt" manifest)
string(APPEND manifest "\n")
foreach(f bin/diradev bin/diradev-tool libexec/xscreensaver/diradev share/man/man6/diradev.6
          share/man/man1/diradev-tool.1 share/doc/diradev/copyright share/doc/diradev/changelog
          share/xscreensaver/config/diradev.xml share/applications/screensavers/diradev.desktop)
  string(FIND "${manifest}" "${WORK_DIR}/${f}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${f} is not in install_manifest.txt:\n${manifest}")
  endif()
endforeach()
file(READ "${WORK_DIR}/share/xscreensaver/config/diradev.xml" xml)
if(NOT xml MATCHES "<screensaver name=\"diradev\" _label=\"Brontar Cards\">"
   OR NOT xml MATCHES "<command arg=\"--root\"/>")
  message(FATAL_ERROR "diradev.xml is not a settings description for diradev --root")
endif()
file(READ "${WORK_DIR}/share/applications/screensavers/diradev.desktop" entry)
if(NOT entry MATCHES "\nExec=diradev --root\n" OR NOT entry MATCHES "\nTryExec=diradev\n")
  message(FATAL_ERROR "diradev.desktop does not run diradev --root")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
