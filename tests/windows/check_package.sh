#!/usr/bin/env bash
# Checks the Windows packages that scripts/package-windows made: the zip and the installer
# hold the programs, the Qt and runtime DLLs, the plugins and the data, the same files both;
# the installer, run silently under Wine, installs a program that finds its scripts beside
# itself and decodes as on Linux, a Start menu entry, .trc files and its uninstaller, and the
# uninstaller takes it all away.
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
    iconengines/qsvgicon.dll styles/qwindowsvistastyle.dll translations/qtbase_de.qm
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

# Installed silently for this Wine user, where the installer puts it without /D: the user's
# own programs folder. The uninstaller copies itself away and starts the copy, so the check
# waits for every Wine process to end (wineserver -w) rather than for the one it started.
windows_variable() { wine cmd /c "echo %$1%" | tr -d '\r'; }
target="$(windows_variable LOCALAPPDATA)\Programs\LinkScribe"
target_unix=$(winepath -u "$target" 2> /dev/null)
start_menu=$(winepath -u "$(windows_variable APPDATA)\Microsoft\Windows\Start Menu\Programs\LinkScribe.lnk" 2> /dev/null)
registry() { wine reg query "$1" /ve 2> /dev/null | tr -d '\r' | grep -i 'REG_SZ' || true; }
key_exists() { wine reg query "$1" > /dev/null 2>&1; }
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\LinkScribe'
# What an earlier, interrupted check left.
[ -x "$target_unix/Uninstall.exe" ] && wine "$target_unix/Uninstall.exe" /S && wineserver -w
rm -rf "$target_unix"

wine "$build/$name-setup.exe" /S || fail "the installer failed"
wineserver -w
for file in "${required[@]}"; do
    [ -f "$target_unix/$file" ] || fail "the installer did not install $file into $target"
done
[ -f "$target_unix/Uninstall.exe" ] || fail "no uninstaller installed"
# Its icon, which the shortcut and the .trc files show: a group icon resource (type 14).
wrestool -l "$target_unix/linkscribe.exe" | grep -q -- '--type=14' || fail "linkscribe.exe has no icon"
[ -f "$start_menu" ] || fail "no Start menu entry $start_menu"
registry 'HKCU\Software\Classes\.trc' | grep -q 'LinkScribe.Trace' || fail ".trc is not registered"
registry 'HKCU\Software\Classes\LinkScribe.Trace\shell\open\command' |
    grep -qiF "$target\linkscribe.exe\" \"%1\"" || fail "no open command for .trc files"
registry 'HKCU\Software\Classes\LinkScribe.Trace\DefaultIcon' |
    grep -qiF "$target\linkscribe.exe,0" || fail "no icon for .trc files"
key_exists "$uninstall_key" || fail "no uninstall entry"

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
    head -n 1 "$work/printed" | tr -d '\r' | grep -qixF "program folder: $target" ||
        fail "the installed desktop program uses $(head -n 1 "$work/printed")"
fi

wine "$target_unix/Uninstall.exe" /S || fail "the uninstaller failed"
wineserver -w
[ ! -e "$target_unix" ] || fail "the uninstaller left $(cd "$target_unix" && find . -mindepth 1)"
[ ! -e "$start_menu" ] || fail "the uninstaller left the Start menu entry"
registry 'HKCU\Software\Classes\.trc' | grep -q 'LinkScribe.Trace' && fail ".trc still registered"
for key in 'HKCU\Software\Classes\LinkScribe.Trace' "$uninstall_key" 'HKCU\Software\LinkScribe'; do
    key_exists "$key" && fail "the uninstaller left $key"
done
echo "check_package: the installer installs a working LinkScribe into $target, with its" \
    "Start menu entry and .trc files; the uninstaller removes it all"
