#!/usr/bin/env bash
# The Debian package, unpacked into a scratch root: lintian finds no error and no warning in
# it; its dependencies, documents, desktop entry, MIME types, AppStream metadata and man
# pages; the unpacked linkscribe-convert, started in an empty folder, makes the user's program
# folder (empty: the packed data lie beneath it) and converts every example to the bytes of
# the build's converter run on the repository, also from standard input, and a script the
# user puts there wins; the unpacked linkscribe opens a trace the same way.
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
if command -v lintian > /dev/null; then
    lintian --fail-on error,warning "$deb" 2> "$work/lintian.err" ||
        { cat "$work/lintian.err"; exit 1; }
fi
dpkg -x "$deb" "$work/root"
usr=$work/root/usr
doc=$usr/share/doc/linkscribe
[ -f "$doc/copyright" ] && [ -f "$doc/changelog.Debian.gz" ]
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$doc/copyright"
zcat "$doc/changelog.Debian.gz" | head -n 1 | grep -q "^linkscribe ($(dpkg-deb -f "$deb" Version))"
[ -z "$(find "$work/root" -name '.git*')" ] || { find "$work/root" -name '.git*'; exit 1; }
if command -v desktop-file-validate > /dev/null; then
    desktop-file-validate "$usr/share/applications/linkscribe.desktop"
fi
grep -qx 'MimeType=text/x-isdn-trace;application/vnd.tcpdump.pcap;application/x-pcapng;' \
    "$usr/share/applications/linkscribe.desktop"
if command -v update-mime-database > /dev/null; then
    cp -r "$usr/share/mime" "$work/mime"
    update-mime-database "$work/mime"
    grep -qx 'text/x-isdn-trace:\*\.trc' "$work/mime/globs"
    grep -qa 'text/x-isdn-trace' "$work/mime/magic"  # known by content too
fi
if command -v appstreamcli > /dev/null; then
    appstreamcli validate --no-net "$usr/share/metainfo/org.linkscribe.LinkScribe.metainfo.xml" \
        > "$work/appstream.txt" || { cat "$work/appstream.txt"; exit 1; }
fi
if command -v man > /dev/null; then
    # Compressed, rendered without a warning, and naming every option that --help lists.
    for program in linkscribe-convert linkscribe; do
        page=$usr/share/man/man1/$program.1.gz
        [ -f "$page" ] || { echo "no man page $page"; exit 1; }
        LC_ALL=C man -l "$page" > "$work/man.txt" 2> "$work/man.err"
        [ ! -s "$work/man.err" ] || { cat "$work/man.err"; exit 1; }
        [ -x "$usr/bin/$program" ] || continue
        help=$(QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work "$usr/bin/$program" --help 2> /dev/null)
        for option in $(grep -oE '^  -[-a-z]+(, --[-a-z]+)?' <<< "$help" | tr -d ','); do
            grep -q -- "$option" "$work/man.txt" || { echo "$program's man page lacks $option"; exit 1; }
        done
    done
fi

export XDG_DATA_HOME=$work/data
cd "$work/empty"
for example in "$source_dir"/examples/*.trc "$source_dir"/examples/*.log; do
    "$build_dir/cli/linkscribe-convert" --program-folder "$source_dir" "$example" > "$work/expected"
    "$usr/bin/linkscribe-convert" "$example" > "$work/installed"
    cmp "$work/expected" "$work/installed"
done
"$usr/bin/linkscribe-convert" - < "$source_dir/examples/incoming-call.trc" > "$work/installed"
"$build_dir/cli/linkscribe-convert" --program-folder "$source_dir" \
    "$source_dir/examples/incoming-call.trc" | cmp - "$work/installed"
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

    gui() { QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work timeout 60 "$usr/bin/linkscribe" "$@"; }
    [ "$(gui --version)" = "LinkScribe $(dpkg-deb -f "$deb" Version | cut -d- -f1)" ]
    gui --help | grep -q 'path:FOLDER'
    # A missing trace ends the printing run at once, with exit 1 (timeout would give 124).
    status=0
    LINKSCRIBE_PRINT_AND_QUIT=1 gui "$work/traces/missing.trc" > /dev/null 2> "$work/missing.err" ||
        status=$?
    [ "$status" = 1 ] || { echo "missing trace: exit $status"; exit 1; }
    grep -qx "linkscribe: Cannot open file '$work/traces/missing.trc': No such file or directory" \
        "$work/missing.err"
fi
echo "check_deb: $(basename "$deb") installs and runs"
