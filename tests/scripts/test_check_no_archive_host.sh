#!/usr/bin/env bash
# check_no_archive_host.sh against planted lines: each apt entry with a
# literal URL fails it, wherever it stands; entries without one, and prose
# that only mentions a package, pass. The URLs are put together when the test
# runs, so that this file itself passes the check.
set -euo pipefail
check=$(cd "$(dirname "$0")" && pwd)/check_no_archive_host.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
url="http""://archive.example/debian"
failures=0

# expect STATUS NAME FILE-NAME LINE...
expect() {
    local status=$1 name=$2 file=$scratch/$3 actual=0
    shift 3
    printf '%s\n' "$@" >"$file"
    "$check" "$file" >/dev/null 2>&1 || actual=$?
    if [ "$actual" -ne "$status" ]; then
        echo "FAIL: $name: status $actual, expected $status" >&2
        failures=$((failures + 1))
    fi
}

expect 1 "a one-line entry" sources.list "deb $url bookworm main"
expect 1 "a source entry with options" a.list "deb-src [signed-by=/usr/share/keyrings/k.gpg] $url bookworm main"
expect 1 "an entry written by a script" make.sh "echo \"deb $url \$codename main\" >\"\$list\""
expect 1 "an entry shown in a document" README.md "Add \`deb $url bookworm main\` to your sources."
expect 1 "a deb822 stanza" debian.sources "Types: deb" "URIs: $url" "Suites: bookworm"
expect 1 "a deb822 stanza, second URI" two.sources "Types: deb" "URIs: file:/srv/mirror $url"
expect 0 "an entry without a URL" sources.list "deb file:/srv/mirror bookworm main"
expect 0 "prose about a package" notes.md "The deb package at $url is built by scripts/package.sh."
expect 0 "a word ending in deb" notes.txt "a-deb $url"

if ((failures)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "All checks passed."
