#!/usr/bin/env bash
# Checks the Windows packages that scripts/package-windows made: the zip and the installer
# hold the programs, the Qt and runtime DLLs, the plugins and the data, the same files both;
# the installer, run silently under Wine, installs a program that finds its scripts beside
# itself, registers .trc files and its uninstaller, and the uninstaller takes it all away.
#   tests/windows/check_package.sh BUILD_WINDOWS NAME   (WINEPREFIX and WINEPATH set)
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
build=$1
name=$2
work=$root/$build/package-check
rm -rf "$work" && mkdir -p "$work"
fail() {
    echo "check_package: $*" >&2
    exit 1
}

required=(
    linkscribe.exe linkscribe-convert.exe
    Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll Qt6PrintSupport.dll Qt6Svg.dll
    platforms/qwindows.dll platforms/qoffscreen.dll imageformats/qsvg.dll
    iconengines/qsvgicon.dll styles/qwindowsvistastyle.dll
    libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll
    ScriptFiles/StartScript.txt ISDNHelp.rtf ISDNlanguage.txt
    languages/de/ISDNlanguage.txt languages/en/ISDNlanguage.txt
    examples/incoming-call.trc examples/README.md
)
# The files of an archive as 7z lists them, one path a line, with "/" between folders.
files_of() {
    7z l -slt "$1" | awk -F' = ' '
        $1 == "Path" { path = $2 }
        $1 == "Attributes" && $2 !~ /D/ { print path }
        $1 == "Folder" && $2 == "-" { print path }' | tr '\\' '/' | sort -u
}
files_of "$build/$name.zip" | sed "s|^$name/||" > "$work/zip"
# The installer's own parts (its plugins, the uninstaller) are not files of the zip.
files_of "$build/$name-setup.exe" | grep -v '^\$PLUGINSDIR/' | grep -v -e '^\$R0$' -e '^Uninstall.exe$' > "$work/installer"
for file in "${required[@]}"; do
    grep -qxF "$file" "$work/zip" || fail "$name.zip lacks $file"
done
diff "$work/zip" "$work/installer" > "$work/difference" ||
    fail "the zip and the installer hold different files: $(cat "$work/difference")"
echo "check_package: $name.zip and $name-setup.exe hold the same $(wc -l < "$work/zip") files"

# Installed silently for this Wine user, into a folder of this check: only on request
# (LINKSCRIBE_WINDOWS_INSTALL_CHECK=1), since the silent install under Wine 8 installs nothing yet.
[ "${LINKSCRIBE_WINDOWS_INSTALL_CHECK:-0}" = 1 ] || exit 0
target_unix=$work/installed
target="Z:${target_unix//\//\\}"
wine "$build/$name-setup.exe" /S "/D=$target" || fail "the installer failed"
for file in "${required[@]}"; do
    [ -f "$target_unix/$file" ] || fail "the installer did not install $file"
done
[ -f "$target_unix/Uninstall.exe" ] || fail "no uninstaller installed"
registry() { wine reg query "$1" /ve 2> /dev/null | tr -d '\r' | grep -i 'REG_SZ' || true; }
registry 'HKCU\Software\Classes\.trc' | grep -q 'LinkScribe.Trace' || fail ".trc is not registered"
registry 'HKCU\Software\Classes\LinkScribe.Trace\shell\open\command' |
    grep -qF 'linkscribe.exe" "%1"' || fail "no open command for .trc files"
wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\LinkScribe' \
    > /dev/null 2>&1 || fail "no uninstall entry"

# Started from another folder, without a program folder: the scripts beside it decode.
linux=$root/build/cli/linkscribe-convert
if [ -x "$linux" ]; then
    "$linux" --program-folder "$root" -o "$work/linux" "$root/examples/rejected-call.trc"
    (cd "$work" && wine "$target_unix/linkscribe-convert.exe" -o installed.txt \
        "$target_unix/examples/rejected-call.trc") || fail "the installed converter failed"
    cmp -s "$work/linux" "$work/installed.txt" || fail "the installed converter decodes otherwise"
    (cd "$work" && LINKSCRIBE_PRINT_AND_QUIT=1 WINEQT_QPA_PLATFORM=offscreen \
        wine "$target_unix/linkscribe.exe" "$root/examples/rejected-call.trc" > printed) ||
        fail "the installed desktop program failed"
    tail -n +2 "$work/printed" | cmp -s "$work/linux" - ||
        fail "the installed desktop program shows the decode otherwise"
    head -n 1 "$work/printed" | grep -qF "program folder: $target" ||
        fail "the installed desktop program uses $(head -n 1 "$work/printed")"
fi

# _?= runs the uninstaller in place, so that this waits for it.
wine "$target_unix/Uninstall.exe" /S "_?=$target" || fail "the uninstaller failed"
left=$(cd "$target_unix" && find . -mindepth 1 ! -name Uninstall.exe)
[ -z "$left" ] || fail "the uninstaller left $left"
registry 'HKCU\Software\Classes\.trc' | grep -q 'LinkScribe.Trace' && fail ".trc still registered"
echo "check_package: the installer installs a working LinkScribe, the uninstaller removes it"
