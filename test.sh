#!/usr/bin/env bash
# Sets up, then builds and runs the whole test suite: the core alone without
# Qt, a Release build, a build under AddressSanitizer and
# UndefinedBehaviorSanitizer, and each fuzz target for a bounded time.
# Prints how long each stage took; exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"

scripts/setup.sh

# ccache, when present, keeps compiled objects between runs and between clones
# of the project: paths inside the project are hashed relative to its folder.
cmake_launcher=()
if command -v ccache >/dev/null; then
    cmake_launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
fi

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

begin_stage "Core alone, without Qt"
cmake -S . -B build/core-only -DCMAKE_BUILD_TYPE=Release -DKELVARIN_WITH_QT=OFF "${cmake_launcher[@]}"
cmake --build build/core-only -j2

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

begin_stage "Fuzzing (clang, libFuzzer; each target for a bounded time)"
CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVARIN_FUZZ=ON "${cmake_launcher[@]}"
cmake --build build/fuzz -j2 --target kelvarin_fuzzers
ctest --no-tests=error --test-dir build/fuzz --output-on-failure
end_stage

echo "== Time per stage"
printf '%s\n' "${timings[@]}"
echo "All tests passed in $SECONDS s."
