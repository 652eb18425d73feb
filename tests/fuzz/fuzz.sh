#!/usr/bin/env bash
# Runs one of the fuzzers for a while:
#   fuzz.sh NAME [seconds [fuzzer [work-folder]]]
# NAME is record, gain_text, wav_reader or png_picture (the program is
# build/sanitize/bin/NAME_fuzzer). New inputs go to <work-folder>/corpus,
# starting from the seeds kept in tests/fuzz/corpus/NAME and the inputs that
# once failed, kept in tests/fuzz/regressions/NAME; a crash, sanitizer
# report, leak, hang or oversized allocation stops the run with a non-zero
# status and leaves the input that caused it in <work-folder>.
#   fuzz.sh NAME --replay [fuzzer]
# runs every seed and every kept failure once instead.
# ./test runs each fuzzer for 30 seconds; run them longer by hand, e.g.
#   tests/fuzz/fuzz.sh png_picture 3600
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
name=${1:?usage: fuzz.sh NAME [seconds [fuzzer [work-folder]]] | NAME --replay [fuzzer]}
case "$name" in
  record)
    options=(-timeout=10 -rss_limit_mb=2048) ;;
  gain_text)
    # A field's text buffer holds 255 characters.
    options=(-timeout=10 -rss_limit_mb=2048 -max_len=256 -dict="$here/gain_text.dict") ;;
  wav_reader)
    # The reader holds a block of frames and a short fmt chunk, whatever the
    # file claims: a few megabytes are far more than any input justifies.
    options=(-timeout=10 -rss_limit_mb=1024 -malloc_limit_mb=16 -max_len=4096) ;;
  png_picture)
    # libpng reports every damaged picture on the standard error stream:
    # closed here (libFuzzer and the sanitizers keep a copy of it). The
    # largest picture 8 KiB of deflate data can hold (one bit per pixel,
    # 1032 bytes out of each byte in) takes 270 MB as 32-bit pixels.
    options=(-timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=512 -max_len=8192 -close_fd_mask=2) ;;
  *)
    echo "fuzz.sh: no fuzzer named $name" >&2
    exit 2 ;;
esac
seeds="$here/corpus/$name"
kept="$here/regressions/$name"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
if [ "${2:-}" = "--replay" ]; then
  fuzzer=${3:-$root/build/sanitize/bin/${name}_fuzzer}
  inputs=("$seeds"/*)
  [ -d "$kept" ] && inputs+=("$kept"/*)
  exec "$fuzzer" "${options[@]}" "${inputs[@]}"
fi
seconds=${2:-600}
fuzzer=${3:-$root/build/sanitize/bin/${name}_fuzzer}
work=${4:-$root/build/sanitize/fuzz/$name}
mkdir -p "$work/corpus"
folders=("$work/corpus" "$seeds")
[ -d "$kept" ] && folders+=("$kept")
exec "$fuzzer" -max_total_time="$seconds" -print_final_stats=1 "${options[@]}" -artifact_prefix="$work/" "${folders[@]}"
