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
