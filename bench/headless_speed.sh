#!/usr/bin/env bash
# How fast the emulated PC runs headless, in machine seconds per host second,
# for ADVERT's scroller and INTRO's swing. Each program runs twice, its key at
# frame 700 and at frame 2800; the difference of the two runs' times is the
# cost of 2100 frames (29.96 machine seconds at 70.086 Hz) with start, opening
# and closing taken out. Five alternating pairs; median and range.
# usage: bench/headless_speed.sh [BUILD_FOLDER]   (default: build/release)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build/release}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

seconds() {  # program key-frame -> host seconds of one headless run
    local start end
    start=$(date +%s.%N)
    (cd "$work" && PC_DISPLAY=none PC_KEYS="$2:Space,$(($2 + 200)):Space" "$build/bin/$1" >/dev/null 2>&1) || true
    end=$(date +%s.%N)
    echo "$end - $start" | bc -l
}

for program in advert intro; do
    [ -x "$build/bin/$program" ] || { echo "headless_speed: no $build/bin/$program; build the release preset" >&2; exit 2; }
    speeds=()
    for _ in 1 2 3 4 5; do
        short=$(seconds "$program" 700)
        long=$(seconds "$program" 2800)
        speeds+=("$(echo "(2100 / 70.086) / ($long - $short)" | bc -l)")
    done
    printf '%s\n' "${speeds[@]}" | sort -g | awk -v p="$program" '
        { v[NR] = $1 }
        END { printf "%s: %.0f machine seconds per host second (range %.0f-%.0f, 5 pairs)\n", p, v[3], v[1], v[5] }'
done
