#!/usr/bin/env bash
# Where scripts/windows-qt.sh looks for Qt's source: the machine's own apt
# entries turned into source entries, one-line and deb822 files alike; and
# the ways it stops before building anything (no entry, a missing keyring, a
# version no suite has), each with a clear message, a non-zero status and
# nothing left in the cache.
#
# The apt configuration it reads is a scratch one, given through APT_CONFIG,
# with file: URIs only, so the test needs no network.
set -euo pipefail
project=$(cd "$(dirname "$0")/../.." && pwd)
entries=$project/scripts/apt-source-entries.awk

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# expect_output NAME ACTUAL EXPECTED
expect_output() {
    if [ "$2" != "$3" ]; then
        fail "$1"
        diff -u <(printf '%s\n' "$3") <(printf '%s\n' "$2") >&2 || true
    fi
}

# 1. The entries, as source entries, and what they name.
mkdir -p "$scratch/etc/sources.list.d"
cat >"$scratch/etc/sources.list" <<'EOF'
# the release
deb [arch=amd64 signed-by=/srv/keys/a.gpg,/srv/keys/b.gpg] file:/srv/mirror/debian bookworm main contrib
deb-src file:/srv/mirror/debian bookworm main
deb	file:/srv/proxy/debian-security   bookworm-security main
EOF
cat >"$scratch/etc/sources.list.d/debian.sources" <<'EOF'
Types: deb
URIs: file:/srv/one file:/srv/two
Suites: bookworm bookworm-updates
Components: main
Signed-By: /srv/keys/debian.gpg

# switched off
Types: deb
URIs: file:/srv/off
Suites: sid
Components: main
Enabled: no

types: deb deb-src
uris: file:/srv/inline
suites: stable
components: main
signed-by:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 -----END PGP PUBLIC KEY BLOCK-----
EOF

expect_output "one-line entries become source entries" "$("$entries" "$scratch/etc/sources.list")" \
"# the release
deb-src [arch=amd64 signed-by=/srv/keys/a.gpg,/srv/keys/b.gpg] file:/srv/mirror/debian bookworm main contrib
deb-src file:/srv/mirror/debian bookworm main
deb-src file:/srv/proxy/debian-security bookworm-security main"

expect_output "deb822 stanzas become source stanzas" \
    "$("$entries" "$scratch/etc/sources.list.d/debian.sources" | grep -i '^types:')" \
"Types: deb-src
Types: deb-src
Types: deb-src"

expect_output "the suites and keyrings the entries name" \
    "$("$entries" -v list=1 "$scratch/etc/sources.list" "$scratch/etc/sources.list.d/debian.sources")" \
"suite file:/srv/mirror/debian bookworm
keyring /srv/keys/a.gpg
keyring /srv/keys/b.gpg
suite file:/srv/mirror/debian bookworm
suite file:/srv/proxy/debian-security bookworm-security
suite file:/srv/one bookworm
suite file:/srv/one bookworm-updates
suite file:/srv/two bookworm
suite file:/srv/two bookworm-updates
keyring /srv/keys/debian.gpg
suite file:/srv/inline stable"

# 2. windows-qt.sh stops before building, and says why.
#
# run_windows_qt NAME EXPECTED_MESSAGE: with the scratch configuration, it
# must fail, say EXPECTED_MESSAGE, and leave the cache without a prefix or a
# build folder.
run_windows_qt() {
    local name=$1 expected=$2 output status
    rm -rf "$scratch/cache"
    status=0
    output=$(APT_CONFIG="$scratch/apt.conf" XDG_CACHE_HOME="$scratch/cache" \
        "$project/scripts/windows-qt.sh" 2>&1 >/dev/null) || status=$?
    [ "$status" -ne 0 ] || fail "$name: windows-qt.sh succeeded"
    grep -qF -- "$expected" <<<"$output" || fail "$name: the message lacks \"$expected\": $output"
    if [ -n "$(ls -A "$scratch/cache/kelvarin" 2>/dev/null)" ]; then
        fail "$name: left in the cache: $(ls -A "$scratch/cache/kelvarin")"
    fi
}

configure_apt() {
    cat >"$scratch/apt.conf" <<EOF
Dir::Etc::SourceList "$scratch/etc/sources.list";
Dir::Etc::SourceParts "$scratch/etc/sources.list.d";
EOF
}

version=$(dpkg-query -W -f='${Version}' libqt6core6)

configure_apt
rm -f "$scratch/etc/sources.list" "$scratch/etc/sources.list.d/"*
printf '# deb file:%s bookworm main\n' "$scratch/empty" >"$scratch/etc/sources.list"
printf 'Types: deb\nURIs: file:%s\nSuites: bookworm\nComponents: main\nEnabled: no\n' \
    "$scratch/empty" >"$scratch/etc/sources.list.d/off.sources"
run_windows_qt "no deb entry" "has no deb entry"
rm "$scratch/etc/sources.list.d/off.sources"

echo "deb [signed-by=$scratch/missing.gpg] file:$scratch/empty bookworm main" >"$scratch/etc/sources.list"
run_windows_qt "a missing keyring" "the keyring $scratch/missing.gpg"

# An archive that answers with nothing, as one without network or without
# the version does: the message names the version and every suite searched.
mkdir -p "$scratch/empty"
printf 'deb [trusted=yes] file:%s bookworm main\n' "$scratch/empty" >"$scratch/etc/sources.list"
printf 'Types: deb\nURIs: file:%s\nSuites: bookworm-security\nComponents: main\nTrusted: yes\n' \
    "$scratch/empty" >"$scratch/etc/sources.list.d/security.sources"
run_windows_qt "a version no suite has" "qt6-base $version"
run_windows_qt "the suites searched, one-line" "file:$scratch/empty bookworm"
run_windows_qt "the suites searched, deb822" "file:$scratch/empty bookworm-security"

if ((failures)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "All checks passed."
