#!/usr/bin/env bash
# CPU use of the live displays in steady state, as a share of one core (user +
# system time of the program's process alone over wall time), against DOSBox
# running the project's own DOS build (./run dos) at its cheapest: unscaled,
# output=surface (INTRO 320x200, ADVERT 720x400).
# Each run starts the program, lets WARMUP seconds pass (the program's opening,
# DOSBox's start-up and its first screens), then reads the process's times at
# the start and the end of SECONDS_EACH seconds, and stops it. For ADVERT and
# INTRO, in ROUNDS rounds of alternating runs:
#   window    an SDL window on Xvfb (1400x1000, no GPU), at its default size
#   terminal  a 100x52 tmux pane, true colour (tmux's own work not counted)
#   unscaled  DOSBox, output=surface, no scaler
#   opengl    DOSBox in a window of the window's size (1067x800), OpenGL on
#             Mesa's rasteriser
# The ratios are taken run by run within each round; each figure is the
# median [lowest-highest] over the rounds. The configurations DOSBox ran with
# and the window sizes seen are printed first.
# usage: bench/display_cpu.sh [BUILD_FOLDER]   (default: build/release)
#        WARMUP=10 SECONDS_EACH=20 ROUNDS=5 PROGRAMS="advert intro" by default
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build/release}
warmup=${WARMUP:-10}
seconds=${SECONDS_EACH:-20}
rounds=${ROUNDS:-5}
programs=${PROGRAMS:-advert intro}
for program in $programs; do
    [ -x "$build/bin/$program" ] || { echo "display_cpu: no $build/bin/$program; build the release preset first" >&2; exit 2; }
