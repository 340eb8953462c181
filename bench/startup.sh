#!/usr/bin/env bash
# Start-up time to the first shown main window, and resident memory at that
# moment and a second later (once the window has done what it does while
# idle), of the editor beside a bare Qt main window with a menu bar, in a
# private Xvfb display. Prints the medians and their ratios.
#   bench/startup.sh [build directory] [runs]
set -euo pipefail
build=$(cd "${1:-build/release}" && pwd)
runs=${2:-15}
editor="$build/src/app/kelvarin"
bare="$build/bench/bench_bare_window"
pictures="$build/pictures"

# Every run is on one private X display, the benchmark programs' own
# (tests/support/private_display.h): the script runs itself again on it, and
# the display ends after it.
if [ -z "${KELVARIN_STARTUP_ON_DISPLAY:-}" ]; then
    runner="$build/bench/bench_on_private_display"
    [ -x "$runner" ] || { echo "no figures: $runner is missing (build the benchmarks)" >&2; exit 1; }
    KELVARIN_STARTUP_ON_DISPLAY=1 exec "$runner" xcb "$BASH" "$0" "$build" "$runs"
fi

settings=$(mktemp -d)
chmod 700 "$settings"
trap 'rm -rf "$settings"' EXIT
export XDG_CONFIG_HOME=$settings XDG_RUNTIME_DIR=$settings

# Prints "<milliseconds to first shown window> <resident KiB then> <resident
# KiB a second later>" for one run.
measure() {
    local start end pid rss
    start=$(date +%s%N)
    (cd "$pictures" && exec "$1") &
    pid=$!
    # Poll often: xdotool's own --sync waits half a second between looks.
    # A program that ends, or shows nothing within half a minute, stops the
    # measurement with no figure.
    until xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; do
        if ! kill -0 "$pid" 2>/dev/null || (( $(date +%s%N) - start > 30000000000 )); then
            echo "no figures: $1 showed no window on display $DISPLAY" >&2
            kill "$pid" 2>/dev/null || true
            exit 1
        fi
        sleep 0.005
    done
    end=$(date +%s%N)
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
    sleep 1
    idle=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    echo "$(( (end - start) / 1000000 )) $rss $idle"
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# The two programs take turns (A B A B ...), so that a change in the
# machine's load falls on both alike.
: >"$settings/bare-runs"
: >"$settings/editor-runs"
for _ in $(seq "$runs"); do
    measure "$bare" >>"$settings/bare-runs"
    measure "$editor" >>"$settings/editor-runs"
done
for program in bare editor; do
    ms=$(cut -d' ' -f1 "$settings/$program-runs" | median)
    kib=$(cut -d' ' -f2 "$settings/$program-runs" | median)
    idle=$(cut -d' ' -f3 "$settings/$program-runs" | median)
    echo "$program $ms $kib $idle" >>"$settings/medians"
done

read -r _ bare_ms bare_kib bare_idle < <(sed -n 1p "$settings/medians")
read -r _ editor_ms editor_kib editor_idle < <(sed -n 2p "$settings/medians")
printf '%-22s %12s %14s %14s\n' "program" "start-up ms" "resident KiB" "a second later"
printf '%-22s %12s %14s %14s\n' "bare window" "$bare_ms" "$bare_kib" "$bare_idle" \
    "kelvarin" "$editor_ms" "$editor_kib" "$editor_idle"
awk -v a="$editor_ms" -v b="$bare_ms" -v c="$editor_kib" -v d="$bare_kib" -v e="$editor_idle" -v f="$bare_idle" \
    'BEGIN { printf "ratio (target 1.10)    %12.2f %14.2f %14.2f\n", a / b, c / d, e / f }'
