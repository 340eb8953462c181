#!/usr/bin/env bash
# Makes the Windows zip from a built Windows build folder and checks it the
# way a Windows user meets it:
#   1. its file list against tests/windows/expected-contents;
#   2. unpacked into a fresh folder and a fresh Wine prefix, with no Qt
#      anywhere else: kelvarin.exe, started in its own folder as Explorer
#      starts it, opens a synthetic ROM image in a private X display and draws
#      level 0 with every cell's picture, proven from a screenshot; then
#      kelvarin-cli.exe check recognises the same image.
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

for tool in cpack cmake Xvfb xdotool import; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh tests installs it)"
done
[ -f "$build/CPackConfig.cmake" ] || fail "$build is not a configured Windows build folder"
driver="$native/tests/package/kelvarin_drive_installed_editor"
[ -x "$driver" ] || fail "$driver is missing: build $native with its tests first"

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
done
"$driver" --wine --cli "$folder/kelvarin-cli.exe" "$folder/kelvarin.exe" "$folder" "$folder" \
    "$build/tests/windows/artifacts" ||
    fail "the unpacked kelvarin.exe, started in its own folder, did not draw the level"
echo "The zip is good: $zip"
