#!/usr/bin/env bash
# CPU use of the live displays, as a share of one core (user + system time
# over wall time):
#   terminal  ADVERT for 30 seconds in a 100x52 tmux pane (tmux's own work not counted)
#   window    ADVERT and INTRO for SECONDS each in an SDL window on Xvfb,
#             against DOSBox running the project's own DOS build (./run dos) in
#             a window of the same size (1067x800: the window's default on a
#             1400x1000 screen), in ROUNDS alternating pairs; the ratio is
#             taken pair by pair, and each figure is the median [lowest-highest].
#             Without a GPU both draw on the CPU: the window into its surface,
#             DOSBox through OpenGL on Mesa's rasteriser. For scale, DOSBox is
#             also timed at its cheapest: unscaled (720x400, output=surface).
# usage: bench/display_cpu.sh [BUILD_FOLDER]   (default: build/release)
#        SECONDS_EACH=20 ROUNDS=3 by default
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build/release}
seconds=${SECONDS_EACH:-20}
rounds=${ROUNDS:-3}
advert=$build/bin/advert
[ -x "$advert" ] || { echo "display_cpu: no $advert; build the release preset first" >&2; exit 2; }
dos=$top/build/dos
[ -f "$dos/ADVERT.COM" ] && [ -f "$dos/INTRO.COM" ] || { echo "display_cpu: no $dos/ADVERT.COM; ./run dos first" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

share() {  # time file -> percentage of a core; "failed" for a run that did not start
    read -r user system wall < <(tail -n 1 "$1")  # after any "exited with non-zero status" line
    awk -v u="$user" -v s="$system" -v w="$wall" \
        'BEGIN { if (u + s > 0) printf "%.2f\n", 100 * (u + s) / w; else print "failed" }'
}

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

# Terminal: ADVERT and INTRO in a 100x52 tmux pane, true colour.
frames=2103
terminal() {  # PROGRAM: its share in the pane over 30 s
    local socket=display-cpu-$$
    tmux -L "$socket" -f /dev/null new-session -d -x 100 -y 52 \
        "COLORTERM=truecolor PC_DISPLAY=terminal PC_STOP_AFTER=$frames /usr/bin/time -f '%U %S %e' -o $work/terminal $1 2>/dev/null; tmux -L $socket wait-for -S done"
    tmux -L "$socket" wait-for done
    tmux -L "$socket" kill-server 2>/dev/null || true
    share "$work/terminal"
}
echo "terminal, advert 30 s: $(terminal "$advert") (% of a core)"
echo "terminal, intro 30 s: $(terminal "$build/bin/intro") (% of a core)"

# Window against DOSBox.
cat > "$work/dosbox.conf" <<'CONF'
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
sed -e 's/^output=opengl/output=surface/' -e 's/^aspect=true/aspect=false/' "$work/dosbox.conf" >"$work/unscaled.conf"
cat > "$work/pairs.sh" <<SCRIPT
set -u
for round in \$(seq $rounds); do
    for program in advert intro; do
        PC_DISPLAY=window PC_STOP_AFTER=\$(( $seconds * 70086 / 1000 )) \\
            /usr/bin/time -f '%U %S %e' -o "$work/\$program-window-\$round" "$build/bin/\$program" >/dev/null 2>&1
        name=\$(echo "\$program" | tr a-z A-Z).COM
        /usr/bin/time -f '%U %S %e' -o "$work/\$program-dosbox-\$round" \\
            timeout $seconds dosbox -conf "$work/dosbox.conf" "$dos/\$name" >/dev/null 2>&1 || true
        /usr/bin/time -f '%U %S %e' -o "$work/\$program-unscaled-\$round" \
            timeout $seconds dosbox -conf "$work/unscaled.conf" "$dos/\$name" >/dev/null 2>&1 || true
    done
done
SCRIPT
"$top/tests/support/with_xvfb.sh" -screen 0 1400x1000x24 -- bash "$work/pairs.sh"

echo "window on Xvfb (no GPU), 1067x800, $seconds s a run, $rounds rounds: % of a core, median [range]"
printf '%-8s %-20s %-20s %-20s %-20s %s\n' program window dosbox window/dosbox "dosbox unscaled" window/unscaled
for program in advert intro; do
    window=() dosbox=() ratio=() unscaled=() unscaledRatio=()
    for round in $(seq "$rounds"); do
        w=$(share "$work/$program-window-$round")
        d=$(share "$work/$program-dosbox-$round")
        u=$(share "$work/$program-unscaled-$round")
        window+=("$w") dosbox+=("$d") unscaled+=("$u")
        ratio+=("$(ratio "$w" "$d")")
        unscaledRatio+=("$(ratio "$w" "$u")")
    done
    printf '%-8s %-20s %-20s %-20s %-20s %s\n' "$program" "$(summary "${window[@]}")" "$(summary "${dosbox[@]}")" \
        "$(summary "${ratio[@]}")" "$(summary "${unscaled[@]}")" "$(summary "${unscaledRatio[@]}")"
done
