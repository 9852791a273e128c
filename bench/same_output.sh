#!/usr/bin/env bash
# Compares the output of two linkscribe-convert builds byte for byte: each trace with and
# without filters, --summary, --calls, --pcap, on one thread and on all, into a file and a pipe.
#   bench/same_output.sh BASE_CLI NEW_CLI PROGRAM_FOLDER TRACE...
# Prints one line a difference and exits 1 when there is one.
set -euo pipefail
if [[ $# -lt 4 ]]; then
    echo "usage: bench/same_output.sh BASE_CLI NEW_CLI PROGRAM_FOLDER TRACE..." >&2
    exit 2
fi
base=$1 new=$2 folder=$3
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
variants=(
    ""
    "--jobs 1"
    "--keep-rr"
    "--tei 64"
    "--card 1 --port 1"
    "--call-ref 5"
    "--summary"
    "--summary --jobs 1"
    "--summary --tei 65"
    "--calls"
    "--calls --keep-rr"
    "--utc"
)
failed=0
compare() {  # label file_a file_b
    if ! cmp -s "$2" "$3"; then
        echo "DIFFERENT: $1"
        failed=1
    fi
}
for trace in "$@"; do
    for v in "${variants[@]}"; do
        # shellcheck disable=SC2086
        "$base" --program-folder "$folder" $v -o "$work/a" "$trace" 2>"$work/a.err" || true
        # shellcheck disable=SC2086
        "$new" --program-folder "$folder" $v -o "$work/b" "$trace" 2>"$work/b.err" || true
        compare "$trace [$v] -o" "$work/a" "$work/b"
        compare "$trace [$v] stderr" "$work/a.err" "$work/b.err"
        # shellcheck disable=SC2086
        "$new" --program-folder "$folder" $v "$trace" 2>/dev/null | cat >"$work/c" || true
        compare "$trace [$v] pipe" "$work/a" "$work/c"
    done
    "$base" --program-folder "$folder" --pcap "$work/a.pcap" -o "$work/a" "$trace" 2>/dev/null || true
    "$new" --program-folder "$folder" --pcap "$work/b.pcap" -o "$work/b" "$trace" 2>/dev/null || true
    compare "$trace --pcap capture" "$work/a.pcap" "$work/b.pcap"
    compare "$trace --pcap text" "$work/a" "$work/b"
    echo "compared: $trace"
done
exit "$failed"
