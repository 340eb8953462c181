#!/usr/bin/env bash
# No file of the project names a package archive: an apt entry with a
# literal URL ("deb URL ...", "deb-src [options] URL ...", or a deb822
# "URIs: URL") ties the project to one host, where the machine's own apt
# configuration should decide. Prints each such line and fails on any.
#
#   check_no_archive_host.sh            the project's files (git's, else all)
#   check_no_archive_host.sh FILE...    the files given
set -euo pipefail
project=$(cd "$(dirname "$0")/../.." && pwd)

files=("$@")
if ((${#files[@]} == 0)); then
    cd "$project"
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        mapfile -t files < <(git ls-files)
    else
        mapfile -t files < <(find . -path ./build -prune -o -path ./.git -prune -o -type f -print)
    fi
fi

url='[A-Za-z][A-Za-z0-9+.-]*://'
entry="(^|[^A-Za-z0-9_-])deb(-src)?[[:space:]]+(\[[^]]*\][[:space:]]+)?$url"
deb822="^[[:space:]]*URIs:[[:space:]]*(.*[[:space:]])?$url"
if grep -IHnE -e "$entry" -e "$deb822" -- "${files[@]}" 2>/dev/null; then
    echo "check_no_archive_host: the lines above name a package archive; read the machine's apt configuration instead" >&2
    exit 1
fi
echo "No file names a package archive (${#files[@]} files read)."
