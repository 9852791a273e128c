#!/usr/bin/env bash
# The real window of linkscribe.exe (Qt's windows platform) under Wine on Xvfb: it opens an
# example given on the command line, its temp.dat holds the Linux decode, a screenshot goes to
# BUILD_WINDOWS/window-smoke.png; then LINKSCRIBE_PRINT_AND_QUIT=1 on the same platform.
#   tests/windows/window_smoke.sh BUILD_WINDOWS   (WINEPREFIX and WINEPATH set)
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
build=$1
linux=build/cli/linkscribe-convert
work=$root/$build/window-check
rm -rf "$work" && mkdir -p "$work"
cp examples/outgoing-call.trc "$work/"
"$linux" --program-folder . -o "$work/linux" examples/outgoing-call.trc
fail() {
    echo "window_smoke: $*" >&2
    exit 1
}

# A display of its own; Xvfb names the free one it took.
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1024x768x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
xvfb=$!
program=""
cleanup() {
    [ -n "$program" ] && kill "$program" 2> /dev/null
    wineserver -k 2> /dev/null || true
    kill "$xvfb" 2> /dev/null || true
}
trap cleanup EXIT
read -r -t 30 -u "$display_fd" number || fail "Xvfb did not start"
export DISPLAY=:$number

# Waits up to 120 seconds for a condition (a command), checked every tenth of a second.
wait_for() {
    local deadline=$((SECONDS + 120))
    until "$@"; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.1
    done
}
decoded() { cmp -s "$work/linux" "$work/temp.dat"; }
window_shown() {
    xwininfo -root -tree 2> /dev/null | grep -q '"outgoing-call.sup  -  LinkScribe"'
}

# A Wine server left by an earlier step keeps the display it started with: end it first.
wineserver -k 2> /dev/null || true
# Wine has no Tahoma here, the face behind Windows' dialog font "MS Shell Dlg 2", and falls
# back on a math font with which Qt's line edits show no text; DejaVu Sans stands in for it,
# as Windows' own font would. Courier New stays missing: the view takes an installed
# fixed-pitch font instead.
for face in Tahoma "MS Shell Dlg" "MS Shell Dlg 2"; do
    wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
        /v "$face" /d "DejaVu Sans" /f > /dev/null 2>&1
done
wineserver -w
start=$SECONDS
wine "$build/app/linkscribe.exe" "path:$root" "$work/outgoing-call.trc" > "$work/window.log" 2>&1 &
program=$!
wait_for decoded || fail "no temp.dat with the Linux decode (see $work)"
wait_for window_shown || fail "no window titled 'outgoing-call.sup  -  LinkScribe'"
xwd -root -silent | xwdtopnm 2> /dev/null | pnmtopng > "$root/$build/window-smoke.png"
echo "window_smoke: window shown with the Linux decode after $((SECONDS - start)) s," \
    "screenshot $build/window-smoke.png"
kill "$program" 2> /dev/null || true
wineserver -k 2> /dev/null || true
program=""

LINKSCRIBE_PRINT_AND_QUIT=1 wine "$build/app/linkscribe.exe" "path:$root" \
    "$work/outgoing-call.trc" > "$work/printed" 2> "$work/print.log" || fail "print and quit failed"
{
    printf 'program folder: %s\n' "$root"
    cat "$work/linux"
} > "$work/expected"
cmp -s "$work/expected" "$work/printed" || fail "LINKSCRIBE_PRINT_AND_QUIT=1 printed otherwise"
echo "window_smoke: LINKSCRIBE_PRINT_AND_QUIT=1 prints the Linux decode on the windows platform"
