#!/usr/bin/env bash
# The tracked C++ sources of the folders below meet .clang-format: clang-format
# --dry-run --Werror finds no line to change. Skipped (77) where clang-format
# or git is missing.
#   formatted_sources.sh TOP    (TOP: the repository)
set -euo pipefail
top=$(cd "$1" && pwd)

# The folders held to the layout, and the parts of them not yet.
folders=(machine advert intro bnoxp tools dosenv bench tests)
excluded=()

command -v clang-format > /dev/null || { echo "formatted_sources: no clang-format, skipped"; exit 77; }
cd "$top"
git rev-parse --is-inside-work-tree > /dev/null 2>&1 || { echo "formatted_sources: not a git checkout, skipped"; exit 77; }

files=()
while IFS= read -r -d '' file; do
    for prefix in "${excluded[@]}"; do
        [[ "$file" == "$prefix"* ]] && continue 2
    done
    [ -f "$file" ] && files+=("$file")
done < <(git ls-files -z -- "${folders[@]/%//*.cpp}" "${folders[@]/%//*.h}")

if [ "${#files[@]}" -eq 0 ]; then
    echo "formatted_sources: no sources found under ${folders[*]}" >&2
    exit 1
fi
if ! clang-format --dry-run --Werror "${files[@]}"; then
    echo "formatted_sources: the lines above differ from .clang-format (fix: clang-format -i FILE)" >&2
    exit 1
fi
echo "formatted_sources: ${#files[@]} files meet .clang-format ($(clang-format --version))"
