# Cross build for 64-bit Windows with Debian's MinGW-w64 compiler (posix
# threads). The test programs run under Wine when it is installed.
#
#   the core alone, without Qt:
#     cmake -S . -B build/windows --toolchain cmake/toolchains/x86_64-w64-mingw32.cmake
#   the whole editor, with the Qt that scripts/windows-qt.sh makes:
#     cmake -S . -B build/windows-qt --toolchain cmake/toolchains/x86_64-w64-mingw32.cmake \
#           -DKELVARIN_WINDOWS_QT="$(scripts/windows-qt.sh)"
#   (or: cmake --preset windows-mingw / windows-mingw-qt)
#
# scripts/windows-qt.sh builds Qt itself with this file and
# KELVARIN_BUILDING_QT set.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KELVARIN_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KELVARIN_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KELVARIN_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${KELVARIN_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KELVARIN_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# try_compile projects read this file again and need the same choice.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KELVARIN_WINDOWS_QT KELVARIN_BUILDING_QT)

if(KELVARIN_WINDOWS_QT)
    # Qt for Windows is searched in its prefix; its build tools (moc, rcc,
    # uic) are Debian's own Qt of the same version.
    list(APPEND CMAKE_FIND_ROOT_PATH ${KELVARIN_WINDOWS_QT})
    set(QT_HOST_PATH /usr)
    set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
elseif(KELVARIN_WITH_QT AND NOT KELVARIN_BUILDING_QT)
    # Asked for the editor (the preset windows-mingw-qt does) without Qt for
    # Windows: say so, rather than build the core alone.
    message(FATAL_ERROR "KELVARIN_WINDOWS_QT is not set: the Windows build of the editor needs the Qt "
                        "for Windows that scripts/windows-qt.sh makes and prints "
                        "(export KELVARIN_WINDOWS_QT=\"$(scripts/windows-qt.sh)\"). "
                        "For the core alone, use the preset windows-mingw.")
elseif(NOT KELVARIN_BUILDING_QT)
    # Without Qt, the C and C++ runtimes and winpthread go into each program,
    # so that it runs on a bare Windows (or Wine) with no DLLs beside it.
    # Programs that load Qt's DLLs share one C++ runtime with them instead,
    # shipped beside them.
    set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
    set(KELVARIN_WITH_QT OFF CACHE BOOL "Build the editor, its tests and tools (needs Qt 6); OFF builds the core alone")
endif()

# ctest runs the .exe files through Wine's loader. Debian's wine64 package puts
# it outside PATH; the "wine" wrapper of the wine package is taken when present.
find_program(KELVARIN_WINE NAMES wine wine64
             PATHS /usr/lib/wine /usr/lib/x86_64-linux-gnu/wine /opt/wine-stable/bin
             NO_CMAKE_FIND_ROOT_PATH)
if(KELVARIN_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${KELVARIN_WINE})
endif()
