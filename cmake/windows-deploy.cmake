# The Windows desktop program as windeployqt would lay it out: the Qt DLLs beside the
# executable, the plugins in their folders below it, and the compiler's runtime DLLs, which
# the programs and Qt share.
set_target_properties(linkscribe PROPERTIES WIN32_EXECUTABLE ON)

foreach(module Core Gui Widgets PrintSupport Svg)
    install(FILES $<TARGET_FILE:Qt6::${module}> DESTINATION .)
endforeach()
foreach(plugin platforms:QWindowsIntegrationPlugin platforms:QOffscreenIntegrationPlugin
        imageformats:QSvgPlugin iconengines:QSvgIconPlugin styles:QWindowsVistaStylePlugin)
    string(REPLACE ":" ";" parts ${plugin})
    list(GET parts 0 folder)
    list(GET parts 1 name)
    if(TARGET Qt6::${name})
        install(FILES $<TARGET_FILE:Qt6::${name}> DESTINATION ${folder})
    endif()
endforeach()
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}")
        message(FATAL_ERROR "The compiler knows no ${dll}")
    endif()
    install(FILES ${path} DESTINATION .)
endforeach()

# Translations in translations\ beside the program, where Qt looks for them in such a layout
# (QLibraryInfo::TranslationsPath): Qt's own, which scripts/build-windows-libs puts into the
# Qt folder, and any the build makes (*.qm), found when installing.
get_filename_component(qt_prefix "${Qt6_DIR}/../../.." ABSOLUTE)
file(GLOB qt_translations "${qt_prefix}/translations/qtbase_*.qm")
if(qt_translations)
    install(FILES ${qt_translations} DESTINATION translations)
else()
    message(STATUS "No Qt translations in ${qt_prefix}/translations: Qt's dialogs in English")
endif()
# The Wine prefix (build-windows/wine, whose drive Z: is the whole file system) and the
# package folders are left out of the search.
install(CODE "
    cmake_policy(SET CMP0009 NEW)
    file(GLOB folders LIST_DIRECTORIES true \"${CMAKE_BINARY_DIR}/*\")
    list(FILTER folders EXCLUDE REGEX \"/(wine|package|package-check|Testing)$\")
    set(built_translations)
    foreach(folder \${folders})
        if(IS_DIRECTORY \"\${folder}\")
            file(GLOB_RECURSE found \"\${folder}/*.qm\")
            list(APPEND built_translations \${found})
        endif()
    endforeach()
    if(built_translations)
        file(INSTALL \${built_translations} DESTINATION \"\${CMAKE_INSTALL_PREFIX}/translations\")
    endif()
")
