#!/usr/bin/env bash
# The window's figures on the real X11 platform (xcb) under Xvfb, beside those offscreen: the
# peak memory with a decode of 1,000,000 frames shown and the window idle, among the others.
#   bench/view_bench_x11.sh [--build DIR] [linkscribe-view-bench options...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
if [ "${1:-}" = --build ]; then
    build=$2
    shift 2
fi
bench="$build/app/linkscribe-view-bench"
[ -x "$bench" ] || { echo "view_bench_x11: $bench is missing; build it first" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "view_bench_x11: xvfb-run is missing (Debian: xvfb)" >&2; exit 1; }
exec xvfb-run -a -s "-screen 0 1600x1000x24" env QT_QPA_PLATFORM=xcb "$bench" "$@"
