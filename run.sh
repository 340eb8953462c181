#!/usr/bin/env bash
# Sets up, builds a Release build of the editor and starts it.
set -euo pipefail
cd "$(dirname "$0")"

scripts/setup.sh editor
scripts/build-editor.sh

# The editor reads its pictures from the directory it starts in.
pictures="build/editor/pictures"
mkdir -p "$pictures"
cd "$pictures"
exec ../src/app/kelvarin
