# Cross build for 64-bit Windows with Debian's MinGW-w64 compiler (posix
# threads). Only the parts without Qt are built: the toolchain turns
# KELVARIN_WITH_QT off. The test programs run under Wine when it is installed.
#
#   cmake -S . -B build/windows --toolchain cmake/toolchains/x86_64-w64-mingw32.cmake
#   (or: cmake --preset windows-mingw)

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

# The C and C++ runtimes and winpthread go into each program, so that it runs
# on a bare Windows (or Wine) without the compiler's DLLs beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# There is no Qt for Windows here.
set(KELVARIN_WITH_QT OFF CACHE BOOL "Build the editor, its tests and tools (needs Qt 6); OFF builds the core alone")

# ctest runs the .exe files through Wine's loader. Debian's wine64 package puts
# it outside PATH; the "wine" wrapper of the wine package is taken when present.
find_program(KELVARIN_WINE NAMES wine wine64
             PATHS /usr/lib/wine /usr/lib/x86_64-linux-gnu/wine /opt/wine-stable/bin
             NO_CMAKE_FIND_ROOT_PATH)
if(KELVARIN_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${KELVARIN_WINE})
endif()
