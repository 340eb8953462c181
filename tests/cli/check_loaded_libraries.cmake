# kelvarin-cli loads no Qt library for the commands that need none, and
# tiled import loads QtCore but not QtGui: the dynamic loader's own account
# (LD_DEBUG=libs) of what one run loads, helper programs included.
# Usage: cmake -DCLI=<kelvarin-cli> -P check_loaded_libraries.cmake
foreach(arguments "--version" "check;/nonexistent.smc" "patch;--help" "export;--help" "diff;--help")
    execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_DEBUG=libs "${CLI}" ${arguments}
                    OUTPUT_QUIET ERROR_VARIABLE loaded)
    if(NOT loaded MATCHES "libstdc\\+\\+")
        message(FATAL_ERROR "kelvarin-cli ${arguments}: the loader's account names no libstdc++:\n${loaded}")
    endif()
    if(loaded MATCHES "libQt6")
        message(FATAL_ERROR "kelvarin-cli ${arguments} loads Qt")
    endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_DEBUG=libs "${CLI}" tiled import --help
                OUTPUT_QUIET ERROR_VARIABLE loaded)
if(NOT loaded MATCHES "libQt6Core")
    message(FATAL_ERROR "kelvarin-cli tiled import: the loader's account names no QtCore:\n${loaded}")
endif()
if(loaded MATCHES "libQt6Gui")
    message(FATAL_ERROR "kelvarin-cli tiled import loads QtGui")
endif()
