# Sourced: the environment for running the project's Windows programs under
# Wine, and the project's own prefix, made on first use (15-30 s) and reused.
# Mono and Gecko are disabled so that Wine never stops to ask for them, and
# Wine's debug channels are silenced so that output stays readable.
tarvel_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEPREFIX="${TARVEL_WINEPREFIX:-$tarvel_root/build/wine}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w
fi
