#!/usr/bin/env bash
# Times this build's linkscribe-convert against an earlier one on a generated trace, in pairs
# (base, new, base, new, ...) so that a machine's drift touches both alike, and prints each
# figure's median wall time and the median of the ratios base/new:
#   pipe        all cores into '| cat', against 'dd bs=32k | cat' of the finished output
#   one-core    --jobs 1 into /dev/null
#   all-cores   all cores into /dev/null (the reader thread's figure)
#   summary     --summary into /dev/null, one core and all
#   bench/speed_targets.sh BASE_CLI BASE_FOLDER NEW_CLI NEW_FOLDER [FRAMES [RUNS [FORMAT]]]
# BASE_FOLDER and NEW_FOLDER hold the ScriptFiles each build decodes with (their source trees).
set -euo pipefail
if [[ $# -lt 4 ]]; then
    echo "usage: bench/speed_targets.sh BASE_CLI BASE_FOLDER NEW_CLI NEW_FOLDER [FRAMES [RUNS [FORMAT]]]" >&2
    exit 2
fi
base=$1 baseFolder=$2 new=$3 newFolder=$4
frames=${5:-1000000} runs=${6:-7} format=${7:-tevitel}
here=$(cd "$(dirname "$0")/.." && pwd)
generator=${GENERATOR:-$here/build/bench/linkscribe-bench}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
trace=$work/trace.txt
"$generator" generate "$format" "$frames" "$trace" >/dev/null
"$new" --program-folder "$newFolder" -o "$work/out" "$trace"

seconds() {  # the wall time of one run of "$@" (a shell command line)
    local start end
    start=$(date +%s%N)
    bash -c "$1" >/dev/null 2>&1
    end=$(date +%s%N)
    echo $(((end - start) / 1000))
}
median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }

pair() {  # label base_command new_command
    local a b ratios="" as="" bs=""
    bash -c "$2" >/dev/null 2>&1 || true  # warm-up of both
    bash -c "$3" >/dev/null 2>&1 || true
    for ((i = 0; i < runs; ++i)); do
        a=$(seconds "$2")
        b=$(seconds "$3")
        as+="$a"$'\n' bs+="$b"$'\n'
        ratios+=$(awk -v a="$a" -v b="$b" 'BEGIN {printf "%.4f", a / b}')$'\n'
    done
    printf '%-22s base %8.3f s   new %8.3f s   base/new %.2f\n' "$1" \
        "$(printf '%s' "$as" | median | awk '{print $1 / 1e6}')" \
        "$(printf '%s' "$bs" | median | awk '{print $1 / 1e6}')" \
        "$(printf '%s' "$ratios" | median)"
}

B="'$base' --program-folder '$baseFolder'"
N="'$new' --program-folder '$newFolder'"
echo "$frames $format frames, $(stat -c %s "$work/out") bytes of output, $runs pairs, load: $(cut -d' ' -f1-3 /proc/loadavg)"
pair "pipe (dd | cat, new)" "dd if='$work/out' bs=32k status=none | cat >/dev/null" "$N '$trace' | cat >/dev/null"
pair "one core" "$B --jobs 1 '$trace' >/dev/null" "$N --jobs 1 '$trace' >/dev/null"
pair "all cores" "$B '$trace' >/dev/null" "$N '$trace' >/dev/null"
pair "summary, one core" "$B --summary --jobs 1 '$trace' >/dev/null" "$N --summary --jobs 1 '$trace' >/dev/null"
pair "summary, all cores" "$B --summary '$trace' >/dev/null" "$N --summary '$trace' >/dev/null"
