#!/usr/bin/env bash
# The window's figures at 1,000,000 and 10,000,000 frames, each beside linkscribe-convert on the
# same trace, with the whole process's peak resident memory from /usr/bin/time -v and the load
# before and after (the figures only mean something on an otherwise quiet machine).
#   bench/view_bench_sizes.sh [--build DIR] [FRAMES...]   (default: 1000000 10000000)
# Above 1,000,000 frames the saves are left out (--no-save): each writes a copy as large as the
# decode, 9 GB at 10,000,000 frames, beside the 8.4 GB decode and the trace.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
if [ "${1:-}" = --build ]; then
    build=$2
    shift 2
fi
bench="$build/app/linkscribe-view-bench"
[ -x "$bench" ] || { echo "view_bench_sizes: $bench is missing; build it first" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "view_bench_sizes: /usr/bin/time is missing (Debian: time)" >&2; exit 1; }
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000000 10000000)
for frames in "${sizes[@]}"; do
    options=(--frames "$frames")
    [ "$frames" -le 1000000 ] || options+=(--no-save)
    echo "== $frames frames; load before: $(cut -d' ' -f1-3 /proc/loadavg)"
    nice /usr/bin/time -f "whole process: peak resident %M KB, %e s" "$bench" "${options[@]}"
    echo "== load after: $(cut -d' ' -f1-3 /proc/loadavg)"
done
