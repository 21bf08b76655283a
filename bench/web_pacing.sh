#!/usr/bin/env bash
# Frames a second of ADVERT's page in headless Chromium over SECONDS (default
# 10) of its scroller, from the page's frame counter and the page's clock.
# usage: bench/web_pacing.sh [SECONDS]   (./run web first)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-10}
[ -f "$top/build/web/advert.html" ] || { echo "web_pacing: no build/web; run ./run web first" >&2; exit 2; }
answers=$({
    echo "open advert.html"
    echo "wait 30 pc.frame >= 70"
    echo "eval [pc.frame, performance.now()]"
    echo "wait $seconds false"  # nothing to wait for: the page runs meanwhile
    echo "eval [pc.frame, performance.now()]"
} | /usr/bin/python3 "$top/tests/web/page_driver.py" "$top/build/web")
grep '^\[' <<<"$answers" | tr -d '[],' | paste -s -d ' ' |
    awk '{ printf "%d frames in %.2f s: %.3f frames a second (the VGA: 70.086)\n", $3 - $1, ($4 - $2) / 1000, ($3 - $1) * 1000 / ($4 - $2) }'
