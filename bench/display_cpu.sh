#!/usr/bin/env bash
# CPU use of ADVERT playing for 30 seconds (2103 frames at 70.086 Hz) on each
# live display: user + system time over wall time, as a share of one core.
#   terminal  a 100x52 tmux pane (tmux's own work not counted)
#   window    an SDL window on Xvfb: without a GPU, SDL scales and draws the
#             picture on the CPU, so this is an upper bound of a desktop's cost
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

socket=display-cpu-$$
tmux -L "$socket" -f /dev/null new-session -d -x 100 -y 52 \
    "PC_DISPLAY=terminal PC_STOP_AFTER=$frames /usr/bin/time -f '%U %S %e' -o $work/terminal $advert 2>/dev/null; tmux -L $socket wait-for -S done"
tmux -L "$socket" wait-for done
tmux -L "$socket" kill-server 2>/dev/null || true
echo "terminal: $(share "$work/terminal")"

"$top/tests/support/with_xvfb.sh" -screen 0 1400x1000x24 -- env PC_DISPLAY=window PC_STOP_AFTER=$frames \
    /usr/bin/time -f '%U %S %e' -o "$work/window" "$advert" >/dev/null 2>&1 || true
echo "window (Xvfb, no GPU): $(share "$work/window")"
