#!/usr/bin/env bash
# Program code builds freestanding for real-mode DOS and sees only what it may
# include. Each source and header of advert/, intro/, bnoxp/ and
# machine/portable/ is compiled with g++ alone, with the real DOS build's
# flags, against an include tree that holds machine/*.h, machine/portable/ and
# the programs' own folders but not machine/host/; no include line may name a
# host/ folder; and no object may call for 64-bit division, the heap or the
# C library.
#   program_sources.sh TOP    (TOP: the repository)
set -euo pipefail
top=$(cd "$1" && pwd)
source "$top/machine/real_dos/program_flags.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/program_sources.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The tree programs see.
mkdir -p "$work/tree/machine"
ln -s "$top"/machine/*.h "$work/tree/machine/"
ln -s "$top/machine/portable" "$work/tree/machine/portable"
for folder in advert intro bnoxp; do
    ln -s "$top/$folder" "$work/tree/$folder"
done
# -mgeneral-regs-only: any floating point is an error rather than x87 code.
flags=("${program_cxxflags[@]}" -mgeneral-regs-only -I "$top/machine/real_dos/include" -I "$work/tree")

cd "$work/tree"
files=(advert/*.cpp advert/*.h intro/*.cpp intro/*.h bnoxp/*.cpp bnoxp/*.h bnoxp/archive_check/*.cpp bnoxp/archive_check/*.h machine/portable/*.cpp machine/portable/*.h machine/*.h)
status=0

if grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"][^>"]*host/' "${files[@]}"; then
    echo "program_sources: the lines above include host code" >&2
    status=1
fi

for file in "${files[@]}"; do
    object="$work/$(printf '%s' "$file" | tr '/' '_').o"
    case "$file" in
    *.cpp) echo "g++ ${flags[*]} -c -o $object $file" ;;
    *.h) echo "g++ ${flags[*]} -x c++ -c -o $object -include $file /dev/null" ;;
    esac
done > "$work/commands"
if ! xargs -P 4 -I{} -d '\n' sh -c '{} || echo "program_sources: failed: {}" >&2' < "$work/commands" 2> "$work/errors"; then
    status=1
fi
if [ -s "$work/errors" ]; then
    cat "$work/errors" >&2
    status=1
fi

# What the objects still need from outside may be the machine backend's
# routines, memset and its kin, and __cxa_atexit and __dso_handle, which the
# DOS build provides; not the compiler's runtime (64-bit division, and the
# soft floating point that -mgeneral-regs-only turns doubles into), nor the
# heap or the C library.
forbidden='^((__.*)|_Zn[wa].*|_Zd[la].*|malloc|calloc|realloc|free|_Unwind_.*)$'
allowed='^(__cxa_atexit|__dso_handle)$'
for object in "$work"/*.o; do
    if nm -u "$object" | awk '{print $NF}' | grep -Ev "$allowed" | grep -E "$forbidden"; then
        echo "program_sources: $(basename "$object" .o) calls for the above" >&2
        status=1
    fi
done
[ "$status" -eq 0 ] && echo "program_sources: ${#files[@]} files build freestanding"
exit "$status"
