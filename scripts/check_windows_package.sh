#!/usr/bin/env bash
# Makes the Windows zip from a built Windows build folder and checks it the
# way a Windows user meets it:
#   1. its file list against tests/windows/expected-contents, and the
#      programs' resources: the icon, the version and the manifest;
#   2. unpacked into a fresh folder and a fresh Wine prefix, with no Qt
#      anywhere else: kelvarin.exe, started in its own folder as Explorer
#      starts it, opens a synthetic ROM image in a private X display and draws
#      level 0 with every cell's picture, proven from a screenshot; then
#      kelvarin-cli.exe check recognises the same image, and
#      kelvarin-cli.exe render, started in another folder, draws that level
#      with the pictures beside it.
#
# Usage: scripts/check_windows_package.sh WINDOWS_BUILD NATIVE_BUILD
# (defaults build/windows-qt and build/release). The native build, built with
# its tests, provides the program that drives the editor.
set -euo pipefail
cd "$(dirname "$0")/.."
project=$PWD
build=$(realpath "${1:-build/windows-qt}")
native=$(realpath "${2:-build/release}")
expected_contents="$project/tests/windows/expected-contents"

fail() {
    echo "check_windows_package: $*" >&2
    exit 1
}

for tool in cpack cmake Xvfb xdotool import x86_64-w64-mingw32-objdump wrestool icotool strings; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh tests installs it)"
done
[ -f "$build/CPackConfig.cmake" ] || fail "$build is not a configured Windows build folder"
driver="$native/tests/package/kelvarin_drive_installed_editor"
[ -x "$driver" ] || fail "$driver is missing: build $native with its tests first"

# check_resources PROGRAM VERSION: what Explorer and Windows read from the
# program's resources, read back by tools of their own. Says what is wrong
# and fails when anything is.
check_resources() {
    local program=$1 version=$2 name scratch sizes strings manifest declaration
    name=$(basename "$program")
    x86_64-w64-mingw32-objdump -h "$program" | grep -q ' \.rsrc ' ||
        { echo "$name has no resource section" >&2; return 1; }
    scratch=$(mktemp -d)
    # The icon: one group of the four sizes.
    wrestool -x -t14 "$program" >"$scratch/icon.ico" 2>/dev/null
    sizes=$(icotool -l "$scratch/icon.ico" 2>/dev/null | sed -n 's/.*--width=\([0-9]*\) --height=\([0-9]*\).*/\1x\2/p' |
        LC_ALL=C sort -n | tr '\n' ' ')
    # The version, in the strings of the version resource (UTF-16).
    strings=$(wrestool -x --raw -t16 "$program" 2>/dev/null | strings -el)
    manifest=$(wrestool -x --raw -t24 "$program" 2>/dev/null)
    rm -rf "$scratch"
    [ "$sizes" = "16x16 32x32 48x48 256x256 " ] ||
        { echo "$name: its icon holds the sizes '$sizes', not 16, 32, 48 and 256" >&2; return 1; }
    for declaration in "ProductName Kelvarin" "ProductVersion $version" "FileVersion $version" \
        "OriginalFilename $name" "LegalCopyright Copyright"; do
        # strings gives each name and its value on lines of their own.
        grep -A1 -x "${declaration%% *}" <<<"$strings" | grep -q "^${declaration#* }" ||
            { echo "$name: its version resource lacks ${declaration%% *} = ${declaration#* }" >&2; return 1; }
    done
    for declaration in '<dpiAwareness[^>]*>PerMonitorV2<' '<longPathAware[^>]*>true<' \
        '<activeCodePage[^>]*>UTF-8<' 'supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"'; do
        grep -q "$declaration" <<<"$manifest" ||
            { echo "$name: its manifest lacks $declaration" >&2; return 1; }
    done
}

# The check itself is checked: a program without resources fails it.
if check_resources "$build/bin/test_toolkit.exe" 0 2>/dev/null; then
    fail "the resource check passed a program without resources"
fi

# 0. The zip, from the build as it is.
rm -rf "$build/package"
(cd "$build" && cpack -G ZIP) >"$build/cpack.log" 2>&1 || { cat "$build/cpack.log" >&2; fail "cpack failed"; }
shopt -s nullglob
zips=("$build"/package/*.zip)
shopt -u nullglob
[ "${#zips[@]}" -eq 1 ] || fail "expected one zip in $build/package, found ${#zips[@]}"
zip=${zips[0]}
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
top="kelvarin-$version-windows-x86_64"
[ "$(basename "$zip")" = "$top.zip" ] || fail "the zip is named $(basename "$zip")"
echo "zip: $zip"

# 1. The files: one folder, named as the zip, holding what is expected.
if ! difference=$(diff -u "$expected_contents" \
        <(cmake -E tar tf "$zip" | grep -v '/$' | sed "s|^$top/||" | LC_ALL=C sort)); then
    echo "$difference" >&2
    fail "the zip's files differ from tests/windows/expected-contents (- expected, + found)"
fi
echo "contents: as expected ($(wc -l <"$expected_contents") files)"

# 2. Unpacked where no Qt is, and used.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
(cd "$unpacked" && cmake -E tar xf "$zip")
folder="$unpacked/$top"
for program in kelvarin.exe kelvarin-cli.exe; do
    [ -f "$folder/$program" ] || fail "$program is not in the zip's folder"
    check_resources "$folder/$program" "$version" || fail "$program lacks what Explorer shows"
done
echo "resources: both programs carry their icon, version and manifest"
"$driver" --wine --cli "$folder/kelvarin-cli.exe" "$folder/kelvarin.exe" "$folder" "$folder" \
    "$build/tests/windows/artifacts" ||
    fail "the unpacked kelvarin.exe, started in its own folder, did not draw the level"
echo "The zip is good: $zip"
