#!/usr/bin/env bash
# Remakes the README's pictures from headless runs of the release build:
#   docs/advert-scroller.png ADVERT's picture with the scroller running (frame 300)
#   docs/advert-title.png    its title screen, fading in under the gradient (frame 720)
#   docs/intro.gif           the whole INTRO run, the ending key at frame 600
#   docs/b-noxp-d.txt        the screen after "b-noxp -d" in a folder of three files
# usage: tools/make_readme_pictures.sh [BUILD_FOLDER]   (default: build/release, built here if missing)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build/release}
if [ $# -eq 0 ]; then
    cmake --preset release -S "$top" >/dev/null
    cmake --build --preset release >/dev/null
fi
bin=$(cd "$build/bin" && pwd)
docs=$top/docs
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export PC_DISPLAY=none

PC_KEYS=600:Space,1200:Enter PC_SNAPSHOTS=300,720 PC_OUT="$work" "$bin/advert" >/dev/null
cp "$work/frame-000300.png" "$docs/advert-scroller.png"
cp "$work/frame-000720.png" "$docs/advert-title.png"

PC_KEYS=600:Space PC_RECORD="$docs/intro.gif" "$bin/intro" >/dev/null

mkdir "$work/files"
echo "The quarterly report." >"$work/files/REPORT.TXT"
echo "Notes from the meeting." >"$work/files/NOTES.DOC"
head -c 4000 /dev/zero | tr '\0' 'x' >"$work/files/DATA.BIN"
# The final text screen, as a headless run writes it: trailing blanks and
# the empty rows below the last line left out.
(cd "$work/files" && COMSPEC="$bin/command" PATH="$bin:$PATH" "$bin/b-noxp" -d) |
    sed -e 's/ *$//' | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}' >"$docs/b-noxp-d.txt"
echo "make_readme_pictures: remade docs/advert-scroller.png, docs/advert-title.png, docs/intro.gif, docs/b-noxp-d.txt"
