#!/usr/bin/env bash
# Each DOS program's deepest chain of calls fits its 8 KiB stack with room to
# spare: compiled with the real DOS build's flags and -fcallgraph-info=su, as
# link.sh builds them (the program's sources, machine/portable/ and
# machine/real_dos/), the deepest chain from DosRuntimeMain and from the
# divide-error handler, which starts a fresh stack, is at most 7 KiB. The last
# KiB is for what the call graphs do not show: the assembly routines, the
# interrupts the hardware takes on the program's stack, DOS and the BIOS.
# First the checker itself, on small fixtures: it must refuse recursion, a
# frame of unbounded size and a call through a pointer, and add up a chain
# that crosses files.
#   stack_depth.sh TOP    (TOP: the repository)
set -euo pipefail
top=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$top/machine/real_dos/program_flags.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/stack_depth.XXXXXX")
trap 'rm -rf "$work"' EXIT
limit=7168
status=0

# Compiles SOURCE... into FOLDER, one call graph and one frame list each.
graphs() {
    local folder=$1
    shift
    mkdir -p "$folder"
    for source in "$@"; do
        echo "g++ ${program_cxxflags[*]} -I $top/machine/real_dos/include -I $top -fcallgraph-info=su -fstack-usage -c -o $folder/$(printf '%s' "$source" | tr '/' '_').o $source"
    done > "$folder/commands"
    xargs -P 4 -I{} -d '\n' sh -c '{}' < "$folder/commands"
}

# The fixtures.
fixtures=$work/fixtures
mkdir -p "$fixtures"
cat > "$fixtures/recursion.cpp" <<'CPP'
extern "C" void Use(volatile char*);
extern "C" void Fixture(int n) { volatile char bytes[8]; bytes[0] = static_cast<char>(n); if (n != 0) Fixture(n - 1); Use(bytes); }
CPP
cat > "$fixtures/unbounded.cpp" <<'CPP'
extern "C" void Use(char*);
extern "C" void Fixture(int n) { char bytes[n]; Use(bytes); }
CPP
cat > "$fixtures/pointer.cpp" <<'CPP'
extern "C" void (*Hook)();
extern "C" void Fixture() { Hook(); }
CPP
cat > "$fixtures/caller.cpp" <<'CPP'
extern "C" void Callee(volatile char*);
extern "C" void Fixture() { volatile char bytes[100]; Callee(bytes); }
CPP
cat > "$fixtures/callee.cpp" <<'CPP'
extern "C" void Callee(volatile char* from) { volatile char bytes[300]; bytes[0] = from[0]; from[1] = bytes[0]; }
CPP
program_cxxflags+=(-Wno-vla)
for fixture in recursion unbounded pointer; do
    graphs "$work/$fixture" "$fixtures/$fixture.cpp"
    if python3 "$here/stack_depth.py" Fixture "$work/$fixture"/*.ci > "$work/$fixture.out" 2>&1; then
        echo "stack_depth: the $fixture fixture was given a bound:" >&2
        cat "$work/$fixture.out" >&2
        status=1
    fi
done
graphs "$work/chain" "$fixtures/caller.cpp" "$fixtures/callee.cpp"
# The sum of the two frames as -fstack-usage gives them, each file on its own.
expected=$(awk -F'\t' '{ sum += $2 } END { print sum }' "$work/chain"/*.su)
got=$(python3 "$here/stack_depth.py" Fixture "$work/chain"/*.ci | awk '/bytes in all/ { print $1 }')
if [ "$got" != "$expected" ] || [ "$expected" -lt 400 ]; then
    echo "stack_depth: the chain across two files came to '$got' bytes, its frames to $expected" >&2
    status=1
fi

# The programs.
backend=("$top"/machine/portable/*.cpp "$top"/machine/real_dos/*.cpp)
check() {
    local program=$1
    shift
    graphs "$work/$program" "$@" "${backend[@]}"
    for root in DosRuntimeMain DivideError; do
        if ! python3 "$here/stack_depth.py" "$root" "$work/$program"/*.ci > "$work/$program.$root" 2>&1; then
            cat "$work/$program.$root" >&2
            status=1
            continue
        fi
        bytes=$(awk '/bytes in all/ { print $1 }' "$work/$program.$root")
        if [ "$bytes" -gt "$limit" ]; then
            echo "stack_depth: $program needs $bytes bytes of stack from $root, more than $limit:" >&2
            cat "$work/$program.$root" >&2
            status=1
        else
            echo "stack_depth: $program, $bytes bytes from $root"
        fi
    done
}
# ADVERT's picture is data that crunch makes at build time: no calls.
check ADVERT "$top"/advert/*.cpp
check INTRO "$top"/intro/*.cpp
check B-NOXP "$top"/bnoxp/*.cpp "$top"/bnoxp/archive_check/*.cpp
exit "$status"
