#!/usr/bin/env bash
# Sets up, builds a Release build and starts the editor.
set -euo pipefail
cd "$(dirname "$0")"

scripts/setup.sh editor
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DKELVARIN_BUILD_BENCHMARKS=OFF
cmake --build build/release -j2

# The editor reads its pictures from the directory it starts in.
pictures="build/release/pictures"
mkdir -p "$pictures"
cd "$pictures"
exec ../src/app/kelvarin
