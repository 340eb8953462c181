#!/usr/bin/env bash
# kelvarin-cli beside Floating IPS, the common patcher, as whole processes on
# the same files: making and applying IPS and BPS patches between a synthetic
# ROM image and an edited copy, and start-up alone (--version). Also check of
# one image beside kelvarin-cli's own --version. Each task runs in pairs, the
# two programs taking turns (A B A B ...), so that a change in the machine's
# load falls on both alike; prints the median time of each and the median and
# range of the per-pair ratios, with the load average before and after.
#   bench/cli_vs_patcher.sh [build directory] [pairs]
# KELVARIN_CLI names another kelvarin-cli to time (an older build, say).
# Floating IPS is built (with its own release flags) from the copy of its
# source in $KELVARIN_PEERS/flips (default: ../shared/peers beside the
# project) into a scratch folder; without it there are no figures.
set -euo pipefail
project=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$project/build/release}" && pwd)
pairs=${2:-21}
peers=${KELVARIN_PEERS:-$project/../shared/peers}
cli=${KELVARIN_CLI:-$build/src/cli/kelvarin-cli}
images="$build/bench/bench_patch_images"

fail() { echo "no figures: $*" >&2; exit 1; }
[ -n "${EPOCHREALTIME:-}" ] || fail "bash 5 or later is needed (EPOCHREALTIME)"
[ -x "$cli" ] || fail "$cli is missing (build kelvarin-cli)"
[ -x "$images" ] || fail "$images is missing (build the benchmarks)"
[ -f "$peers/flips/Makefile" ] || fail "no Floating IPS source in $peers/flips (set KELVARIN_PEERS)"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

echo "building Floating IPS from $peers/flips ..."
cp -r "$peers/flips" "$scratch/flips"
if ! make -C "$scratch/flips" TARGET=cli CFLAGS=-O2 >"$scratch/flips-build.log" 2>&1 \
    || [ ! -x "$scratch/flips/flips" ]; then
    tail -n 20 "$scratch/flips-build.log" >&2
    fail "Floating IPS did not build"
fi
flips="$scratch/flips/flips"

work="$scratch/work"
mkdir "$work"
cd "$work"
"$images" original.smc edited.smc

# Every command must do its work before it is timed: a failing one would
# time its refusal.
run_checked() {
    "$@" >/dev/null 2>"$scratch/stderr" || { cat "$scratch/stderr" >&2; fail "failed: $*"; }
}

# Milliseconds (with fractions) that one run of the command took.
elapsed_ms() {
    local start end
    start=$EPOCHREALTIME
    "$@" >/dev/null 2>&1
    end=$EPOCHREALTIME
    awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f\n", (e - s) * 1000 }'
}

median() { sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

# compare NAME A-COMMAND... -- B-COMMAND...
compare() {
    local name=$1 a=() b=() ta tb
    shift
    while [ "$1" != "--" ]; do a+=("$1"); shift; done
    shift
    b=("$@")
    run_checked "${a[@]}"
    run_checked "${b[@]}"
    : >"$scratch/a" ; : >"$scratch/b"; : >"$scratch/ratio"
    for ((i = 0; i < pairs; i++)); do
        ta=$(elapsed_ms "${a[@]}")
        tb=$(elapsed_ms "${b[@]}")
        echo "$ta" >>"$scratch/a"
        echo "$tb" >>"$scratch/b"
        awk -v a="$ta" -v b="$tb" 'BEGIN { printf "%.4f\n", a / b }' >>"$scratch/ratio"
    done
    printf '%-34s %8.1f ms %8.1f ms   %5.2f  (%.2f-%.2f)\n' "$name" \
        "$(median <"$scratch/a")" "$(median <"$scratch/b")" "$(median <"$scratch/ratio")" \
        "$(sort -g "$scratch/ratio" | head -n 1)" "$(sort -g "$scratch/ratio" | tail -n 1)"
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "$pairs pairs, medians; ratio = A / B, median (min-max of the per-pair ratios)"
printf '%-34s %11s %11s   %s\n' "task: A beside B" "A" "B" "ratio"
compare "BPS create: kelvarin-cli / flips" \
    "$cli" patch original.smc edited.smc -o k.bps -- "$flips" --create --bps original.smc edited.smc f.bps
compare "IPS create: kelvarin-cli / flips" \
    "$cli" patch original.smc edited.smc -o k.ips -- "$flips" --create --ips original.smc edited.smc f.ips
compare "BPS apply: kelvarin-cli / flips" \
    "$cli" apply original.smc k.bps -o k-bps.smc -- "$flips" --apply f.bps original.smc f-bps.smc
compare "IPS apply: kelvarin-cli / flips" \
    "$cli" apply original.smc k.ips -o k-ips.smc -- "$flips" --apply f.ips original.smc f-ips.smc
compare "--version: kelvarin-cli / flips" "$cli" --version -- "$flips" --version
compare "check / --version (kelvarin-cli)" "$cli" check original.smc -- "$cli" --version
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"

# Each program's results are what they should be: both patches give the
# edited image back.
for result in k-bps.smc k-ips.smc f-bps.smc f-ips.smc; do
    cmp -s "$result" edited.smc || fail "$result is not the edited image"
done
