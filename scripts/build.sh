#!/usr/bin/env bash
# Configures and builds the given trees (default: x86 x64 native).
#   x86, x64  Windows plug-in and tools, cross-built with mingw-w64
#   native    the portable core for Linux
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

configure() {
  local tree=$1; shift
  [ -f "$root/build/$tree/CMakeCache.txt" ] && return 0
  cmake -S "$root" -B "$root/build/$tree" -G Ninja -DTARVEL_WERROR=ON "$@" >/dev/null
}

for tree in "${@:-x86 x64 native}"; do
  for t in $tree; do
    case $t in
      x86|x64) configure "$t" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-$t.cmake" ;;
      native) configure "$t" ;;
      *) echo "build: unknown tree '$t'" >&2; exit 2 ;;
    esac
    echo "build: $t" >&2
    cmake --build "$root/build/$t" -j "$jobs" -- --quiet
  done
done
