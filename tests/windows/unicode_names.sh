#!/usr/bin/env bash
# File and folder names outside the ANSI code page, under Wine: both Windows programs open a
# trace named so, write their output and capture under such names, and give the Linux bytes.
#   tests/windows/unicode_names.sh BUILD_WINDOWS   (WINEPREFIX and WINEPATH set)
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
build=$1
linux=build/cli/linkscribe-convert
# A UTF-8 locale hands the names to Wine unchanged; its ANSI code page stays Windows-1252.
export LC_ALL=C.UTF-8
work=$root/$build/unicode-check
folder="$work/Прием"
rm -rf "$work" && mkdir -p "$folder"
trace="$folder/测试.trc"
cp examples/incoming-call.trc "$trace"
fail() {
    echo "unicode_names: $*" >&2
    exit 1
}

"$linux" --program-folder . -o "$work/linux" examples/incoming-call.trc
"$linux" --program-folder . --pcap "$work/linux.pcap" "$trace"
wine "$build/cli/linkscribe-convert.exe" --program-folder "$root" -o "$folder/Ответ.txt" \
    --pcap "$folder/Ответ.pcap" "$trace" || fail "linkscribe-convert.exe failed on $trace"
cmp -s "$work/linux" "$folder/Ответ.txt" || fail "the decode of $trace differs"
cmp -s "$work/linux.pcap" "$folder/Ответ.pcap" || fail "the capture of $trace differs"
wine "$build/cli/linkscribe-convert.exe" --program-folder "$root" -o "$folder/Ответ.txt" \
    "$folder/Ответ.pcap" || fail "linkscribe-convert.exe failed on Ответ.pcap"
"$linux" --program-folder . -o "$work/linux" "$work/linux.pcap"
cmp -s "$work/linux" "$folder/Ответ.txt" || fail "the decode of Ответ.pcap differs"

# The desktop program: converted at start, temp.dat beside the trace, shown and printed.
"$linux" --program-folder . -o "$work/linux" examples/incoming-call.trc
WINEQT_QPA_PLATFORM=offscreen LINKSCRIBE_PRINT_AND_QUIT=1 wine "$build/app/linkscribe.exe" \
    "path:$root" "$trace" > "$work/printed" || fail "linkscribe.exe failed on $trace"
{
    printf 'program folder: %s\n' "$root"
    cat "$work/linux"
} > "$work/expected"
cmp -s "$work/expected" "$work/printed" || fail "linkscribe.exe shows $trace otherwise"
echo "unicode_names: both programs read and write names such as Прием/测试.trc"
