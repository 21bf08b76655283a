#!/usr/bin/env bash
# Runs RUN.BAT of a C: folder in DOSBox's window on the X server of DISPLAY,
# waits for the program to make its mark file, and grabs the window a second
# later; DOSBox is stopped afterwards.
#   grab_dosbox_window.sh C_FOLDER MARK OUT.png WINDOW_GRAB SECONDS
# SECONDS bounds the whole DOSBox run. Exit code 1, with DOSBox's log, when
# DOSBox ends before the mark appears (no X server, its time up).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
drive=$1 mark=$2 out=$3 grab=$4 seconds=$5
DOSBOX_TIMEOUT=$seconds SDL_VIDEODRIVER=x11 "$here/run_dosbox.sh" "$drive" &
dosbox=$!
trap 'kill "$dosbox" 2>/dev/null || true; wait "$dosbox" 2>/dev/null || true' EXIT
while [ ! -e "$drive/$mark" ]; do
    if ! kill -0 "$dosbox" 2>/dev/null; then
        echo "grab_dosbox_window: DOSBox ended before $mark appeared:" >&2
        cat "$drive/DOSBOX.LOG" >&2
        exit 1
    fi
    sleep 0.2
done
"$grab" DOSBox "$out" 1
