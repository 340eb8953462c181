#!/usr/bin/env bash
# Builds the Debian package of Kelvarin from a Release build of the programs
# (build/editor) and puts it in the project folder as
# kelvarin_<version>_<arch>.deb. Install it with
#   sudo apt install ./kelvarin_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh tests
scripts/build-editor.sh
rm -rf build/editor/package
(cd build/editor && cpack -G DEB)
cp build/editor/package/kelvarin_*.deb .
ls kelvarin_*.deb
