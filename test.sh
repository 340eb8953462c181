#!/usr/bin/env bash
# Sets up, then builds and runs the whole test suite: once as a Release build,
# once under AddressSanitizer and UndefinedBehaviorSanitizer. Exits non-zero
# on any failure.
set -euo pipefail
cd "$(dirname "$0")"

scripts/setup.sh

echo "== Core alone, without Qt"
cmake -S . -B build/core-only -DCMAKE_BUILD_TYPE=Release -DKELVARIN_WITH_QT=OFF
cmake --build build/core-only -j2

echo "== Release build and tests"
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release
cmake --build build/release -j2
ctest --test-dir build/release --output-on-failure -j2

echo "== Sanitizer build and tests"
cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVARIN_SANITIZE=ON -DKELVARIN_BUILD_BENCHMARKS=OFF
cmake --build build/sanitize -j2
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build/sanitize --output-on-failure -j2

echo "== Fuzzing (clang, libFuzzer; each target for a bounded time)"
CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVARIN_FUZZ=ON
cmake --build build/fuzz -j2
ctest --test-dir build/fuzz --output-on-failure

echo "All tests passed."
