#!/usr/bin/env bash
# The Debian package, unpacked into a scratch root: its dependencies, desktop entry and man
# page; the unpacked linkscribe-convert, started in an empty folder, makes the user's program
# folder (empty: the packed data lie beneath it) and converts every example to the bytes of
# the build's converter run on the repository, and a script the user puts there wins; the
# unpacked linkscribe opens a trace the same way.
#   check_deb.sh SOURCE_DIR BUILD_DIR WORK_DIR
set -euo pipefail
source_dir=$1 build_dir=$2 work=$3
rm -rf "$work" && mkdir -p "$work/empty" "$work/traces"

cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$work" > "$work/cpack.log"
deb=$(ls "$work"/linkscribe_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libqt6printsupport6 qt6-qpa-plugins libstdc++6; do
    [[ "$depends" == *"$library"* ]] || { echo "Depends lacks $library: $depends"; exit 1; }
done
dpkg -x "$deb" "$work/root"
usr=$work/root/usr
if command -v desktop-file-validate > /dev/null; then
    desktop-file-validate "$usr/share/applications/linkscribe.desktop"
fi
if command -v update-mime-database > /dev/null; then
    cp -r "$usr/share/mime" "$work/mime"
    update-mime-database "$work/mime"
    grep -qx 'text/x-isdn-trace:\*\.trc' "$work/mime/globs"
fi
if command -v man > /dev/null; then
    # Renders without a warning, and names every option that --help lists.
    LC_ALL=C man -l "$usr/share/man/man1/linkscribe-convert.1" > "$work/man.txt" 2> "$work/man.err"
    [ ! -s "$work/man.err" ] || { cat "$work/man.err"; exit 1; }
    for option in $("$usr/bin/linkscribe-convert" --help | grep -oE '^  -[-a-z]+'); do
        grep -q -- "$option" "$work/man.txt" || { echo "man page lacks $option"; exit 1; }
    done
fi

export XDG_DATA_HOME=$work/data
cd "$work/empty"
for example in "$source_dir"/examples/*.trc "$source_dir"/examples/*.log; do
    "$build_dir/cli/linkscribe-convert" --program-folder "$source_dir" "$example" > "$work/expected"
    "$usr/bin/linkscribe-convert" "$example" > "$work/installed"
    cmp "$work/expected" "$work/installed"
done
[ -d "$XDG_DATA_HOME/linkscribe" ] && [ -z "$(ls -A "$XDG_DATA_HOME/linkscribe")" ]
[ -z "$(ls -A "$work/empty")" ]
"$usr/bin/linkscribe-convert" --version | tail -n 2 > "$work/version"
printf 'program folder: %s\ninstalled folder: %s (files the program folder lacks)\n' \
    "$XDG_DATA_HOME/linkscribe" "$(cd "$usr/share/linkscribe" && pwd -P)" | cmp - "$work/version"
mkdir -p "$XDG_DATA_HOME/linkscribe/ScriptFiles"
printf '#edited\r\n' > "$XDG_DATA_HOME/linkscribe/ScriptFiles/StartScript.txt"
"$usr/bin/linkscribe-convert" "$source_dir/examples/outgoing-call.trc" > "$work/edited"
grep -q '^edited' "$work/edited"
rm -r "$XDG_DATA_HOME/linkscribe/ScriptFiles"

if [ -x "$usr/bin/linkscribe" ]; then
    trace=$work/traces/outgoing-call.trc
    cp "$source_dir/examples/outgoing-call.trc" "$trace"
    "$build_dir/cli/linkscribe-convert" --program-folder "$source_dir" "$trace" > "$work/expected"
    LINKSCRIBE_PRINT_AND_QUIT=1 QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work \
        "$usr/bin/linkscribe" "$trace" > "$work/shown"
    [ "$(head -n 1 "$work/shown")" = "program folder: $XDG_DATA_HOME/linkscribe" ]
    [ "$(sed -n 2p "$work/shown")" = "installed folder: $(cd "$usr/share/linkscribe" && pwd -P)" ]
    tail -n +3 "$work/shown" | cmp "$work/expected" -
fi
echo "check_deb: $(basename "$deb") installs and runs"
