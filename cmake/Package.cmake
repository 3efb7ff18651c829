# The Debian package: `cpack` in the build folder (scripts/package.sh) makes
# diradev_VERSION_ARCH.deb of what `cmake --install` installs, under /usr.
# Its dependencies are read from the binaries by dpkg-shlibdeps (Debian
# package dpkg-dev); the fonts the card is drawn with are added by name, as
# no binary links them. Before packing, cmake/DebianTidy.cmake compresses,
# strips and sets modes as Debian's tools would, so that lintian finds
# nothing to say (the test SaverPackage.PassesLintian).

# The copyright notice and the changelog every Debian package carries; the
# package's changelog.gz is made from this one.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${PROJECT_SOURCE_DIR}/packaging/changelog
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "diradev")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Quillmark")
set(CPACK_PACKAGE_CONTACT "Quillmark <saver@quillmark.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Brontar stat card screen saver")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Floats the stat card of a figure of the miniatures game Brontar across a
black screen and turns to another random figure at every page time. A
display module for XScreenSaver (which Xfce sessions use too) and for MATE's
screen saver, a full-screen saver for Wayland idle daemons such as
swayidle, and a Windows-style screen saver with its switches (/s, /p, /c,
/a). Also diradev-tool, which inspects the figure data and renders cards.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_SECTION "x11")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-dejavu-core")
# Debian 12 has no screen saver of Xfce's own. Without Qt's Wayland platform
# the full-screen run in a Wayland session needs XWayland.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xscreensaver | mate-screensaver | swayidle, qt6-wayland")
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/DebianTidy.cmake")
set(CPACK_DIRADEV_STRIP "${CMAKE_STRIP}")
# Only what the programs need: no test or benchmark ever installs.
set(CPACK_DEB_COMPONENT_INSTALL OFF)
include(CPack)
