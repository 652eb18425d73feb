#!/usr/bin/env bash
# Configures and builds the given trees (default: x86 x64 native sanitize),
# each from its preset in CMakePresets.json.
#   x86, x64  Windows plug-in and tools, cross-built with mingw-w64
#   native    the portable core for Linux
#   sanitize  the portable core again, under the sanitizers, with the fuzzers
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

configure() {
  local tree=$1
  [ -f "$root/build/$tree/CMakeCache.txt" ] && return 0
  (cd "$root" && cmake --preset "$tree" >/dev/null)
}

for tree in "${@:-x86 x64 native sanitize}"; do
  for t in $tree; do
    case $t in
      x86|x64|native|sanitize) configure "$t" ;;
      *) echo "build: unknown tree '$t'" >&2; exit 2 ;;
    esac
    echo "build: $t" >&2
    cmake --build "$root/build/$t" -j "$jobs" -- --quiet
  done
done
