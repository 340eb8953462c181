# The resources of a Windows program, compiled by windres: the icon the
# picture generator makes, a version resource from the project's version and
# the program's manifest.
#   kelvarin_windows_resources(<target> DESCRIPTION <text>)

enable_language(RC)

set(KELVARIN_COPYRIGHT "Copyright 2026 Kelvarin developers")
set(KELVARIN_WINDOWS_ICON ${CMAKE_BINARY_DIR}/icons/kelvarin.ico)

function(kelvarin_windows_resources target)
    cmake_parse_arguments(ARG "" "DESCRIPTION" "" ${ARGN})
    set(KELVARIN_RC_NAME ${target})
    set(KELVARIN_RC_FILE ${target}.exe)
    set(KELVARIN_RC_DESCRIPTION ${ARG_DESCRIPTION})
    set(KELVARIN_RC_ICON ${KELVARIN_WINDOWS_ICON})
    set(KELVARIN_RC_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest)
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/windows/program.manifest.in ${KELVARIN_RC_MANIFEST} @ONLY)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/windows/program.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
    # windres reads the icon and the manifest named in the script; CMake does
    # not see them there.
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${KELVARIN_WINDOWS_ICON};${KELVARIN_RC_MANIFEST}")
    add_dependencies(${target} kelvarin_windows_icon)
endfunction()
