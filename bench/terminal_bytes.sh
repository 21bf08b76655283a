#!/usr/bin/env bash
# What ADVERT sends to a terminal: bytes a second over a 30-second run (2103
# frames) in a 100x52 tmux pane, the mean and the busiest second, from the
# timing log of script(1), which sits between the program and the pane; in
# true colour (COLORTERM=truecolor) and in the pane's own 256 colours
# (TERM=tmux-256color). INTRO the same in true colour, from its 10th second
# on (its swing), with the bytes of a frame. Then ADVERT's true colour run
# through a link throttled to 50 KB/s (pv -L 50k between the program's
# pseudo-terminal and the pane): how long the program took for its 30
# seconds, and how long after its end the pane still received its output,
# i.e. how far the picture fell behind.
# usage: bench/terminal_bytes.sh [BUILD_FOLDER]   (default: build/release)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build/release}
advert=$build/bin/advert
[ -x "$advert" ] || { echo "terminal_bytes: no $advert; build the release preset first" >&2; exit 2; }
frames=2103
work=$(mktemp -d)
socket=terminal-bytes-$$
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

pane() {  # command: run it in a fresh 100x52 pane and wait for its end
    tmux -L "$socket" -f /dev/null new-session -d -x 100 -y 52 "$1; tmux -L $socket wait-for -S done"
    tmux -L "$socket" wait-for done
    tmux -L "$socket" kill-server 2>/dev/null || true
}

for colours in truecolor none; do
    run="COLORTERM=$colours PC_DISPLAY=terminal PC_STOP_AFTER=$frames $advert"
    pane "script -q -E never -T $work/timing -O $work/output -c '$run'"
    awk -v colours="$colours" '{ t += $1; second = int(t); bytes[second] += $2; total += $2 }
         END { for (s in bytes) if (bytes[s] > most) { most = bytes[s]; at = s }
               printf "COLORTERM=%s: %d bytes in %.1f s: %.1f KB/s on average, %.1f KB/s in the busiest second (second %d)\n",
                      colours, total, t, total / t / 1000, most / 1000, at }' "$work/timing"
done

intro=$build/bin/intro
if [ -x "$intro" ]; then
    # 70 frames a second in mode 13h; 10 s of opening, then 20 s of the swing
    run="COLORTERM=truecolor PC_DISPLAY=terminal PC_STOP_AFTER=2100 $intro"
    pane "script -q -E never -T $work/timing -O $work/output -c '$run'"
    awk '{ t += $1; if (t >= 10) { total += $2; last = t } else first = t }
         END { seconds = last - first
               printf "INTRO, COLORTERM=truecolor, from its 10th second: %d bytes in %.1f s: %.1f KB/s, %.0f bytes a frame (70 a second)\n",
                      total, seconds, total / seconds / 1000, total / seconds / 70 }' "$work/timing"
fi

run="COLORTERM=truecolor PC_DISPLAY=terminal PC_STOP_AFTER=$frames $advert"

pane "start=\$(date +%s.%N); script -q -E never -c '$run; date +%s.%N > $work/ended' /dev/null | pv -q -L 50k; date +%s.%N > $work/shown; echo \$start > $work/started"
awk -v s="$(cat "$work/started")" -v e="$(cat "$work/ended")" -v d="$(cat "$work/shown")" \
    'BEGIN { printf "throttled to 50 KB/s: the program ran %.1f s; its output was all shown %.1f s after its end\n", e - s, d - e }'
