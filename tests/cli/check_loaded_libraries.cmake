# kelvarin-cli loads QtCore and not QtGui for the commands that draw nothing:
# the dynamic loader's own account (LD_DEBUG=libs) of what one run loads.
# Usage: cmake -DCLI=<kelvarin-cli> -P check_loaded_libraries.cmake
foreach(arguments "--version" "check;/nonexistent.smc" "patch;--help")
    execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_DEBUG=libs "${CLI}" ${arguments}
                    OUTPUT_QUIET ERROR_VARIABLE loaded)
    if(NOT loaded MATCHES "libQt6Core")
        message(FATAL_ERROR "kelvarin-cli ${arguments}: the loader's account names no QtCore:\n${loaded}")
    endif()
    if(loaded MATCHES "libQt6Gui")
        message(FATAL_ERROR "kelvarin-cli ${arguments} loads QtGui")
    endif()
endforeach()
