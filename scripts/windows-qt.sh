#!/usr/bin/env bash
# Makes Qt for 64-bit Windows from Debian's own qt6-base source package,
# cross-built with MinGW-w64, and prints the folder it is installed in.
#
#   scripts/windows-qt.sh            build it unless it is cached; print its prefix
#   scripts/windows-qt.sh --prefix   print where it is (or would be), build nothing
#
# The prefix is named by a hash of everything that shapes it (Qt's version,
# the configure options, the compiler's version and the recipe's revision
# below), and lives in
# ${XDG_CACHE_HOME:-~/.cache}/kelvarin/. A prefix already there is reused, so
# only a new machine pays for the build (about 35-40 minutes on two cores).
#
# The source comes through a private apt configuration in a scratch folder,
# with its own sources list, lists and cache: the system's apt configuration is
# never read for sources and never changed. dpkg-source checks the tarball
# against the checksums of the package's .dsc and applies Debian's patch
# series, which carries its security fixes.
set -euo pipefail

# The whole script is read before it runs, so that editing it cannot change a
# build under way.
{
cd "$(dirname "$0")/.."
project=$PWD

say() { echo "windows-qt: $*" >&2; }
die() { say "$*"; exit 1; }

# The source is the one Debian's host Qt was built from: cross-building
# needs host tools (moc, rcc, uic) of the very same version.
host_version=$(dpkg-query -W -f='${Version}' libqt6core6 2>/dev/null) ||
    die "Debian's Qt 6 is not installed (package qt6-base-dev): its host tools are needed"
mingw_gxx=x86_64-w64-mingw32-g++-posix
command -v "$mingw_gxx" >/dev/null ||
    die "the MinGW-w64 cross compiler is missing (Debian package g++-mingw-w64-x86-64-posix)"

# Only what Kelvarin uses: Core, Gui, Widgets and Test, the windows and
# offscreen platforms, BMP (part of Gui) and PNG pictures, accessibility.
# Windows has no system copies of zlib, libpng, pcre2, harfbuzz, freetype or
# double-conversion, so Qt's bundled ones are built in. Debian's +dfsg tarball
# lacks wintab.h, so tablet events are off. OpenGL is switched off at its
# input: with only its feature off, dynamic GL stays on and the windows
# platform fails to compile.
configure_options=(
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DBUILD_SHARED_LIBS=ON
    -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_xml=OFF -DFEATURE_dbus=OFF
    -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF
    -DFEATURE_icu=OFF -DFEATURE_zstd=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF
    -DFEATURE_tabletevent=OFF -DFEATURE_accessibility=ON
    -DFEATURE_png=ON -DFEATURE_freetype=ON
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF
    -DFEATURE_system_doubleconversion=OFF
)

# Raise this when a change to the steps below (or to the toolchain file's
# handling of KELVARIN_BUILDING_QT) makes a different Qt.
recipe_revision=1
compiler_version=$("$mingw_gxx" --version | head -n1)
fingerprint=$(
    {
        echo "recipe $recipe_revision"
        echo "qt6-base $host_version"
        echo "$compiler_version"
        printf '%s\n' "${configure_options[@]}"
    } | sha256sum | cut -c1-16
)
cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/kelvarin
prefix=$cache_root/qt-${host_version%%+*}-mingw64-$fingerprint

if [ "${1:-}" = --prefix ]; then
    echo "$prefix"
    exit 0
fi
# A prefix is only ever renamed into place once it is complete.
if [ -f "$prefix/lib/cmake/Qt6/Qt6Config.cmake" ]; then
    echo "$prefix"
    exit 0
fi

mkdir -p "$cache_root"
work=$(mktemp -d "$cache_root/qt-build.XXXXXX")
trap 'rm -rf "$work"' EXIT
say "building Qt $host_version for Windows in $work (once per machine)"

# The private apt configuration: Debian's main archive for sources only.
apt_root=$work/apt
mkdir -p "$apt_root/lists/partial" "$apt_root/cache/archives/partial" "$apt_root/sources.list.d"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
[ -f "$keyring" ] || die "Debian's archive keyring is missing (package debian-archive-keyring)"
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
echo "deb-src [signed-by=$keyring] http://deb.debian.org/debian $codename main" >"$apt_root/sources.list"
apt_options=(
    -o "Dir::Etc::SourceList=$apt_root/sources.list"
    -o "Dir::Etc::SourceParts=$apt_root/sources.list.d"
    -o "Dir::State::Lists=$apt_root/lists"
    -o "Dir::Cache=$apt_root/cache"
    -o "Debug::NoLocking=1"
)
apt-get "${apt_options[@]}" -q update >"$work/apt-update.log" 2>&1 ||
    { cat "$work/apt-update.log" >&2; die "could not fetch the source lists of Debian's archive (deb.debian.org, $codename main)"; }
(
    cd "$work"
    apt-get "${apt_options[@]}" -q source --download-only "qt6-base=$host_version"
) >"$work/apt-source.log" 2>&1 ||
    { cat "$work/apt-source.log" >&2; die "could not fetch the source package qt6-base=$host_version from Debian's archive"; }

dsc=$(ls "$work"/qt6-base_*.dsc)
# Each file the .dsc names must match its SHA-256 there, before anything is unpacked.
awk '/^Checksums-Sha256:/ {on=1; next} /^[^ ]/ {on=0} on && NF==3 {print $1 "  " $3}' "$dsc" >"$work/sha256"
[ -s "$work/sha256" ] || die "no SHA-256 checksums found in $(basename "$dsc")"
(cd "$work" && sha256sum --quiet -c sha256) || die "the qt6-base source does not match the checksums of its .dsc"
dpkg-source --no-check -x "$dsc" "$work/src" >"$work/unpack.log" 2>&1 ||
    { cat "$work/unpack.log" >&2; die "could not unpack qt6-base and apply Debian's patches"; }

launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DQT_USE_CCACHE=ON)
fi
generator=()
if command -v ninja >/dev/null; then
    generator=(-G Ninja)
fi

staging=$work/prefix
cmake -S "$work/src" -B "$work/build" "${generator[@]}" \
    --toolchain "$project/cmake/toolchains/x86_64-w64-mingw32.cmake" \
    -DKELVARIN_BUILDING_QT=ON \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$staging" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    "${launcher[@]}" "${configure_options[@]}" >"$work/configure.log" 2>&1 ||
    { tail -n 60 "$work/configure.log" >&2; die "configuring Qt for Windows failed (log above)"; }
cmake --build "$work/build" --parallel "${KELVARIN_JOBS:-2}" >"$work/build.log" 2>&1 ||
    { tail -n 60 "$work/build.log" >&2; die "building Qt for Windows failed (log above)"; }
cmake --install "$work/build" >"$work/install.log" 2>&1 ||
    { tail -n 60 "$work/install.log" >&2; die "installing Qt for Windows failed (log above)"; }

# Qt's licence texts and where its source came from go with the prefix, for
# the programs shipped against it.
mkdir -p "$staging/licenses"
cp "$work/src/debian/copyright" "$staging/licenses/qt6-base-copyright.txt"
cp "$work/src/LICENSES/LGPL-3.0-only.txt" "$staging/licenses/" 2>/dev/null || true
cp "$work/src/LICENSES/GPL-3.0-only.txt" "$staging/licenses/" 2>/dev/null || true
echo "qt6-base $host_version from Debian's archive ($(basename "$dsc"))" >"$staging/licenses/qt-source.txt"

rm -rf "$prefix"
mv "$staging" "$prefix"
say "Qt for Windows is ready in $prefix"
echo "$prefix"
exit 0
}
