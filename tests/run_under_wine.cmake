# Runs one QtTest program of a Windows build under Wine and prints its report.
# What a Windows program writes into a pipe under Wine can be lost, so the
# report goes to a file first.
#   cmake -DWINE=<loader> -DPROGRAM=<test.exe> -DREPORT=<file> [-DARGUMENTS=<a;b>] -P run_under_wine.cmake
file(REMOVE "${REPORT}")
execute_process(COMMAND "${WINE}" "${PROGRAM}" ${ARGUMENTS} -o "Z:${REPORT},txt" RESULT_VARIABLE status)
if(EXISTS "${REPORT}")
    execute_process(COMMAND "${CMAKE_COMMAND}" -E cat "${REPORT}")
else()
    message("${PROGRAM} wrote no report")
endif()
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} ended with status ${status}")
endif()
