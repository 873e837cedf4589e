#!/usr/bin/env bash
# Fetches the two libraries the browser build compiles from source, from Debian's source
# packages (never kept in the repository): pugixml, and SQLite, whose single-file
# amalgamation is generated from the package. Usage: fetch-sources.sh DIR
# Leaves DIR/pugixml/pugixml.cpp (+ headers) and DIR/sqlite/sqlite3.c, sqlite3.h; a
# second run finds them and does nothing.
set -euo pipefail
dir=$(mkdir -p "$1" && cd "$1" && pwd)
[ -f "$dir/pugixml/pugixml.cpp" ] && [ -f "$dir/sqlite/sqlite3.c" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi

# apt-get source needs deb-src lines: the machine's own sources, as source archives.
if ! apt-get indextargets --format '$(CREATED_BY)' 2>/dev/null | grep -q '^Sources$'; then
  src=/etc/apt/sources.list.d/debian.sources
  if [ -f "$src" ]; then
    echo "Adding deb-src lines (from $src) and updating the package lists"
    sed 's/^Types: deb$/Types: deb-src/' "$src" |
      "${sudo[@]}" tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
  elif grep -qs '^deb ' /etc/apt/sources.list; then
    echo "Adding deb-src lines (from /etc/apt/sources.list) and updating the package lists"
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list |
      "${sudo[@]}" tee /etc/apt/sources.list.d/debian-src.list >/dev/null
  else
    echo "no Debian package sources to derive deb-src lines from; add them by hand" >&2
    exit 1
  fi
  "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -q >/dev/null
fi

work="$dir/download"
rm -rf "$work" && mkdir -p "$work" && cd "$work"
echo "Fetching the pugixml and sqlite3 source packages"
apt-get source -q pugixml sqlite3 >/dev/null 2>&1 || apt-get source pugixml sqlite3

rm -rf "$dir/pugixml" && mkdir -p "$dir/pugixml"
pugixml_src=$(ls -d pugixml-*/ | head -n 1)
cp "$pugixml_src"/src/pugixml.cpp "$pugixml_src"/src/pugixml.hpp "$pugixml_src"/src/pugiconfig.hpp "$dir/pugixml/"

echo "Generating the SQLite amalgamation (about 15 s)"
sqlite_src=$(ls -d sqlite3-*/ | head -n 1)
mkdir -p "$sqlite_src/bld" && cd "$sqlite_src/bld"
../configure >configure.log 2>&1
make sqlite3.c >make.log 2>&1
rm -rf "$dir/sqlite" && mkdir -p "$dir/sqlite"
cp sqlite3.c sqlite3.h "$dir/sqlite/"
cd "$dir" && rm -rf "$work"
