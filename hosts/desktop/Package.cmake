# The Debian package (make package, or cpack -G DEB in the build folder): everything
# `cmake --install` installs, under /usr, with its dependencies read by dpkg-shlibdeps from
# the shared libraries the program actually links.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumorra)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Lumorra developers")
set(CPACK_PACKAGE_CONTACT "The Lumorra developers <lumorra@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Klondike, Spider and FreeCell solitaire")
set(CPACK_PACKAGE_DESCRIPTION
    "A solitaire collection drawn for a phone held upright, in a desktop window: Klondike,\n"
    "Spider with one, two or four suits, and FreeCell, with undo, hints and winnable deals.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded when the first sound plays rather than linked, so dpkg-shlibdeps cannot see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-mixer-2.0-0")
include(CPack)
