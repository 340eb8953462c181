#!/usr/bin/env bash
# Builds Kelvarin for 64-bit Windows and puts the zip a Windows user unpacks
# and runs in the project folder: kelvarin-<version>-windows-x86_64.zip.
#
# It needs Qt for Windows (scripts/windows-qt.sh builds it once per machine)
# and a native Release build of the same source (build/editor), whose picture
# generator lays the pictures. Only the programs are cross-built, in a folder
# of their own (build/windows-package): the tests' Windows build is
# ./test.sh's, in build/windows-qt.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh tests
qt=$(scripts/windows-qt.sh)
scripts/build-editor.sh
cmake -S . -B build/windows-package --toolchain cmake/toolchains/x86_64-w64-mingw32.cmake \
    -DCMAKE_BUILD_TYPE=Release -DKELVARIN_WINDOWS_QT="$qt" -DKELVARIN_HOST_BUILD="$PWD/build/editor" \
    -DBUILD_TESTING=OFF -DKELVARIN_BUILD_BENCHMARKS=OFF
cmake --build build/windows-package -j2
rm -rf build/windows-package/package
(cd build/windows-package && cpack -G ZIP)
cp build/windows-package/package/kelvarin-*-windows-x86_64.zip .
ls kelvarin-*-windows-x86_64.zip
