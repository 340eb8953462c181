#!/usr/bin/env bash
# Builds the programs alone, without tests or benchmarks, as a Release build
# in build/editor: what ./run.sh starts and the packages are made from. The
# folder is its own, so that its options never change those of the test
# builds (build/release and the others of ./test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build/editor -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DKELVARIN_BUILD_BENCHMARKS=OFF
cmake --build build/editor -j2
