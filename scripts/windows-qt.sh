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
# only a new machine pays for the build (see docs/building-and-testing.md for
# how long it takes).
#
# The source comes through a private apt configuration in a scratch folder,
# with its own sources list, lists and cache, made from the machine's own apt
# sources: the system's configuration is read, never changed. dpkg-source
# checks the tarball against the checksums of the package's .dsc and applies
# Debian's patch series, which carries its security fixes.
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
command -v ninja >/dev/null || die "Ninja is missing (Debian package ninja-build)"
command -v dpkg-source >/dev/null || die "dpkg-source is missing (Debian package dpkg-dev)"

# Only what Kelvarin uses: Core, Gui, Widgets and Test, the windows and
# offscreen platforms, BMP (part of Gui) and PNG pictures, accessibility.
# Windows has no system copies of zlib, libpng, pcre2, harfbuzz, freetype or
# double-conversion, so Qt's bundled ones are built in. Debian's +dfsg tarball
# lacks wintab.h, so tablet events are off. OpenGL is switched off at its
# input: with only its feature off, dynamic GL stays on and the windows
# platform fails to compile.
#
# Widgets and Gui features that neither the programs nor their tests use are
# left out, which spares about a tenth of the build; Qt leaves out with them
# what depends on them. The platforms that are not shipped (direct2d, minimal)
# are left out below, by their folders: with direct2d's feature off, the
# windows platform does not compile.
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
    -DFEATURE_graphicsview=OFF -DFEATURE_graphicseffect=OFF -DFEATURE_mdiarea=OFF
    -DFEATURE_calendarwidget=OFF -DFEATURE_datetimeedit=OFF -DFEATURE_dockwidget=OFF
    -DFEATURE_toolbox=OFF -DFEATURE_wizard=OFF -DFEATURE_fontdialog=OFF -DFEATURE_colordialog=OFF
    -DFEATURE_fontcombobox=OFF -DFEATURE_lcdnumber=OFF -DFEATURE_dial=OFF -DFEATURE_splashscreen=OFF
    -DFEATURE_undocommand=OFF -DFEATURE_undostack=OFF -DFEATURE_undogroup=OFF -DFEATURE_undoview=OFF
    -DFEATURE_columnview=OFF -DFEATURE_keysequenceedit=OFF -DFEATURE_textbrowser=OFF
    -DFEATURE_style_stylesheet=OFF -DFEATURE_syntaxhighlighter=OFF
    -DFEATURE_pdf=OFF -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF
    -DFEATURE_textodfwriter=OFF -DFEATURE_movie=OFF -DFEATURE_sessionmanager=OFF
    -DFEATURE_systemtrayicon=OFF -DFEATURE_sharedmemory=OFF -DFEATURE_systemsemaphore=OFF
)
# The platform plugins' folders that are not added.
unshipped_platforms=(direct2d minimal)

