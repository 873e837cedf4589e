# The Debian package (make package, or cpack -G DEB in the build folder): everything
# `cmake --install` installs, under /usr, with its dependencies read by dpkg-shlibdeps from
# the shared libraries the program actually links; PackageStage.cmake then moves the
# program to /usr/games and adds the copyright and the changelog.

# Who answers for the package, "Name <address>": the Maintainer field, the changelog's
# signature and the copyright's contact all come from this one setting. By default the
# packager's own Debian identity (DEBFULLNAME, DEBEMAIL), else the author of the source
# tree's latest commit.
if(NOT LUMORRA_MAINTAINER)
  if(DEFINED ENV{DEBEMAIL} AND DEFINED ENV{DEBFULLNAME})
    set(maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
  else()
    find_package(Git QUIET)
    if(GIT_FOUND)
      execute_process(COMMAND ${GIT_EXECUTABLE} -C ${CMAKE_SOURCE_DIR} log -1 "--format=%an <%ae>"
                      OUTPUT_VARIABLE maintainer OUTPUT_STRIP_TRAILING_WHITESPACE
                      ERROR_QUIET)
    endif()
  endif()
  if(NOT maintainer)
    message(WARNING "No maintainer for the Debian package: configure with "
                    "-DLUMORRA_MAINTAINER=\"Name <address>\" (or set DEBFULLNAME and DEBEMAIL)")
    set(maintainer "unknown")
  endif()
  set(LUMORRA_MAINTAINER "${maintainer}" CACHE STRING
      "The Debian package's maintainer, \"Name <address>\"")
endif()

set(CPACK_LUMORRA_PACKAGE_DOC ${CMAKE_BINARY_DIR}/package-doc)
configure_file(${CMAKE_CURRENT_LIST_DIR}/share/copyright.in ${CPACK_LUMORRA_PACKAGE_DOC}/copyright
               @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/share/changelog.in ${CPACK_LUMORRA_PACKAGE_DOC}/changelog
               @ONLY)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumorra)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Lumorra developers")
set(CPACK_PACKAGE_CONTACT "${LUMORRA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LUMORRA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Klondike, Spider and FreeCell solitaire")
# One string (a list would be joined with ";"), lines under 80 characters.
set(CPACK_PACKAGE_DESCRIPTION
    "A solitaire collection drawn for a phone held upright, in a desktop window:
Klondike, Spider with one, two or four suits, and FreeCell, with undo, hints
and winnable deals.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Loaded when the first sound plays rather than linked, so dpkg-shlibdeps cannot see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-mixer-2.0-0")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PackageStage.cmake)
include(CPack)
