#!/usr/bin/env bash
# Installs what Kelvarin needs, on Debian or Ubuntu:
#
#   scripts/setup.sh editor   what building and starting the editor needs (./run.sh)
#   scripts/setup.sh tests    that, and everything ./test.sh's stages use
#
# Only missing packages are installed; sudo is used when not run as root.
set -euo pipefail

# The compiler, CMake, Qt's development packages, zlib for kelvarin-cli's
# maps, and the fonts the editor draws its text in.
editor_packages=(
    g++ cmake make pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev zlib1g-dev
    fonts-dejavu-core fonts-dejavu-extra
)

# Only what the test stages use, by stage.
test_packages=(
    ninja-build ccache doctest-dev libbenchmark-dev        # Release and core builds, benchmarks
    xvfb xdotool x11-xserver-utils imagemagick            # real-window tests and screenshots
    weston qt6-wayland                                    # the same on Wayland
    man-db groff-base                                     # the manual pages' check
    tiled                                                 # maps opened by Tiled itself
    desktop-file-utils appstream dpkg-dev lintian file    # the Debian package and its check
    clang libclang-rt-dev                                 # fuzzing
    g++-mingw-w64-x86-64-posix libz-mingw-w64-dev         # Qt and Kelvarin for Windows
    wine64 fonts-wine                                     # ... and their tests under Wine
    icoutils                                              # ... and the resources of the programs
)

case "${1:-}" in
    editor) packages=("${editor_packages[@]}") ;;
    tests) packages=("${editor_packages[@]}" "${test_packages[@]}") ;;
    *)
        echo "usage: $0 editor|tests" >&2
        exit 2
        ;;
esac

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo=(sudo)
    fi
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
