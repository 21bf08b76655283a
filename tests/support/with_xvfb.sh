#!/usr/bin/env bash
# Runs a command on an X server of its own and stops the server afterwards.
#   with_xvfb.sh [XVFB ARGUMENT...] -- COMMAND [ARGUMENT...]
# Xvfb chooses the free display number itself (-displayfd), taking its lock
# file atomically, and writes it once it accepts connections: runs started at
# once never share a server, as xvfb-run -a's look-then-start can. The
# server does not reset when its last client leaves (-noreset): a program
# that looks for a display first and then opens it (SDL 1.2, DOSBox) would
# meet the reset and be refused.
# The exit code is the command's, or 125 when the server did not start.
set -euo pipefail
server_arguments=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
    server_arguments+=("$1")
    shift
done
[ $# -ge 2 ] || { echo "usage: with_xvfb.sh [XVFB ARGUMENT...] -- COMMAND [ARGUMENT...]" >&2; exit 2; }
shift

work=$(mktemp -d)
server=
stop() {
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap stop EXIT
trap 'exit 143' TERM INT

mkfifo "$work/display"
Xvfb -displayfd 3 -nolisten tcp -noreset "${server_arguments[@]}" 3>"$work/display" >"$work/xvfb.log" 2>&1 &
server=$!
# The read ends at the number, or at end of file when the server gave up.
number=
read -r -t "${XVFB_START_SECONDS:-120}" number <"$work/display" || true
if ! [[ "$number" =~ ^[0-9]+$ ]]; then
    echo "with_xvfb: Xvfb did not start" >&2
    cat "$work/xvfb.log" >&2
    exit 125
fi
unset XAUTHORITY
DISPLAY=":$number" "$@"
