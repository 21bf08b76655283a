#!/usr/bin/env bash
# Runs RUN.BAT of a C: folder in DOSBox (headless unless SDL_VIDEODRIVER says
# otherwise) and waits for it to end, or for DOSBOX_TIMEOUT seconds (60).
#   run_dosbox.sh C_FOLDER
# DOSBox always exits 0; the batch file leaves its results in the folder.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
drive=$(cd "$1" && pwd)
config="$drive/DOSBOX.CNF"
cp "$here/dosbox.conf" "$config"
# -exit is ignored together with -c, so the batch file's end is followed by
# an explicit exit, and timeout catches a program that never returns.
SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=dummy HOME="$drive" \
    timeout "${DOSBOX_TIMEOUT:-60}" dosbox -conf "$config" \
    -c "mount c \"$drive\"" -c 'c:' -c 'call RUN.BAT' -c 'exit' > "$drive/DOSBOX.LOG" 2>&1
