#!/usr/bin/env bash
# Builds Kelvarin for 64-bit Windows and puts the zip a Windows user unpacks
# and runs in the project folder: kelvarin-<version>-windows-x86_64.zip.
#
# It needs Qt for Windows (scripts/windows-qt.sh builds it once per machine)
# and a native Release build of the same
# source in build/release, whose picture generator lays the pictures.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh tests
qt=$(scripts/windows-qt.sh)
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release
cmake --build build/release -j2
cmake -S . -B build/windows-qt --toolchain cmake/toolchains/x86_64-w64-mingw32.cmake \
    -DCMAKE_BUILD_TYPE=Release -DKELVARIN_WINDOWS_QT="$qt" -DKELVARIN_HOST_BUILD="$PWD/build/release" \
    -DKELVARIN_BUILD_BENCHMARKS=OFF
cmake --build build/windows-qt -j2
rm -rf build/windows-qt/package
(cd build/windows-qt && cpack -G ZIP)
cp build/windows-qt/package/kelvarin-*-windows-x86_64.zip .
ls kelvarin-*-windows-x86_64.zip
