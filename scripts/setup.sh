#!/usr/bin/env bash
# Installs everything the build and the tests need on a Debian 12 machine, then
# cross-builds the third-party libraries that come as source (libpng, and
# GoogleTest is built by CMake itself from /usr/src/googletest).
#
# Safe to run again: each step checks first and does nothing when its work is
# already done. Needs root for the package steps.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
deps="$root/build/deps"

packages=(
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64
  libz-mingw-w64-dev
  wine wine32 wine64
  libxi6:i386  # 32-bit Wine clips the cursor only with XInput2 (input tests hold Shift through a drag)
  xvfb xauth
  xdotool  # clicks from outside Wine, as LMMS and Wine-based bridges pass them on (input tests)
  cmake ninja-build make dpkg-dev
  googletest
  clang libclang-rt-14-dev
  fonts-liberation2  # Arial's metric twin: text drawn under Wine and with cairo gets a real face
  # The toolkit's X11 half: Xlib, cairo and libpng of the system, found with
  # pkg-config; XTest for real input in the tests, X-Resource for counting
  # the module's X objects; xdotool and xwininfo to drive and inspect
  # windows by hand.
  pkg-config libx11-dev libcairo2-dev libpng-dev libxtst-dev libxres-dev xdotool x11-utils
)

log() { printf 'setup: %s\n' "$*" >&2; }

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing_packages() {
  local p
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || printf '%s\n' "$p"
  done
}

have_deb_src() {
  grep -rqs -E '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/
}

ensure_packages() {
  local need_update=0
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    log "enabling the i386 architecture (32-bit Wine)"
    as_root dpkg --add-architecture i386
    need_update=1
  fi
  if ! have_deb_src; then
    log "enabling Debian source packages"
    as_root tee /etc/apt/sources.list.d/tarvel-deb-src.sources >/dev/null <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
    need_update=1
  fi
  local missing
  missing=$(missing_packages)
  if [ -n "$missing" ] || [ "$need_update" -eq 1 ]; then
    log "installing: $(echo $missing)"
    as_root apt-get update -qq
    # shellcheck disable=SC2086
    [ -z "$missing" ] || DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -qq --no-install-recommends $missing >/dev/null
  fi
}

# libpng comes from Debian's own source package, cross-built static per arch.
build_libpng() {
  local arch=$1 triplet=$2
  local prefix="$deps/$arch"
  [ -f "$prefix/lib/libpng16.a" ] && return 0
  if [ ! -d "$deps/src/libpng" ]; then
    log "fetching the libpng1.6 source package"
    rm -rf "$deps/src" && mkdir -p "$deps/src"
    (cd "$deps/src" && apt-get source -qq libpng1.6 >/dev/null 2>&1)
    local dir
    dir=$(find "$deps/src" -maxdepth 1 -type d -name 'libpng1.6-*' | head -n 1)
    [ -n "$dir" ] || { log "apt-get source libpng1.6 gave no source tree"; exit 1; }
    mv "$dir" "$deps/src/libpng"
  fi
  log "building libpng for $arch"
  local bdir="$deps/build-libpng-$arch"
  rm -rf "$bdir"
  cmake -S "$deps/src/libpng" -B "$bdir" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-$arch.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_TOOLS=OFF -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=ON \
    -DZLIB_ROOT="/usr/$triplet" -DZLIB_LIBRARY="/usr/$triplet/lib/libz.a" \
    -DZLIB_INCLUDE_DIR="/usr/$triplet/include" >/dev/null
  cmake --build "$bdir" >/dev/null
  cmake --install "$bdir" >/dev/null
}

ensure_packages
build_libpng x86 i686-w64-mingw32
build_libpng x64 x86_64-w64-mingw32
log "ready"
