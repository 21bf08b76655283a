#!/usr/bin/env bash
# Only the window's library links SDL: none of the executables given, which
# have no window, may need it.
#   no_sdl.sh EXECUTABLE...
set -euo pipefail
status=0
for executable in "$@"; do
    needed=$(readelf -d "$executable" | grep NEEDED) || true
    [ -n "$needed" ] || { echo "no_sdl: $executable: no dynamic section read" >&2; status=1; continue; }
    if grep -q libSDL2 <<< "$needed"; then
        echo "no_sdl: $executable links SDL" >&2
        status=1
    fi
done
exit "$status"
