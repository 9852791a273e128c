# Debian's hardening flags for everything built here (so for the programs the package ships):
# stack protector, fortified C library calls, format checks, relocations read-only and bound
# at start, as dpkg-buildflags gives them with every hardening feature on. The build type keeps
# its own optimisation and debug flags; sanitizer, fuzz and Windows builds take none.
option(LINKSCRIBE_HARDENING "Build with the hardening flags of dpkg-buildflags, where it is" ON)
if(LINKSCRIBE_HARDENING AND NOT WIN32 AND NOT LINKSCRIBE_SANITIZE AND NOT LINKSCRIBE_TSAN AND
   NOT LINKSCRIBE_FUZZ AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    find_program(LINKSCRIBE_DPKG_BUILDFLAGS dpkg-buildflags)
    if(LINKSCRIBE_DPKG_BUILDFLAGS)
        foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
            execute_process(
                COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                        ${LINKSCRIBE_DPKG_BUILDFLAGS} --get ${kind}
                OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
            separate_arguments(flags UNIX_COMMAND "${flags}")
            list(FILTER flags EXCLUDE REGEX "^-(g|O[0-9s]?|ffile-prefix-map=.*)$")
            if(kind STREQUAL "LDFLAGS")
                add_link_options(${flags})
            else()
                add_compile_options(${flags})
            endif()
        endforeach()
    endif()
endif()
