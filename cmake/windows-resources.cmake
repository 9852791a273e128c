# The Windows resources of linkscribe.exe: its icon, drawn at build time from the program's
# SVG icon (rsvg-convert, icotool) at the sizes Explorer, the task bar and the Start menu
# take, and its version information. The installer's shortcut and the .trc files show the
# same icon (linkscribe.exe,0).
find_program(LINKSCRIBE_RSVG_CONVERT rsvg-convert)
find_program(LINKSCRIBE_ICOTOOL icotool)
if(NOT LINKSCRIBE_RSVG_CONVERT OR NOT LINKSCRIBE_ICOTOOL)
    message(FATAL_ERROR "The Windows icon needs rsvg-convert (librsvg2-bin) and icotool (icoutils)")
endif()

set(icon_svg ${PROJECT_SOURCE_DIR}/data/linkscribe.svg)
set(icon ${CMAKE_CURRENT_BINARY_DIR}/linkscribe.ico)
set(icon_pngs)
set(icon_commands)
foreach(size 16 20 24 32 40 48 64 256)
    set(png ${CMAKE_CURRENT_BINARY_DIR}/icon/linkscribe-${size}.png)
    list(APPEND icon_pngs ${png})
    list(APPEND icon_commands COMMAND ${LINKSCRIBE_RSVG_CONVERT} -w ${size} -h ${size}
         -o ${png} ${icon_svg})
endforeach()
set(large_png ${CMAKE_CURRENT_BINARY_DIR}/icon/linkscribe-256.png)
set(small_pngs ${icon_pngs})
list(REMOVE_ITEM small_pngs ${large_png})
add_custom_command(
    OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/icon
    ${icon_commands}
    # The largest as PNG inside the icon, as Windows Vista and later take it; the others as
    # bitmaps, which every Windows reads.
    COMMAND ${LINKSCRIBE_ICOTOOL} -c -o ${icon} --raw=${large_png} ${small_pngs}
    DEPENDS ${icon_svg}
    COMMENT "Drawing the Windows icon linkscribe.ico")

set(LINKSCRIBE_ICON ${icon})
set(rc ${CMAKE_CURRENT_BINARY_DIR}/linkscribe.rc)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/linkscribe.rc.in ${rc} @ONLY)
target_sources(linkscribe PRIVATE ${rc})
set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${icon})
