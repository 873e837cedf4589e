#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the game need, if any are missing.
# With --fuzz also clang and its runtime libraries (libFuzzer, the sanitizers) for `make fuzz`;
# with --solver-check also fc-solve (freecell-solver-bin) for `make solver-check`;
# with --web instead what the browser build and its tests need: emscripten (with its
# JavaScript parser and wasm optimiser), stb_image, Chromium for the tests, and what unpacking
# source packages and building SQLite's amalgamation take.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libsqlite3-dev libpugixml-dev nlohmann-json3-dev libpixman-1-dev libpng-dev libjpeg62-turbo-dev
  libcairo2-dev libfreetype-dev libmp3lame-dev fonts-dejavu-core fonts-roboto-unhinted
  libgtest-dev libgmock-dev libbenchmark-dev
  # the window tests (under a window manager and a Wayland compositor too), the install
  # checks, the Debian package and its lintian check
  xvfb xauth xdotool x11-utils x11-apps wmctrl openbox weston desktop-file-utils appstream dpkg-dev man-db
  lintian
)
case "${1:-}" in
  --fuzz) packages+=(clang libclang-rt-14-dev) ;;
  # `make solver-check`: Debian's FreeCell solver, the independent check of ours.
  --solver-check) packages+=(freecell-solver-bin) ;;
  --web)
    packages=(
      emscripten node-acorn binaryen libstb-dev nlohmann-json3-dev
      chromium dpkg-dev xz-utils tcl python3 gzip
    )
    # Node and npm: any installed copy does; Debian's otherwise.
    command -v node >/dev/null 2>&1 || packages+=(nodejs)
    command -v npm >/dev/null 2>&1 || packages+=(npm)
    ;;
esac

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
# Another installer (unattended upgrades, a second make) may hold the package manager's lock:
# wait for it, up to ten minutes, instead of failing at once.
apt=("${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600)
if ! "${apt[@]}" install -y --no-install-recommends "${missing[@]}"; then
  "${apt[@]}" update
  "${apt[@]}" install -y --no-install-recommends "${missing[@]}"
fi
