#!/usr/bin/env bash
# Builds the Debian package of Kelvarin from a Release build and puts it in the
# project folder as kelvarin_<version>_<arch>.deb. Install it with
#   sudo apt install ./kelvarin_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh tests
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release
cmake --build build/release -j2
rm -rf build/release/package
(cd build/release && cpack -G DEB)
cp build/release/package/kelvarin_*.deb .
ls kelvarin_*.deb
