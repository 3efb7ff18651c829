# Installs the build into a scratch prefix and checks that the saver, its
# man page and its XScreenSaver settings description land where they belong.
file(REMOVE_RECURSE "${WORK_DIR}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${WORK_DIR}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${output}")
endif()
foreach(f bin/diradev bin/diradev-tool share/man/man6/diradev.6
          share/xscreensaver/config/diradev.xml)
  if(NOT EXISTS "${WORK_DIR}/${f}")
    message(FATAL_ERROR "not installed: ${f}\n${output}")
  endif()
endforeach()
file(READ "${WORK_DIR}/share/xscreensaver/config/diradev.xml" xml)
if(NOT xml MATCHES "<screensaver name=\"diradev\" _label=\"Brontar Army Builder Screen Saver\""
   OR NOT xml MATCHES "<command arg=\"--root\"/>")
  message(FATAL_ERROR "diradev.xml is not a settings description for diradev --root")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
