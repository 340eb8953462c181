# kelvarin-cli loads no Qt library for the commands that need none, and
# tiled import loads QtCore but not QtGui: the dynamic loader's own account
# (LD_DEBUG=libs) of what one run loads, helper programs included.
# Usage: cmake -DCLI=<kelvarin-cli> -P check_loaded_libraries.cmake

# Fails unless the run with these arguments loads `needed` and nothing that
# matches `refused`.
function(check_loaded arguments needed refused)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_DEBUG=libs "${CLI}" ${arguments}
                    OUTPUT_QUIET ERROR_VARIABLE loaded)
    if(NOT loaded MATCHES "${needed}")
        message(FATAL_ERROR "kelvarin-cli ${arguments}: the loader's account names no ${needed}:\n${loaded}")
    endif()
    if(loaded MATCHES "${refused}")
        message(FATAL_ERROR "kelvarin-cli ${arguments} loads ${refused}")
    endif()
endfunction()

foreach(arguments "--version" "check;/nonexistent.smc" "patch;--help" "export;--help" "diff;--help")
    check_loaded("${arguments}" "libstdc\\+\\+" "libQt6")
endforeach()
check_loaded("tiled;import;--help" "libQt6Core" "libQt6Gui")
