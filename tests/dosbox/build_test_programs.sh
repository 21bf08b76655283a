#!/usr/bin/env bash
# The DOS executables the DOSBox tests run, into OUT_DIR: the three programs
# as shipped, and test builds that write EXIT.VGA at exit (and, for ADVERT and
# INTRO, stop at a point named on their command line).
#   build_test_programs.sh OUT_DIR CRUNCH
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
out=$1
link="$top/machine/real_dos/link.sh"
dump=(--wrap _Z7DosExith)
dumps=("$here/support/dos_exit_dump.cpp" "$here/support/dos_files.cpp")
stops=("$here/stops/stop_points.cpp" "$here/support/dos_keys.cpp" "${dumps[@]}")

"$top/machine/real_dos/programs.sh" "$out" "$2"
pids=()
"$link" com "$out/ADVSTOP.COM" "${dump[@]}" --wrap _Z14UncrunchScreenPKh10FarPointert --wrap _Z7ReadKeyv \
    --wrap _Z12GradientStepv -- \
    "$top"/advert/*.cpp "$out/generated/advert_picture.cpp" "$here/stops/advert_stops.cpp" "${stops[@]}" & pids+=($!)
"$link" com "$out/INTSTOP.COM" "${dump[@]}" --wrap _Z9CopyFrame10FarPointerS_ -- \
    "$top"/intro/*.cpp "$here/stops/intro_stops.cpp" "${stops[@]}" & pids+=($!)
"$link" exe "$out/BNOXPDMP.EXE" "${dump[@]}" -- "$top"/bnoxp/*.cpp "$top"/bnoxp/archive_check/*.cpp "${dumps[@]}" & pids+=($!)
"$link" com "$out/HELLO.COM" "${dump[@]}" -- "$here/hello/hello.cpp" "${dumps[@]}" & pids+=($!)
"$link" com "$out/FONTPTR.COM" -- "$here/font/font_pointer.cpp" & pids+=($!)
"$link" com "$out/PKZIP.COM" -- "$here/pkzip/pkzip.cpp" "$here/support/dos_files.cpp" & pids+=($!)
"$link" com "$out/LOWMEM.COM" -- "$here/lowmem/lowmem.cpp" & pids+=($!)
"$link" com "$out/VECTORS.COM" -- "$here/vectors/vectors.cpp" "$here/support/dos_files.cpp" & pids+=($!)
"$link" com "$out/COMMIT.COM" -- "$here/commit/commit.cpp" "$here/support/dos_files.cpp" & pids+=($!)
for pid in "${pids[@]}"; do
    wait "$pid"
done
