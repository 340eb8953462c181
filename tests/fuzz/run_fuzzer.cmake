# Runs one fuzz target for SECONDS on a fresh copy of its seed corpus, so the
# repository's corpus is never changed by a run.
#
# The target runs in a scratch folder of its own. Where the system has a
# memory-backed folder (/dev/shm), the scratch folder is made there: a target
# that writes and flushes files (the ROM image save) then runs at memory speed
# instead of waiting for the disk on every input.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus ${WORK}/artifacts)
if(EXISTS ${SEEDS})
    file(COPY ${SEEDS}/ DESTINATION ${WORK}/corpus)
endif()

get_filename_component(target_name ${FUZZER} NAME)
string(RANDOM LENGTH 8 run_id)
if(IS_DIRECTORY /dev/shm)
    set(scratch /dev/shm/kelvarin-${target_name}-${run_id})
else()
    set(scratch ${WORK}/scratch)
endif()
file(REMOVE_RECURSE ${scratch})
file(MAKE_DIRECTORY ${scratch})

execute_process(
    COMMAND ${FUZZER} -max_total_time=${SECONDS} -timeout=20 -rss_limit_mb=4096
            -max_len=600000 -print_final_stats=1 -artifact_prefix=${WORK}/artifacts/ ${WORK}/corpus
    WORKING_DIRECTORY ${scratch}
    RESULT_VARIABLE result)
file(REMOVE_RECURSE ${scratch})
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${FUZZER} found a fault (exit ${result}); see ${WORK}/artifacts")
endif()
