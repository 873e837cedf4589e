# The browser build, configured by `emcmake cmake` (make web): the game library (engine,
# platform, app, table, the three games) and hosts/web, compiled to WebAssembly. The native
# build's tests, benchmarks, asset generator and SDL backends are not part of it.
#
# Needs LUMORRA_WEB_SOURCES: the folder tools/web/fetch-sources.sh filled (pugixml, SQLite's
# amalgamation, both from Debian's source packages), and LUMORRA_ASSET_DIR: the native build's
# generated asset folder, which the page preloads.
set(LUMORRA_WEB_SOURCES "" CACHE PATH "Folder with pugixml/ and sqlite/ sources")
set(LUMORRA_ASSET_DIR "" CACHE PATH "The generated asset folder to ship")
set(LUMORRA_WEB_ICONS "" CACHE PATH "Folder with the game's icon pictures")
foreach(var LUMORRA_WEB_SOURCES LUMORRA_ASSET_DIR)
  if(NOT IS_DIRECTORY "${${var}}")
    message(FATAL_ERROR "${var} must name a folder (make web sets it)")
  endif()
endforeach()

# Where the page's files go (make web: build-web/, beside this build's own folder).
set(LUMORRA_WEB_OUTPUT ${CMAKE_BINARY_DIR} CACHE PATH "Folder the page is written to")

# The browser build is always held to warnings as errors.
add_compile_options(-Werror)
# Optimised for size: the page is downloaded on phones (-Os takes the wasm from 566 to 448 KB
# gzipped, and the game's frames do not get measurably slower).
set(LUMORRA_WEB_OPT "-Os" CACHE STRING "Optimisation level of the browser build (for measuring)")
set(CMAKE_CXX_FLAGS_RELEASE "${LUMORRA_WEB_OPT} -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "${LUMORRA_WEB_OPT} -DNDEBUG")
add_link_options(${LUMORRA_WEB_OPT})

# Never -I/usr/include with em++ (glibc's headers would shadow emscripten's libc): the two
# header-only Debian libraries are staged in a folder of their own.
set(staged ${CMAKE_BINARY_DIR}/staged-include)
file(MAKE_DIRECTORY ${staged})
foreach(lib nlohmann stb)
  if(NOT EXISTS /usr/include/${lib})
    message(FATAL_ERROR "/usr/include/${lib} is missing (tools/install-deps.sh --web installs it)")
  endif()
  file(CREATE_LINK /usr/include/${lib} ${staged}/${lib} SYMBOLIC)
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
                      INTERFACE_INCLUDE_DIRECTORIES ${staged})

# Third-party sources: compiled without our warnings.
add_library(lumorra_web_pugixml STATIC ${LUMORRA_WEB_SOURCES}/pugixml/pugixml.cpp)
target_include_directories(lumorra_web_pugixml PUBLIC ${LUMORRA_WEB_SOURCES}/pugixml)
target_compile_options(lumorra_web_pugixml PRIVATE -w)
add_library(pugixml::pugixml ALIAS lumorra_web_pugixml)

# SQLite with its key-value VFS on localStorage (about a minute to compile; the object stays
# in the build folder).
add_library(lumorra_web_sqlite STATIC ${CMAKE_SOURCE_DIR}/engine/backends/web/sqlite3_kvvfs.c)
target_include_directories(lumorra_web_sqlite PUBLIC ${LUMORRA_WEB_SOURCES}/sqlite)
target_compile_options(lumorra_web_sqlite PRIVATE -w)
add_library(SQLite::SQLite3 ALIAS lumorra_web_sqlite)

include(${CMAKE_SOURCE_DIR}/collection/Games.cmake)
foreach(dir engine platform app table solver ${LUMORRA_GAME_DIRS} assist collection hosts/web)
  add_subdirectory(${dir})
endforeach()
