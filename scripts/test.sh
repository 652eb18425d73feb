#!/usr/bin/env bash
# Runs every test tree (x86 and x64 under Wine, native Linux, and the
# sanitizer tree with its bounded fuzz runs) as one ctest suite inside a
# virtual X display, so that windows, drawing and input are real. Expects
# the trees to be built (scripts/build.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
suite="$root/build/suite"
mkdir -p "$suite"
dirs=""
for tree in x86 x64 native sanitize; do
  [ -f "$root/build/$tree/CTestTestfile.cmake" ] && dirs="$dirs \"$root/build/$tree\""
done
echo "subdirs($dirs)" >"$suite/CTestTestfile.cmake"

source "$root/scripts/wine-env.sh"
# One display and one persistent Wine server for the whole run: each test
# program then starts in about a second instead of several. Wine's helper
# services start with the first program and live on; they are started here
# with their output detached, or ctest would wait for them to close the
# first test's output. The display must not reset when its last client
# goes (-noreset): native tests open and close their own connections, and
# a connection attempted while the server resets is refused.
# The Wine server is a daemon of its own: it is stopped however the run
# ends, a timeout's signal included, or it would outlive the display.
exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash -c '
  trap "wineserver -k 2>/dev/null" EXIT
  trap "exit 143" TERM INT HUP
  wineserver -w
  wineserver -p </dev/null >/dev/null 2>&1
  wine cmd /c exit </dev/null >/dev/null 2>&1
  ctest --test-dir "$1" --output-on-failure "${@:2}"
  exit $?' bash "$suite" "$@"
