#!/usr/bin/env bash
# CPU use of ADVERT and INTRO playing for 30 seconds (2103 frames at 70.086
# Hz) on each live display: user + system time over wall time, as a share of
# one core.
#   terminal  a 100x52 tmux pane (tmux's own work not counted), true colour
#   window    an SDL window on Xvfb: without a GPU, SDL scales and draws the
#             picture on the CPU, so this is an upper bound of a desktop's cost
#   DOSBox    the real DOS build's INTRO.COM (./run dos) for 30 seconds in a
#             DOSBox window on Xvfb (its default cycles, 640x400), in
#             alternating pairs with INTRO in the terminal: each pair's ratio,
#             the median and the range (PAIRS, default 3)
# usage: bench/display_cpu.sh [BUILD_FOLDER]   (default: build/release)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build/release}
advert=$build/bin/advert
[ -x "$advert" ] || { echo "display_cpu: no $advert; build the release preset first" >&2; exit 2; }
frames=2103
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

share() {  # time file -> "12.3% of a core (user U s, system S s, wall W s)"
    read -r user system wall < <(tail -n 1 "$1")  # after any "exited with non-zero status" line
    awk -v u="$user" -v s="$system" -v w="$wall" \
        'BEGIN { printf "%.1f%% of a core (user %.2f s, system %.2f s, wall %.1f s)\n", 100 * (u + s) / w, u, s, w }'
}

terminal() {  # PROGRAM: its share in a 100x52 tmux pane
    local socket=display-cpu-$$
    tmux -L "$socket" -f /dev/null new-session -d -x 100 -y 52 \
        "COLORTERM=truecolor PC_DISPLAY=terminal PC_STOP_AFTER=$frames /usr/bin/time -f '%U %S %e' -o $work/terminal $1 2>/dev/null; tmux -L $socket wait-for -S done"
    tmux -L "$socket" wait-for done
    tmux -L "$socket" kill-server 2>/dev/null || true
    share "$work/terminal"
}

echo "ADVERT terminal: $(terminal "$advert")"
echo "INTRO terminal: $(terminal "$build/bin/intro")"

xvfb-run -a -s "-screen 0 1400x1000x24" env PC_DISPLAY=window PC_STOP_AFTER=$frames \
    /usr/bin/time -f '%U %S %e' -o "$work/window" "$advert" >/dev/null 2>&1 || true
echo "ADVERT window (Xvfb, no GPU): $(share "$work/window")"

# DOSBox: INTRO.COM in its window, alternating with INTRO in the terminal,
# PAIRS times (default 3); the ratio of each pair, their median and range.
dos=$top/build/dos
if [ ! -f "$dos/INTRO.COM" ] || ! command -v dosbox >/dev/null; then
    echo "DOSBox: no build/dos/INTRO.COM (./run dos) or no dosbox; skipped"
    exit 0
fi
mkdir "$work/c"
cp "$dos/INTRO.COM" "$work/c/"
printf '[sdl]\noutput=surface\n[render]\nscaler=normal2x\naspect=false\n[dosbox]\nmachine=vgaonly\n[mixer]\nnosound=true\n[speaker]\npcspeaker=false\n' \
    > "$work/dosbox.conf"

dosbox_intro() {  # its share in a DOSBox window on Xvfb, 30 s
    rm -f "$work/dosbox"
    for attempt in 1 2 3; do  # an Xvfb that just ended can keep the next from starting
        xvfb-run -a -s "-screen 0 1400x1000x24" env HOME="$work" SDL_AUDIODRIVER=dummy \
            /usr/bin/time -f '%U %S %e' -o "$work/dosbox" timeout 30 dosbox -conf "$work/dosbox.conf" \
            -c "mount c \"$work/c\"" -c 'c:' -c 'INTRO.COM' >/dev/null 2>&1 || true
        [ -s "$work/dosbox" ] && tail -n 1 "$work/dosbox" | awk '{ exit !($3 > 25) }' && break
        sleep 2
    done
    share "$work/dosbox"
}

ratios=()
for pair in $(seq "${PAIRS:-3}"); do
    ours=$(terminal "$build/bin/intro")
    theirs=$(dosbox_intro)
    echo "pair $pair: INTRO terminal $ours; DOSBox INTRO.COM window $theirs"
    ours_share=${ours%%\%*}
    theirs_share=${theirs%%\%*}
    ratios+=("$(awk -v a="$ours_share" -v b="$theirs_share" 'BEGIN { printf "%.2f", a / b }')")
done
printf '%s\n' "${ratios[@]}" | sort -n | awk '{ r[NR] = $1 } END {
    printf "INTRO terminal / DOSBox window: median %.2f, range %.2f-%.2f over %d pairs\n", r[int((NR + 1) / 2)], r[1], r[NR], NR }'
