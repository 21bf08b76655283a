#!/usr/bin/env bash
# Builds one real-mode DOS executable from C++ and nasm sources.
#   link.sh com OUTPUT.COM [options] -- SOURCE...
#   link.sh exe OUTPUT.EXE [options] -- SOURCE...
# options: -I DIR (extra include folder), --wrap SYMBOL (ld's --wrap, for test
# builds that hook a routine). The machine backend (machine/portable/*.cpp and
# machine/real_dos/) is always linked in.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)

format=$1
output=$2
shift 2
includes=()
wraps=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
    case "$1" in
    -I) includes+=(-I "$2"); shift 2 ;;
    --wrap) wraps+=("--wrap=$2"); shift 2 ;;
    *) echo "link.sh: unknown option $1" >&2; exit 2 ;;
    esac
done
[ "${1:-}" = -- ] && shift
sources=("$@" "$top"/machine/portable/*.cpp "$here"/*.cpp "$here"/*.asm)

source "$here/program_flags.sh"
cxxflags=("${program_cxxflags[@]}" -I "$here/include" -I "$top" "${includes[@]}")

work=$(mktemp -d "${TMPDIR:-/tmp}/dosbuild.XXXXXX")
trap 'rm -rf "$work"' EXIT
objects=()
for source in "${sources[@]}"; do
    object="$work/$(printf '%s' "$source" | tr '/' '_').o"
    objects+=("$object")
    case "$source" in
    *.asm) echo "nasm -f elf32 -I $here/ -o $object $source" ;;
    *) echo "g++ ${cxxflags[*]} -c -o $object $source" ;;
    esac
done > "$work/commands"
xargs -P "$(nproc)" -I{} -d '\n' sh -c '{}' < "$work/commands"

case "$format" in
com) script="$here/com.ld" ;;
exe) script="$here/exe.ld" ;;
*) echo "link.sh: format must be com or exe" >&2; exit 2 ;;
esac
ld -m elf_i386 -T "$script" -nostdlib -z noexecstack --no-warn-rwx-segments --gc-sections \
   --no-check-sections "${wraps[@]}" -Map "$work/map" -o "$work/program.elf" "${objects[@]}"
if [ "$format" = com ]; then
    objcopy -O binary "$work/program.elf" "$output"
else
    objcopy -O binary "$work/program.elf" "$work/image"
    python3 "$here/mz_header.py" "$work/program.elf" "$work/image" "$output"
fi
cp "$work/map" "$output.map"
