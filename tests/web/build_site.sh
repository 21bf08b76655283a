#!/usr/bin/env bash
# Builds the web pages as ./run web does, into folders of the test build.
# usage: build_site.sh SOURCE BUILD_FOLDER SITE_FOLDER CRUNCH
set -euo pipefail
export NODE_PATH=/usr/share/nodejs
cmake --preset web -S "$1" -B "$2" -DNORVIK_WEB_SITE="$3" -DNORVIK_HOST_CRUNCH="$4" >/dev/null
cmake --build "$2" -j 4
