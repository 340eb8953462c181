#!/usr/bin/env bash
# Makes the Debian package from a built build folder and checks it the way a
# user meets it:
#   1. lintian: no errors and no warnings;
#   2. dpkg-deb --contents against tests/package/expected-contents;
#   3. installed into a throw-away root with dpkg -x: kelvarin-cli --version
#      runs without QtGui, render --help runs in the installed picture
#      program, and the editor, started from the installed launcher's Exec= in its
#      Path= (both mapped into the root) in a private X display, opens a
#      synthetic ROM image and draws a level, proven from a screenshot;
#      then the installed kelvarin-cli checks that image and, started in
#      another folder, renders the level with the installed pictures.
# The launcher check is itself checked: doctored launchers must fail it.
#
# Usage: scripts/check_package.sh [BUILD_FOLDER]     (default build/release)
# The build folder must be configured with the tests (the default) and built.
set -euo pipefail
cd "$(dirname "$0")/.."
project=$PWD
build=$(realpath "${1:-build/release}")
expected_contents="$project/tests/package/expected-contents"

fail() {
    echo "check_package: $*" >&2
    exit 1
}

# Nothing is skipped: a missing tool fails the check.
for tool in cpack dpkg dpkg-deb dpkg-shlibdeps lintian desktop-file-validate file objdump Xvfb xdotool import; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh tests installs it)"
done
[ -f "$build/CPackConfig.cmake" ] || fail "$build is not a configured build folder"
driver="$build/tests/package/kelvarin_drive_installed_editor"
[ -x "$driver" ] || fail "$driver is missing: build $build with its tests first"

