#!/usr/bin/env bash
# The Windows editor under Wine, in a private Xvfb display and a Wine prefix
# of its own:
#   1. start-up to the first shown main window, of kelvarin.exe beside a bare
#      Qt main window with a menu bar built the same way (bench_bare_window.exe),
#      the two taking turns;
#   2. a level redraw beside loading its 143 pictures (bench_redraw_rounds.exe).
# Prints the medians, the ratio of the medians, and the median and range of
# the per-pair ratios.
#   bench/startup_wine.sh [Windows build] [native build] [runs]
# (defaults build/windows-qt, build/release, 15). The Windows build must have
# its benchmarks (KELVARIN_BUILD_BENCHMARKS, on by default); the native build
# gives the private display.
set -euo pipefail
windows=$(cd "${1:-build/windows-qt}" && pwd)
native=$(cd "${2:-build/release}" && pwd)
runs=${3:-15}
bin="$windows/bin"
pictures="$windows/pictures"

if [ -z "${KELVARIN_STARTUP_ON_DISPLAY:-}" ]; then
    runner="$native/bench/bench_on_private_display"
    [ -x "$runner" ] || { echo "no figures: $runner is missing (build the native benchmarks)" >&2; exit 1; }
    KELVARIN_STARTUP_ON_DISPLAY=1 exec "$runner" xcb "$BASH" "$0" "$windows" "$native" "$runs"
fi
for program in kelvarin.exe bench_bare_window.exe bench_redraw_rounds.exe; do
    [ -f "$bin/$program" ] || { echo "no figures: $bin/$program is missing" >&2; exit 1; }
done
wine=$(command -v wine || command -v wine64 || ls /usr/lib/wine/wine64 2>/dev/null) ||
    { echo "no figures: Wine is missing (Debian package wine64)" >&2; exit 1; }
wineserver=$(command -v wineserver || ls /usr/lib/wine/wineserver 2>/dev/null) ||
    { echo "no figures: wineserver is missing" >&2; exit 1; }

work=$(mktemp -d)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap '"$wineserver" -k 2>/dev/null || true; rm -rf "$work"' EXIT
# The prefix is made first and its server kept for the whole run, as Windows
# is up before a user starts a program.
mkdir -p "$WINEPREFIX"
"$wineserver" -p
"$wine" wineboot -i >/dev/null 2>&1

# Prints the milliseconds from the start of a program (in the picture folder)
# to its first visible window of that name.
measure() {
    local program=$1 title=$2 start end pid
    start=$(date +%s%N)
    (cd "$pictures" && exec "$wine" "$bin/$program" >/dev/null 2>&1) &
    pid=$!
    until xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1; do
        if ! kill -0 "$pid" 2>/dev/null || (( $(date +%s%N) - start > 60000000000 )); then
            echo "no figures: $program showed no window" >&2
            exit 1
        fi
        sleep 0.005
    done
    end=$(date +%s%N)
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    # Wait until the window has gone, so that the next run is found anew.
    while xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1; do sleep 0.05; done
    echo $(( (end - start) / 1000000 ))
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# One run of each first, unmeasured: the first start of a prefix sets it up.
measure bench_bare_window.exe "Bare window" >/dev/null
measure kelvarin.exe Kelvarin >/dev/null
: >"$work/pairs"
for _ in $(seq "$runs"); do
    bare=$(measure bench_bare_window.exe "Bare window")
    editor=$(measure kelvarin.exe Kelvarin)
    echo "$bare $editor" >>"$work/pairs"
done
bare_ms=$(cut -d' ' -f1 "$work/pairs" | median)
editor_ms=$(cut -d' ' -f2 "$work/pairs" | median)
awk '{print $2 / $1}' "$work/pairs" >"$work/ratios"
echo "Start-up under Wine, to the first shown window ($runs pairs, load average $(cut -d' ' -f1 /proc/loadavg)):"
printf '  %-24s %8s ms\n' "bare Qt window" "$bare_ms" "kelvarin.exe" "$editor_ms"
awk -v a="$editor_ms" -v b="$bare_ms" 'BEGIN { printf "  ratio of the medians     %8.2f\n", a / b }'
sort -n "$work/ratios" | awk '{r[NR]=$1} END {printf "  per pair: median %.2f, %.2f to %.2f\n", r[int((NR+1)/2)], r[1], r[NR]}'

echo "A level redraw under Wine, beside loading its 143 pictures:"
(cd "$pictures" && "$wine" "$bin/bench_redraw_rounds.exe" 21) | sed 's/^/  /'
