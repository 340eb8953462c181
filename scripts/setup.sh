#!/usr/bin/env bash
# Installs what building and testing Kelvarin needs, on Debian or Ubuntu.
# Only missing packages are installed; sudo is used when not run as root.
set -euo pipefail

packages=(
    g++ cmake make pkg-config ccache
    qt6-base-dev qt6-base-dev-tools libgl-dev
    fonts-dejavu-core fonts-dejavu-extra
    libbenchmark-dev
    clang libclang-rt-dev
    desktop-file-utils appstream
    xvfb xdotool x11-xserver-utils imagemagick
    man-db groff-base
    weston qt6-wayland
    doctest-dev
    g++-mingw-w64-x86-64-posix wine64 libz-mingw-w64-dev debian-archive-keyring fonts-wine
    dpkg-dev lintian file
    tiled zlib1g-dev
)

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
