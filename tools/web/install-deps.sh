#!/usr/bin/env bash
# Installs the Debian packages the browser build and its tests need, if any are missing:
# emscripten (with its JavaScript parser and wasm optimiser), stb_image, nlohmann-json, Chromium
# for the tests, and what unpacking source packages and building SQLite's amalgamation take.
set -euo pipefail

packages=(
  emscripten node-acorn binaryen libstb-dev nlohmann-json3-dev
  chromium dpkg-dev xz-utils tcl python3 gzip
)
# Node and npm: any installed copy does; Debian's otherwise.
command -v node >/dev/null 2>&1 || packages+=(nodejs)
command -v npm >/dev/null 2>&1 || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing Debian packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "Missing packages (${missing[*]}) and no root rights to install them." >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
if ! "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"; then
  "${sudo[@]}" apt-get update
  "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
