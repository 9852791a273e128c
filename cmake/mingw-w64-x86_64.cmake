# Cross build for 64-bit Windows with Debian's mingw-w64 (posix thread model, for
# std::thread), run under Wine. Without the desktop program the C and C++ runtimes are linked
# in, so the executables need no DLL beside them; with it (LINKSCRIBE_WINDOWS_LIBS names the
# Qt and libpcap folders that scripts/build-windows-libs makes) every program uses the
# runtime DLLs that the Qt DLLs use, deployed beside them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(LINKSCRIBE_MINGW_PREFIX x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${LINKSCRIBE_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LINKSCRIBE_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${LINKSCRIBE_MINGW_PREFIX}-windres)

set(LINKSCRIBE_WINDOWS_LIBS "" CACHE STRING "Folders of Qt and libpcap built for Windows")
set(CMAKE_FIND_ROOT_PATH /usr/${LINKSCRIBE_MINGW_PREFIX} ${LINKSCRIBE_WINDOWS_LIBS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
list(APPEND CMAKE_PREFIX_PATH ${LINKSCRIBE_WINDOWS_LIBS})
# Qt's tools (moc, rcc, uic) run here: they are the Linux Qt of the same version.
set(QT_HOST_PATH /usr CACHE PATH "")

# pkg-config looks in the cross sysroot only, never at the build machine's libraries.
set(ENV{PKG_CONFIG_LIBDIR} /usr/${LINKSCRIBE_MINGW_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

if(NOT LINKSCRIBE_WINDOWS_LIBS)
    set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
