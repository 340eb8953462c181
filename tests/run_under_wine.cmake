# Runs one QtTest program of a Windows build under Wine and prints its report.
# What a Windows program writes into a pipe under Wine can be lost, so the
# report, and what the program and Wine write, go to files first.
#   cmake -DWINE=<loader> -DPROGRAM=<test.exe> -DREPORT=<file> [-DARGUMENTS=<a;b>] -P run_under_wine.cmake
#
# A program that wrote no report never reached its first test: Wine did not
# start it, or QtTest could not open the report. That is said with what Wine
# wrote, and the program is started once more; a program that fails to start
# twice fails, as does any failed test.
function(run_once attempt)
    file(REMOVE "${REPORT}" "${REPORT}.out")
    execute_process(COMMAND "${WINE}" "${PROGRAM}" ${ARGUMENTS} -o "Z:${REPORT},txt"
                    RESULT_VARIABLE result OUTPUT_FILE "${REPORT}.out" ERROR_FILE "${REPORT}.out")
    set(status ${result} PARENT_SCOPE)
    if(EXISTS "${REPORT}")
        execute_process(COMMAND "${CMAKE_COMMAND}" -E cat "${REPORT}")
        set(reported TRUE PARENT_SCOPE)
    else()
        file(READ "${REPORT}.out" said)
        message("${PROGRAM} wrote no report (start ${attempt}, status ${result}); Wine and the program said:\n${said}")
        set(reported FALSE PARENT_SCOPE)
    endif()
endfunction()

run_once(1)
if(NOT reported)
    run_once(2)
endif()
if(NOT status EQUAL 0)
    if(reported)
        file(READ "${REPORT}.out" said)
        message("Wine and the program said:\n${said}")
    endif()
    message(FATAL_ERROR "${PROGRAM} ended with status ${status}")
endif()