# Raise this when a change to the steps below (or to the toolchain file's
# handling of KELVARIN_BUILDING_QT) makes a different Qt.
recipe_revision=2
compiler_version=$("$mingw_gxx" --version | head -n1)
fingerprint=$(
    {
        echo "recipe $recipe_revision"
        echo "qt6-base $host_version"
        echo "$compiler_version"
        printf '%s\n' "${configure_options[@]}"
        echo "without ${unshipped_platforms[*]}"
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

# The private apt configuration, for sources only: every entry of the
# machine's own apt configuration that fetches binaries, as a source entry
# with the same URI, suites, components and keyring. The source of a security
# or point update is found where its binary came from, through the same
# mirror or proxy.
apt_root=$work/apt
mkdir -p "$apt_root/lists/partial" "$apt_root/cache/archives/partial" "$apt_root/sources.list.d"
eval "$(apt-config shell system_list Dir::Etc::SourceList/f system_parts Dir::Etc::SourceParts/d)"
system_list=${system_list:-/etc/apt/sources.list}
system_parts=${system_parts:-/etc/apt/sources.list.d/}
shopt -s nullglob
system_files=()
for file in "$system_list" "$system_parts"*.list "$system_parts"*.sources; do
    [ -f "$file" ] && system_files+=("$file")
done
shopt -u nullglob
for file in "${system_files[@]}"; do
    if [ "$file" = "$system_list" ]; then
        to=$apt_root/sources.list
    else
        to=$apt_root/sources.list.d/$(basename "$file")
    fi
    "$project/scripts/apt-source-entries.awk" "$file" >"$to"
done
# What the entries name: "suite URI SUITE" and "keyring FILE" lines.
if ((${#system_files[@]})); then
    "$project/scripts/apt-source-entries.awk" -v list=1 "${system_files[@]}" >"$work/entries"
else
    : >"$work/entries"
fi
suites=$(sed -n 's/^suite //p' "$work/entries" | sort -u)
[ -n "$suites" ] ||
    die "this machine's apt configuration ($system_list, $system_parts) has no deb entry, so Qt's source cannot be looked for"
while read -r keyring; do
    [ -f "$keyring" ] || die "the keyring $keyring, which this machine's apt configuration names, is missing"
done < <(sed -n 's/^keyring //p' "$work/entries" | sort -u)
searched=$(echo "$suites" | sed 's/^/  /')
apt_options=(
    -o "Dir::Etc::SourceList=$apt_root/sources.list"
    -o "Dir::Etc::SourceParts=$apt_root/sources.list.d"
    -o "Dir::State::Lists=$apt_root/lists"
    -o "Dir::Cache=$apt_root/cache"
    -o "Debug::NoLocking=1"
)
# apt-get update succeeds even when nothing could be fetched; what it says
# is shown with the failure below.
apt-get "${apt_options[@]}" -q update >"$work/apt-update.log" 2>&1 || true
(
    cd "$work"
    apt-get "${apt_options[@]}" -q source --download-only "qt6-base=$host_version"
) >"$work/apt-source.log" 2>&1 || {
    grep -h '^[EW]:' "$work/apt-update.log" "$work/apt-source.log" | grep -v unsandboxed >&2 || true
    die "the source of qt6-base $host_version, the installed host Qt, could not be fetched (apt's messages above) from any suite of this machine's apt configuration:
$searched"
}

dsc=$(ls "$work"/qt6-base_*.dsc)
# Each file the .dsc names must match its SHA-256 there, before anything is unpacked.
awk '/^Checksums-Sha256:/ {on=1; next} /^[^ ]/ {on=0} on && NF==3 {print $1 "  " $3}' "$dsc" >"$work/sha256"
[ -s "$work/sha256" ] || die "no SHA-256 checksums found in $(basename "$dsc")"
(cd "$work" && sha256sum --quiet -c sha256) || die "the qt6-base source does not match the checksums of its .dsc"
dpkg-source --no-check -x "$dsc" "$work/src" >"$work/unpack.log" 2>&1 ||
    { cat "$work/unpack.log" >&2; die "could not unpack qt6-base and apply Debian's patches"; }

platforms=$work/src/src/plugins/platforms/CMakeLists.txt
for platform in "${unshipped_platforms[@]}"; do
    grep -q "^ *add_subdirectory($platform)\$" "$platforms" ||
        die "$platforms no longer adds the $platform platform as expected"
    sed -i "s/^\( *\)add_subdirectory($platform)\$/\1# $platform: not shipped/" "$platforms"
done

# Built once per machine, so the compiler cache would only be filled, never used.
staging=$work/prefix
cmake -S "$work/src" -B "$work/build" -G Ninja \
    --toolchain "$project/cmake/toolchains/x86_64-w64-mingw32.cmake" \
    -DKELVARIN_BUILDING_QT=ON \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$staging" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    "${configure_options[@]}" >"$work/configure.log" 2>&1 ||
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
echo "qt6-base $host_version, Debian's source package ($(basename "$dsc"))" >"$staging/licenses/qt-source.txt"

rm -rf "$prefix"
mv "$staging" "$prefix"
say "Qt for Windows is ready in $prefix"
echo "$prefix"
exit 0
}
