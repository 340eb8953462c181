# The Windows zip, made by CPack from the install rules:
#   cpack --config <build>/CPackConfig.cmake   (or scripts/package-windows.sh)
# gives <build>/package/kelvarin-<version>-windows-x86_64.zip. Everything lies
# in one folder: the programs, the DLLs they load, the tile pictures and the
# logo (the editor reads them from the folder it starts in, which is the
# program's own when started from Explorer), a README and the licences.

install(FILES ${kelvarin_mingw_runtime_dlls} ${kelvarin_qt_dlls} DESTINATION .)
install(FILES ${kelvarin_qt_platforms} DESTINATION platforms)
install(FILES ${kelvarin_qt_styles} DESTINATION styles)
install(FILES packaging/windows/README.txt DESTINATION .)

# Kelvarin's licence; Qt's LGPL and where its source came from (written by
# scripts/windows-qt.sh into its prefix); the MinGW-w64 runtime's: GCC's
# runtime library exception for libstdc++ and libgcc, and winpthreads' terms
# in the mingw-w64 copyright.
install(FILES packaging/copyright DESTINATION licenses RENAME kelvarin.txt)
install(DIRECTORY ${KELVARIN_WINDOWS_QT}/licenses/ DESTINATION licenses/qt)
foreach(doc gcc-mingw-w64-base mingw-w64-common)
    set(copyright /usr/share/doc/${doc}/copyright)
    if(NOT EXISTS ${copyright})
        message(FATAL_ERROR "${copyright} is missing: the MinGW-w64 runtime's licence goes into the zip")
    endif()
    install(FILES ${copyright} DESTINATION licenses RENAME ${doc}.txt)
endforeach()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME kelvarin)
set(CPACK_PACKAGE_VERSION ${KELVARIN_VERSION})
set(CPACK_PACKAGE_VENDOR "Kelvarin developers")
set(CPACK_PACKAGE_FILE_NAME kelvarin-${KELVARIN_VERSION}-windows-x86_64)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
