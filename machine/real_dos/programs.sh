#!/usr/bin/env bash
# Builds ADVERT.COM, INTRO.COM and B-NOXP.EXE into OUT_DIR from the same
# sources as the host programs.
#   programs.sh OUT_DIR CRUNCH    (CRUNCH: the host's picture encoder)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
out=$1
crunch=$2
mkdir -p "$out"

mkdir -p "$out/generated"
picture="$out/generated/advert_picture.cpp"
"$crunch" encode "$top/advert/picture.ans" "$picture"

pids=()
"$here/link.sh" com "$out/ADVERT.COM" -- "$top"/advert/*.cpp "$picture" & pids+=($!)
"$here/link.sh" com "$out/INTRO.COM" -- "$top"/intro/*.cpp & pids+=($!)
"$here/link.sh" exe "$out/B-NOXP.EXE" -- "$top"/bnoxp/*.cpp "$top"/bnoxp/archive_check/*.cpp & pids+=($!)
for pid in "${pids[@]}"; do
    wait "$pid"
done
