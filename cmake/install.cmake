# cmake --install: the programs in bin/, their data folder in share/linkscribe (found from
# the executables as ../share/linkscribe, so a moved install still works), the desktop entry,
# its MIME types and AppStream metadata, the icon, the man pages, the licence and the Debian
# changelog. cpack -G DEB packs the same tree. On Windows one folder holds it all, the
# programs beside their data and the DLLs (scripts/package-windows packs it as a zip and an
# installer).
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

# Git's attribute files belong to the repository, not to an installation.
install(DIRECTORY ScriptFiles languages DESTINATION ${LINKSCRIBE_DATA_DESTINATION}
        PATTERN ".gitattributes" EXCLUDE)
install(FILES ISDNHelp.rtf ISDNlanguage.txt DESTINATION ${LINKSCRIBE_DATA_DESTINATION})
# The traces and their description; the scripts that generate them stay in the repository.
install(DIRECTORY examples DESTINATION ${LINKSCRIBE_DATA_DESTINATION}
        FILES_MATCHING PATTERN "*.trc" PATTERN "*.log" PATTERN "README.md")

# The package's maintainer, as Debian's tools take it (DEBFULLNAME and DEBEMAIL), unless set.
if(DEFINED ENV{DEBFULLNAME} AND DEFINED ENV{DEBEMAIL})
    set(linkscribe_maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
else()
    set(linkscribe_maintainer "LinkScribe maintainers <linkscribe@example.org>")
endif()
set(LINKSCRIBE_MAINTAINER "${linkscribe_maintainer}" CACHE STRING
    "The package's maintainer: name and mail address, as in 'Name <address>'")
set(LINKSCRIBE_DEB_RELEASE 1 CACHE STRING "The Debian revision of the package")
set(LINKSCRIBE_DEB_VERSION ${PROJECT_VERSION}-${LINKSCRIBE_DEB_RELEASE})
# The date of this version's changelog entry (RFC 5322, as dpkg-parsechangelog reads it).
set(LINKSCRIBE_RELEASE_DATE "Tue, 22 Dec 2026 12:00:00 +0000")

if(NOT WIN32)
    set(doc_destination ${CMAKE_INSTALL_DATAROOTDIR}/doc/linkscribe)
    install(FILES data/linkscribe.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES data/linkscribe-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
            RENAME linkscribe.xml)
    install(FILES data/linkscribe.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
            RENAME org.linkscribe.LinkScribe.metainfo.xml)
    install(FILES data/linkscribe.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    install(FILES data/debian/copyright DESTINATION ${doc_destination})
    install(FILES data/debian/lintian-overrides
            DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME linkscribe)

    # Man pages and the changelog compressed as Debian wants them: gzip -9, no name or time
    # in the header, so that a build gives the same bytes every time.
    configure_file(data/debian/changelog.in ${CMAKE_BINARY_DIR}/doc/changelog.Debian @ONLY)
    find_program(LINKSCRIBE_GZIP gzip REQUIRED)
    set(compressed)
    foreach(source ${CMAKE_SOURCE_DIR}/data/linkscribe.1 ${CMAKE_SOURCE_DIR}/data/linkscribe-convert.1
                   ${CMAKE_BINARY_DIR}/doc/changelog.Debian)
        get_filename_component(name ${source} NAME)
        set(copy ${CMAKE_BINARY_DIR}/doc/compressed/${name})
        add_custom_command(OUTPUT ${copy}.gz
            COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
            COMMAND ${LINKSCRIBE_GZIP} -9nf ${copy}
            DEPENDS ${source} VERBATIM)
        list(APPEND compressed ${copy}.gz)
    endforeach()
    add_custom_target(linkscribe_compressed_docs ALL DEPENDS ${compressed})
    install(FILES ${CMAKE_BINARY_DIR}/doc/compressed/linkscribe-convert.1.gz
                  ${CMAKE_BINARY_DIR}/doc/compressed/linkscribe.1.gz
            DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES ${CMAKE_BINARY_DIR}/doc/compressed/changelog.Debian.gz
            DESTINATION ${doc_destination})
else()
    install(FILES LICENSE DESTINATION .)
endif()

set(CPACK_PACKAGE_NAME linkscribe)
set(CPACK_PACKAGE_VENDOR "LinkScribe")
set(CPACK_PACKAGE_CONTACT "${LINKSCRIBE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LINKSCRIBE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_RELEASE ${LINKSCRIBE_DEB_RELEASE})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "decoder of ISDN D-channel traces and captures")
# Lines of fewer than 80 characters, as Debian's policy has them.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "LinkScribe turns ISDN D-channel traces into decoded text: every Q.921 frame\n"
    "with a numbered header, a hex dump and a bit-by-bit decode driven by editable\n"
    "script files for LAPD, TEI management, Q.931 and Q.932.\n"
    "It reads Tevitel, Capidog and W@tchUSB trace logs and pcap and pcapng\n"
    "captures of LAPD frames, and writes the frames it keeps as pcapng captures\n"
    "for Wireshark. A Qt desktop program and the command-line converter\n"
    "linkscribe-convert.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_INSTALL_DIRECTORY linkscribe)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
# The Qt 6 and C++ runtime libraries, as dpkg-shlibdeps finds them in the executables.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's platform plugins (X11, Wayland) are no library that the executables link.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# Qt's own texts (standard buttons, file dialogs) in the user's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "desktop-file-utils, shared-mime-info, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "tshark | wireshark")
set(CPACK_STRIP_FILES ON)
include(CPack)
