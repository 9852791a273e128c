; The LinkScribe installer for 64-bit Windows. It installs for the current user, without
; administrator rights, into the user's programs folder: there the program finds its scripts
; beside the executable and may write its settings. scripts/package-windows runs makensis as
;   makensis -DVERSION=1.74 -DSTAGE=<folder to install> -DFILES=<uninstall list>
;            -DICON=<linkscribe.ico> -DOUTFILE=<exe>
; A 64-bit installer for the 64-bit program: it needs no 32-bit Windows layer (WoW64), which
; Wine without its 32-bit part lacks too, and sees the same registry and folders as the program.
Target amd64-unicode
SetCompressor /SOLID lzma

Name "LinkScribe ${VERSION}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\LinkScribe"
InstallDirRegKey HKCU "Software\LinkScribe" "InstallDir"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\LinkScribe"
!define TRACE_CLASS "LinkScribe.Trace"

!include "MUI2.nsh"
; The program's own icon (cmake/windows-resources.cmake) for the installer and uninstaller.
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\linkscribe.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "German"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "LinkScribe"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "LinkScribe installer"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "LinkScribe developers"

Section "LinkScribe"
    SetOutPath "$INSTDIR"
    File /r "${STAGE}/*"
    WriteUninstaller "$INSTDIR\Uninstall.exe"
    WriteRegStr HKCU "Software\LinkScribe" "InstallDir" "$INSTDIR"

    CreateShortcut "$SMPROGRAMS\LinkScribe.lnk" "$INSTDIR\linkscribe.exe" "" "$INSTDIR\linkscribe.exe" 0

    ; Double-clicking a .trc trace opens it in LinkScribe.
    WriteRegStr HKCU "Software\Classes\.trc" "" "${TRACE_CLASS}"
    WriteRegStr HKCU "Software\Classes\${TRACE_CLASS}" "" "ISDN D-channel trace"
    WriteRegStr HKCU "Software\Classes\${TRACE_CLASS}\DefaultIcon" "" "$INSTDIR\linkscribe.exe,0"
    WriteRegStr HKCU "Software\Classes\${TRACE_CLASS}\shell\open\command" "" \
        '"$INSTDIR\linkscribe.exe" "%1"'
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "LinkScribe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "LinkScribe developers"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\linkscribe.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    ; Only what the installer put there: files the user added stay, with their folders.
    !include "${FILES}"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"

    Delete "$SMPROGRAMS\LinkScribe.lnk"
    ReadRegStr $0 HKCU "Software\Classes\.trc" ""
    StrCmp $0 "${TRACE_CLASS}" 0 +2
        DeleteRegKey HKCU "Software\Classes\.trc"
    DeleteRegKey HKCU "Software\Classes\${TRACE_CLASS}"
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    DeleteRegKey HKCU "Software\LinkScribe"
SectionEnd