# check_launcher ROOT DESKTOP_FILE: the launcher must be valid, its Exec= must
# name a program in ROOT and its Path= a folder in ROOT that holds every
# picture the package carries. Prints the program and the folder, mapped into
# ROOT, one a line.
check_launcher() {
    local root=$1 desktop=$2 out exec_line path_line program folder
    if ! out=$(desktop-file-validate "$desktop" 2>&1) || grep -q "error" <<<"$out"; then
        echo "the launcher is not valid: $out" >&2
        return 1
    fi
    exec_line=$(grep -m1 '^Exec=' "$desktop" || true)
    path_line=$(grep -m1 '^Path=' "$desktop" || true)
    [ -n "$exec_line" ] || { echo "the launcher has no Exec=" >&2; return 1; }
    [ -n "$path_line" ] || { echo "the launcher has no Path=: the editor would not find its pictures" >&2; return 1; }
    # The program is the first word of Exec=, in double quotes or bare.
    exec_line=${exec_line#Exec=}
    if [[ $exec_line == \"* ]]; then
        program=${exec_line#\"}
        program=${program%%\"*}
    else
        program=${exec_line%% *}
    fi
    folder=${path_line#Path=}
    case "$program" in
        /*) ;;
        *) echo "Exec= names no absolute program: $program" >&2; return 1 ;;
    esac
    case "$folder" in
        /*) ;;
        *) echo "Path= is not an absolute folder: $folder" >&2; return 1 ;;
    esac
    # Only what the package holds counts, never the machine's own files.
    local real_root real_program real_folder
    real_root=$(realpath "$root")
    real_program=$(realpath -m "$root$program")
    real_folder=$(realpath -m "$root$folder")
    if [[ $real_program != "$real_root"/* ]] || [ ! -f "$real_program" ] || [ ! -x "$real_program" ]; then
        echo "Exec= names $program, which is not a program in the package" >&2
        return 1
    fi
    if [[ $real_folder != "$real_root"/* ]] || [ ! -d "$real_folder" ]; then
        echo "Path= names $folder, which is not a folder in the package" >&2
        return 1
    fi
    local picture missing=0
    while read -r picture; do
        if [ ! -f "$real_folder/$picture" ]; then
            echo "Path= names $folder, which does not hold the picture $picture" >&2
            missing=1
            break
        fi
    done < <(sed -n 's|.* \./usr/share/kelvarin/pictures/\(.*\.bmp\)$|\1|p' "$expected_contents")
    [ "$missing" -eq 0 ] || return 1
    printf '%s\n%s\n' "$real_program" "$real_folder"
}

# 0. The package, from the build as it is.
rm -rf "$build/package"
(cd "$build" && cpack -G DEB) >"$build/cpack.log" 2>&1 || { cat "$build/cpack.log" >&2; fail "cpack failed"; }
shopt -s nullglob
debs=("$build"/package/*.deb)
shopt -u nullglob
[ "${#debs[@]}" -eq 1 ] || fail "expected one package in $build/package, found ${#debs[@]}"
deb=${debs[0]}
version=$(dpkg-deb -f "$deb" Version)
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "kelvarin_${version}_${arch}.deb" ] || fail "the package is named $(basename "$deb")"
echo "package: $deb"

# The dependencies, read from the programs: at least the C++ and Qt libraries.
depends=$(dpkg-deb -f "$deb" Depends)
depended_on=$(tr ',|' '\n' <<<"$depends" | awk 'NF {print $1}')
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
    grep -qxF "$library" <<<"$depended_on" || fail "the package does not depend on $library: $depends"
done

# 1. lintian: neither errors nor warnings.
lintian_out=$(lintian --tag-display-limit 0 "$deb" 2>&1) || true
if grep -Eq '^(E|W): ' <<<"$lintian_out"; then
    echo "$lintian_out" >&2
    fail "lintian reports errors or warnings"
fi
echo "lintian: no errors, no warnings"

# 2. The files, their kinds, permissions and owners.
if ! difference=$(diff -u "$expected_contents" \
        <(dpkg-deb --contents "$deb" | awk '{ name = $6; for (i = 7; i <= NF; ++i) name = name " " $i; print $1, $2, name }' | LC_ALL=C sort -k3)); then
    echo "$difference" >&2
    fail "the package's files differ from tests/package/expected-contents (- expected, + found)"
fi
echo "contents: as expected ($(wc -l <"$expected_contents") entries)"

# 3. A real install into a throw-away root.
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"

for program in bin/kelvarin bin/kelvarin-cli libexec/kelvarin/kelvarin-cli-maps libexec/kelvarin/kelvarin-cli-pictures; do
    file -b "$root/usr/$program" | grep -q ', stripped' || fail "$program is not stripped"
done
cli_version=$("$root/usr/bin/kelvarin-cli" --version) || fail "the installed kelvarin-cli --version failed"
[[ $cli_version =~ ^kelvarin-cli\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "kelvarin-cli --version said: $cli_version"
echo "installed: $cli_version"
# kelvarin-cli starts without Qt; tiled import runs in the maps program,
# render and tiled export in the picture program, which the installed
# kelvarin-cli finds and starts.
if objdump -p "$root/usr/bin/kelvarin-cli" | grep -q 'NEEDED.*libQt6'; then
    fail "the installed kelvarin-cli needs Qt"
fi
if objdump -p "$root/usr/libexec/kelvarin/kelvarin-cli-maps" | grep -q 'NEEDED.*libQt6Gui'; then
    fail "the installed kelvarin-cli-maps needs QtGui"
fi
import_help=$("$root/usr/bin/kelvarin-cli" tiled import --help) || fail "the installed kelvarin-cli tiled import --help failed"
[[ $import_help == "Usage: kelvarin-cli tiled import "* ]] || fail "kelvarin-cli tiled import --help said: $import_help"
render_help=$("$root/usr/bin/kelvarin-cli" render --help) || fail "the installed kelvarin-cli render --help failed"
[[ $render_help == "Usage: kelvarin-cli render "* ]] || fail "kelvarin-cli render --help said: $render_help"
echo "installed: kelvarin-cli without Qt; tiled import and render run in the installed helper programs"

desktop="$root/usr/share/applications/org.kelvarin.Kelvarin.desktop"
launcher=$(check_launcher "$root" "$desktop") || fail "the installed launcher fails its check"
editor=$(sed -n 1p <<<"$launcher")
start_folder=$(sed -n 2p <<<"$launcher")

# The launcher check must catch launchers that would start the editor away
# from the package's pictures, or start no packaged program.
doctored="$root/doctored.desktop"
while IFS='|' read -r what pattern replacement; do
    sed "s|$pattern|$replacement|" "$desktop" >"$doctored"
    ! cmp -s "$desktop" "$doctored" || fail "doctoring the launcher ($what) changed nothing"
    if check_launcher "$root" "$doctored" >/dev/null 2>&1; then
        fail "the launcher check passes a launcher whose $what"
    fi
done <<'EOF'
Path= names a folder missing from the package|^Path=.*|Path=/usr/share/kelvarin/no-pictures
Path= names a folder of this machine, not of the package|^Path=.*|Path=/tmp
Path= names a packaged folder without the pictures|^Path=.*|Path=/usr/share/kelvarin
Path= is missing|^Path=.*|X-Was-Path=gone
Exec= names a program missing from the package|^Exec=.*|Exec=/usr/bin/kelvarin-missing
EOF
rm -f "$doctored"
echo "launcher: Exec= and Path= point into the package; doctored launchers are refused"

"$driver" --cli "$root/usr/bin/kelvarin-cli" "$editor" "$start_folder" "$root/usr/share/kelvarin/pictures" "$build/tests/package/artifacts" ||
    fail "the installed editor, started from its launcher, did not draw the level"
echo "The package is good: $deb"