done
dos=$top/build/dos
[ -f "$dos/ADVERT.COM" ] && [ -f "$dos/INTRO.COM" ] || { echo "display_cpu: no $dos/ADVERT.COM; ./run dos first" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/opengl.conf" <<'CONF'
[sdl]
output=opengl
windowresolution=1067x800
autolock=false
[render]
aspect=true
scaler=none
[mixer]
nosound=true
[sblaster]
sbtype=none
[gus]
gus=false
[speaker]
pcspeaker=false
[midi]
mpu401=none
CONF
sed -e 's/^output=opengl/output=surface/' -e '/^windowresolution=/d' -e 's/^aspect=true/aspect=false/' \
    "$work/opengl.conf" >"$work/unscaled.conf"

cat > "$work/runs.sh" <<'SCRIPT'
set -u
work=$1 build=$2 dos=$3 warmup=$4 seconds=$5 rounds=$6 programs=$7

cpu_ns() {  # PID -> nanoseconds its threads have run so far, to the nanosecond
    # (the clock ticks of /proc/PID/stat are 10 ms: 1-2% of a 15 s share of 5%)
    cat /proc/"$1"/task/*/schedstat | awk '{ sum += $1 } END { if (NR == 0) exit 1; printf "%d\n", sum }'
}

now() { date +%s.%N; }

measure() {  # PID NAME -> writes NAME's share of a core in steady state, or "failed"
    local pid=$1 name=$2
    sleep "$warmup"
    local t0 w0 t1 w1
    t0=$(cpu_ns "$pid" 2>/dev/null) && w0=$(now) && sleep "$seconds" && t1=$(cpu_ns "$pid" 2>/dev/null) && w1=$(now) ||
        { echo failed >"$work/$name"; return; }
    awk -v t="$((t1 - t0))" -v w0="$w0" -v w1="$w1" \
        'BEGIN { printf "%.3f\n", 100 * t / 1e9 / (w1 - w0) }' >"$work/$name"
}

window_size() {  # TITLE-PATTERN -> "WxH" of the first top-level window whose name matches
    xwininfo -root -children 2>/dev/null | grep -i -m 1 "$1" | grep -o '[0-9]*x[0-9]*+' | head -n 1 | tr -d '+'
}

stop() {  # PID
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

in_window() {  # PROGRAM ROUND
    PC_DISPLAY=window "$build/bin/$1" >/dev/null 2>&1 &
    local pid=$!
    measure "$pid" "$1-window-$2"
    [ -f "$work/$1-window-size" ] || window_size "\"$1\"" >"$work/$1-window-size"
    stop "$pid"
}

in_dosbox() {  # PROGRAM ROUND CONFIGURATION
    local name
    name=$(echo "$1" | tr a-z A-Z).COM
    dosbox -conf "$work/$3.conf" "$dos/$name" >/dev/null 2>&1 &
    local pid=$!
    measure "$pid" "$1-$3-$2"
    [ -f "$work/$1-$3-size" ] || window_size dosbox >"$work/$1-$3-size"
    stop "$pid"
}

in_terminal() {  # PROGRAM ROUND
    local socket=display-cpu-$$
    tmux -L "$socket" -f /dev/null new-session -d -x 100 -y 52 \
        "exec env COLORTERM=truecolor PC_DISPLAY=terminal $build/bin/$1 2>/dev/null"
    local pid
    pid=$(tmux -L "$socket" display-message -p '#{pane_pid}')
    measure "$pid" "$1-terminal-$2"
    tmux -L "$socket" kill-server 2>/dev/null || true
    while kill -0 "$pid" 2>/dev/null; do sleep 0.1; done
}

for round in $(seq "$rounds"); do
    for program in $programs; do
        in_window "$program" "$round"
        in_dosbox "$program" "$round" unscaled
        in_terminal "$program" "$round"
        in_dosbox "$program" "$round" opengl
    done
done
SCRIPT
"$top/tests/support/with_xvfb.sh" -screen 0 1400x1000x24 -- \
    bash "$work/runs.sh" "$work" "$build" "$dos" "$warmup" "$seconds" "$rounds" "$programs"

ratio() {  # a b -> a / b, "failed" when either is
    awk -v a="$1" -v b="$2" 'BEGIN { if (a == "failed" || b == "failed") print "failed"; else printf "%.3f", a / b }'
}

summary() {  # numbers... -> "median [lowest-highest]", runs that failed left out and counted
    printf '%s\n' "$@" | awk '$1 == "failed" { failed++; next } { print }
        END { if (failed) print "failed " failed > "/dev/stderr" }' 2>"$work/failed" | sort -g |
        awk '{ v[NR] = $1 } END {
            if (NR == 0) { printf "n/a"; exit }
            m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
            printf "%.2f [%.2f-%.2f]", m, v[1], v[NR] }'
    if [ -s "$work/failed" ]; then printf ' (%s)' "$(cat "$work/failed")"; fi
}

size() { cat "$work/$1-size" 2>/dev/null || true; }

echo "$(dosbox --version 2>/dev/null | grep -m 1 -i version), unscaled:"
sed 's/^/    /' "$work/unscaled.conf"
echo "DOSBox, opengl: the same with output=opengl, windowresolution=1067x800, aspect=true"
echo "window sizes: window advert $(size advert-window), intro $(size intro-window);" \
    "DOSBox unscaled advert $(size advert-unscaled), intro $(size intro-unscaled);" \
    "DOSBox opengl advert $(size advert-opengl), intro $(size intro-opengl)"
echo "steady state: $warmup s warm-up, then $seconds s measured, $rounds rounds; % of a core, median [range]"
printf '%-7s %-19s %-19s %-19s %-19s %-19s %-19s %s\n' program window terminal "dosbox unscaled" window/unscaled \
    terminal/unscaled "dosbox opengl" "window/dosbox opengl"
for program in $programs; do
    window=() terminal=() unscaled=() opengl=() windowRatio=() terminalRatio=() openglRatio=()
    for round in $(seq "$rounds"); do
        w=$(cat "$work/$program-window-$round")
        t=$(cat "$work/$program-terminal-$round")
        u=$(cat "$work/$program-unscaled-$round")
        o=$(cat "$work/$program-opengl-$round")
        window+=("$w") terminal+=("$t") unscaled+=("$u") opengl+=("$o")
        windowRatio+=("$(ratio "$w" "$u")") terminalRatio+=("$(ratio "$t" "$u")") openglRatio+=("$(ratio "$w" "$o")")
    done
    printf '%-7s %-19s %-19s %-19s %-19s %-19s %-19s %s\n' "$program" "$(summary "${window[@]}")" \
        "$(summary "${terminal[@]}")" "$(summary "${unscaled[@]}")" "$(summary "${windowRatio[@]}")" \
        "$(summary "${terminalRatio[@]}")" "$(summary "${opengl[@]}")" "$(summary "${openglRatio[@]}")"
done
