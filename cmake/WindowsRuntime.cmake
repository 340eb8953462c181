# The Windows programs with Qt: every program is built into one folder, bin/,
# with the DLLs it loads beside it (Qt's, its platform plugins, the MinGW-w64
# runtime), laid out as the zip lays them out. The tests run from there under
# Wine with nothing installed, and the zip is made from the same install rules.

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(KELVARIN_WINDOWS_BIN_DIR ${CMAKE_BINARY_DIR}/bin)

# The C++ runtime shared with Qt's DLLs. The compiler knows where its own are.
set(kelvarin_mingw_runtime_dlls)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${found}" OR NOT EXISTS "${found}")
        message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not know where ${dll} is")
    endif()
    file(REAL_PATH "${found}" found)
    list(APPEND kelvarin_mingw_runtime_dlls "${found}")
endforeach()

# Qt's DLLs, the platform plugins (windows for the programs, offscreen for
# the tests of windows) and the style that draws the widgets as Windows
# draws its own.
set(kelvarin_qt_dlls $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>)
set(kelvarin_qt_test_dlls $<TARGET_FILE:Qt6::Test>)
set(kelvarin_qt_platforms $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>)
set(kelvarin_qt_test_platforms $<TARGET_FILE:Qt6::QOffscreenIntegrationPlugin>)
set(kelvarin_qt_styles $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin>)

# The tests of windows run on Qt's offscreen platform, which reads its fonts
# from the lib/fonts folder of Qt's prefix (here the programs' folder). The
# editor asks for the dialog font its layouts were made for, Microsoft Sans
# Serif, and falls back on MS Sans Serif of the same measures, which this
# platform draws at its 8-point size: Wine's own MS Sans Serif stands in.
set(kelvarin_test_fonts /usr/share/wine/fonts/ms_sans_serif.ttf)
if(NOT EXISTS ${kelvarin_test_fonts})
    message(FATAL_ERROR "${kelvarin_test_fonts} is missing (Debian package fonts-wine)")
endif()

add_custom_target(kelvarin_windows_runtime ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KELVARIN_WINDOWS_BIN_DIR}/platforms
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${kelvarin_mingw_runtime_dlls} ${kelvarin_qt_dlls}
            ${kelvarin_qt_test_dlls} ${KELVARIN_WINDOWS_BIN_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${kelvarin_qt_platforms} ${kelvarin_qt_test_platforms}
            ${KELVARIN_WINDOWS_BIN_DIR}/platforms
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KELVARIN_WINDOWS_BIN_DIR}/styles
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${kelvarin_qt_styles} ${KELVARIN_WINDOWS_BIN_DIR}/styles
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KELVARIN_WINDOWS_BIN_DIR}/lib/fonts
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${kelvarin_test_fonts} ${KELVARIN_WINDOWS_BIN_DIR}/lib/fonts
    COMMENT "Laying Qt's and the C++ runtime's DLLs beside the programs"
    VERBATIM)
