#!/usr/bin/env bash
# The emulated PC's layers: each folder of machine/host/ includes only the
# folders below it in this table (a folder may always include itself). The
# table is the map of HACKING.md; it has no cycle, so neither has the code.
set -euo pipefail
top=$1
cd "$top/machine/host"

declare -A may_use=(
    [pc/time]=""
    [pc/keys]=""
    [pc/vga]="pc/time"
    [pc/memory]="pc/vga pc/time"
    [pc/bios]="pc/memory pc/vga pc/keys pc/time"
    [pc/render]="pc/vga pc/keys pc/time"
    [pc]="pc/time pc/keys pc/vga pc/memory pc/bios pc/render"
    [pc/interface]="pc pc/time pc/keys pc/vga pc/memory pc/bios pc/render"
    [dos_services]="pc pc/interface pc/render pc/keys pc/time"
    [capture]="pc pc/render pc/vga"
    [terminal]="pc pc/render pc/keys pc/time pc/vga"
    [window]="pc pc/render pc/keys pc/time"
    [web]="pc pc/render pc/keys pc/time"
    [runtime]="pc pc/render pc/keys pc/time dos_services capture terminal window"
)

status=0
while IFS= read -r -d '' file; do
    folder=$(dirname "$file")
    folder=${folder#./}
    if [ -z "${may_use[$folder]+set}" ]; then
        echo "host_layers: $folder is in no row of the table" >&2
        status=1
        continue
    fi
    while IFS= read -r used; do
        [ "$used" = "$folder" ] && continue
        case " ${may_use[$folder]} " in *" $used "*) continue ;; esac
        echo "host_layers: $file includes machine/host/$used/, which $folder may not use" >&2
        status=1
    done < <(sed -nE 's|^[[:space:]]*#[[:space:]]*include[[:space:]]*"machine/host/([a-z0-9_/]+)/[a-z0-9_]+\.h".*|\1|p' "$file")
done < <(find . -name '*.h' -print0 -o -name '*.cpp' -print0)
exit $status
