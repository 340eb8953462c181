#!/usr/bin/env bash
# Sets up, then builds and runs the whole test suite: Qt for Windows (built
# once per machine, then taken from its cache), the core alone without Qt, a
# Release build and its Debian package, a build under AddressSanitizer and
# UndefinedBehaviorSanitizer, the editor and kelvarin-cli cross-built for
# Windows and tested under Wine with their zip, and each fuzz target for a
# bounded time.
# Prints how long each stage took, however the run ends; exits non-zero on
# any failure, and names the stage that failed.
set -euo pipefail
cd "$(dirname "$0")"

timings=()
stage_started=0
stage_name=""
begin_stage() {
    end_stage
    stage_name="$1"
    stage_started=$SECONDS
    echo "== $stage_name"
}
end_stage() {
    if [ -n "$stage_name" ]; then
        local took=$((SECONDS - stage_started))
        timings+=("$(printf '%4d s  %s' "$took" "$stage_name")")
        echo "== $stage_name: done in ${took} s"
        stage_name=""
    fi
}
# The table of stage times, however the run ends: a failed stage is marked.
print_timings() {
    local status=$?
    local failed=$stage_name
    if [ -n "$failed" ]; then
        timings+=("$(printf '%4d s  %s  (FAILED)' "$((SECONDS - stage_started))" "$failed")")
    fi
    echo "== Time per stage"
    printf '%s\n' "${timings[@]}"
    if [ "$status" -eq 0 ]; then
        echo "All tests passed in $SECONDS s."
    else
        echo "FAILED after $SECONDS s${failed:+, in the stage \"$failed\"} (status $status)."
    fi
}
trap print_timings EXIT

begin_stage "Set-up (packages that are missing)"
scripts/setup.sh tests

# ccache, when present, keeps compiled objects between runs and between clones
# of the project: paths inside the project are hashed relative to its folder.
cmake_launcher=()
if command -v ccache >/dev/null; then
    cmake_launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
fi

# The editor, kelvarin-cli and every test that does not need Linux, cross-built
# with MinGW-w64 and the Qt of scripts/windows-qt.sh, and tested under Wine in
# a prefix of their own that lives only as long as the stage; then the zip.
# Debian's wine64 package keeps its loader out of PATH; either name will do.
# Missing tools fail the stage: it is never skipped. It runs in a subshell of
# its own, so that Wine's settings end with it.
run_windows_stage() (
    local wine wineserver qt
    wine=$(command -v wine || command -v wine64 || ls /usr/lib/wine/wine64 2>/dev/null || true)
    wineserver=$(command -v wineserver || ls /usr/lib/wine/wineserver 2>/dev/null || true)
    if [ -z "$wine" ] || [ -z "$wineserver" ]; then
        echo "Wine is missing (Debian package wine64): the Windows tests cannot run" >&2
        return 1
    fi
    qt=$(scripts/windows-qt.sh --prefix)
    if [ ! -f "$qt/lib/cmake/Qt6/Qt6Config.cmake" ]; then
        echo "Qt for Windows is not in $qt (scripts/windows-qt.sh makes it)" >&2
        return 1
    fi

    cmake -S . -B build/windows-qt --toolchain cmake/toolchains/x86_64-w64-mingw32.cmake \
        -DCMAKE_BUILD_TYPE=Release -DKELVARIN_WINDOWS_QT="$qt" -DKELVARIN_HOST_BUILD="$PWD/build/release" \
        -DKELVARIN_WINE="$wine" "${cmake_launcher[@]}"
    cmake --build build/windows-qt -j2

    WINEPREFIX=$(mktemp -d)
    export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    unset DISPLAY WAYLAND_DISPLAY
    # Ends Wine and removes its prefix however the stage ends.
    trap '"$wineserver" -k 2>/dev/null || true; rm -rf "$WINEPREFIX"' EXIT
    # The prefix is made once, and the server with its services kept for the
    # whole run, apart from the tests' output.
    "$wineserver" -p </dev/null >/dev/null 2>&1
    "$wine" wineboot -i </dev/null >/dev/null 2>&1
    ctest --no-tests=error --test-dir build/windows-qt --output-on-failure -j2
    "$wineserver" -k

    scripts/check_windows_package.sh build/windows-qt build/release
)

# Qt for Windows first: on a new machine it is the longest step, and a run
# that cannot build it should say so at once.
begin_stage "Qt for Windows (built once per machine, then cached)"
scripts/windows-qt.sh

begin_stage "Core alone, without Qt"
cmake -S . -B build/core-only -DCMAKE_BUILD_TYPE=Release -DKELVARIN_WITH_QT=OFF "${cmake_launcher[@]}"
cmake --build build/core-only -j2
ctest --no-tests=error --test-dir build/core-only --output-on-failure -j2

begin_stage "Release build and tests"
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DKELVARIN_BUILD_BENCHMARKS=ON "${cmake_launcher[@]}"
cmake --build build/release -j2
ctest --no-tests=error --test-dir build/release --output-on-failure -j2

# The Debian package from that build: lintian, its file list, and an install
# into a throw-away root where the editor draws a level under Xvfb.
begin_stage "Debian package"
scripts/check_package.sh build/release

begin_stage "Sanitizer build and tests"
cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVARIN_SANITIZE=ON \
    -DKELVARIN_BUILD_BENCHMARKS=OFF "${cmake_launcher[@]}"
cmake --build build/sanitize -j2
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --no-tests=error --test-dir build/sanitize --output-on-failure -j2

begin_stage "Windows build, its tests under Wine, and its zip"
run_windows_stage

begin_stage "Fuzzing (clang, libFuzzer; each target for a bounded time)"
CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVARIN_FUZZ=ON "${cmake_launcher[@]}"
cmake --build build/fuzz -j2 --target kelvarin_fuzzers
# Each target runs in one process on one core, for its set time: two at once.
ctest --no-tests=error --test-dir build/fuzz --output-on-failure -j2
end_stage
