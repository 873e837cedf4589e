# Run by CPack in its staging folder, after `cmake --install` and before the .deb is made:
# what a Debian package holds beyond a user's install. The program goes to /usr/games (the
# package's section is games), the desktop entry names it by its bare name (/usr/games is
# on every user's PATH), and the package's documentation is added: the machine-readable
# copyright and the changelog.
set(root "${CPACK_TEMPORARY_DIRECTORY}/usr")
if(NOT EXISTS "${root}/bin/lumorra")
  message(FATAL_ERROR "package staging: no ${root}/bin/lumorra")
endif()
file(MAKE_DIRECTORY "${root}/games")
file(RENAME "${root}/bin/lumorra" "${root}/games/lumorra")
file(REMOVE_RECURSE "${root}/bin")

set(entry "${root}/share/applications/org.lumorra.Lumorra.desktop")
file(READ "${entry}" text)
string(REGEX REPLACE "\nExec=[^\n]*" "\nExec=lumorra" text "${text}")
file(WRITE "${entry}" "${text}")

set(doc "${root}/share/doc/lumorra")
file(MAKE_DIRECTORY "${doc}")
file(COPY_FILE "${CPACK_LUMORRA_PACKAGE_DOC}/copyright" "${doc}/copyright")
execute_process(
  COMMAND gzip -9 -n -c "${CPACK_LUMORRA_PACKAGE_DOC}/changelog"
  OUTPUT_FILE "${doc}/changelog.gz"
  RESULT_VARIABLE gzipped)
if(NOT gzipped EQUAL 0)
  message(FATAL_ERROR "package staging: gzip failed on the changelog")
endif()
file(CHMOD "${doc}/copyright" "${doc}/changelog.gz" "${entry}"
     PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
