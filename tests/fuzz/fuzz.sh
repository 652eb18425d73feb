#!/usr/bin/env bash
# Runs the record fuzzer for a while: fuzz.sh [seconds [fuzzer [work-folder]]].
# New inputs go to <work-folder>/corpus, starting from the seeds kept in
# tests/fuzz/corpus; a crash, sanitizer report or leak stops the run with a
# non-zero status and leaves the input that caused it in <work-folder>.
# ./test runs it for 30 seconds; run it longer by hand, for example
#   tests/fuzz/fuzz.sh 3600
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
seconds=${1:-600}
fuzzer=${2:-$root/build/sanitize/bin/record_fuzzer}
work=${3:-$root/build/sanitize/fuzz}
mkdir -p "$work/corpus"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$work/" "$work/corpus" "$here/corpus"
