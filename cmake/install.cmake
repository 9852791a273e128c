# cmake --install: the programs in bin/, their data folder in share/linkscribe (found from
# the executables as ../share/linkscribe, so a moved install still works), the desktop entry,
# its MIME type, the icon and the converter's man page. cpack -G DEB packs the same tree.
# On Windows one folder holds it all, the programs beside their data and the DLLs
# (scripts/package-windows packs it as a zip and an installer).
include(GNUInstallDirs)

if(WIN32)
    set(LINKSCRIBE_BIN_DESTINATION .)
    set(LINKSCRIBE_DATA_DESTINATION .)
else()
    set(LINKSCRIBE_BIN_DESTINATION ${CMAKE_INSTALL_BINDIR})
    set(LINKSCRIBE_DATA_DESTINATION ${CMAKE_INSTALL_DATADIR}/linkscribe)
endif()
install(TARGETS linkscribe-convert RUNTIME DESTINATION ${LINKSCRIBE_BIN_DESTINATION})
if(TARGET linkscribe)
    install(TARGETS linkscribe RUNTIME DESTINATION ${LINKSCRIBE_BIN_DESTINATION})
    if(WIN32)
        include(${CMAKE_CURRENT_LIST_DIR}/windows-deploy.cmake)
    endif()
endif()

install(DIRECTORY ScriptFiles languages DESTINATION ${LINKSCRIBE_DATA_DESTINATION})
install(FILES ISDNHelp.rtf ISDNlanguage.txt DESTINATION ${LINKSCRIBE_DATA_DESTINATION})
# The traces and their description; the scripts that generate them stay in the repository.
install(DIRECTORY examples DESTINATION ${LINKSCRIBE_DATA_DESTINATION}
        FILES_MATCHING PATTERN "*.trc" PATTERN "*.log" PATTERN "README.md")

if(NOT WIN32)
    install(FILES data/linkscribe.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES data/linkscribe-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
            RENAME linkscribe.xml)
    install(FILES data/linkscribe.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    install(FILES data/linkscribe-convert.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

set(CPACK_PACKAGE_NAME linkscribe)
set(CPACK_PACKAGE_VENDOR "LinkScribe")
set(CPACK_PACKAGE_CONTACT "LinkScribe developers <linkscribe@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ISDN D-channel trace decoder with editable scripts")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "LinkScribe turns ISDN D-channel trace files (Tevitel, Capidog and W@tchUSB text logs)\n"
    "into decoded text: every Q.921 frame with a numbered header, a hex dump and a\n"
    "bit-by-bit decode driven by editable script files. A Qt desktop program and the\n"
    "command-line converter linkscribe-convert.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY linkscribe)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
# The Qt 6 and C++ runtime libraries, as dpkg-shlibdeps finds them in the executables.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's platform plugins (X11, Wayland) are no library that the executables link.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "desktop-file-utils, shared-mime-info")
set(CPACK_STRIP_FILES ON)
include(CPack)
