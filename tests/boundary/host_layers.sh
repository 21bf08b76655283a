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
    [capture]="pc pc/render"
    [terminal]="pc pc/render pc/keys pc/time"
    [window]="pc pc/render pc/keys pc/time"
    [web]="pc pc/render pc/keys pc/time"
    [runtime]="pc pc/render pc/keys pc/time dos_services capture terminal window"
)

# The displays, the snapshots and the page read a frame's dots and text
# screen alone: no header they include, directly or through others, is one
# of the VGA's devices. The page's main() makes the machine, as runtime/ does.
vga_blind=" terminal capture web window "
machine_makers=" ./web/web_main.cpp "

includes_of() {  # FILE -> the machine/host headers it includes, relative to machine/host
    sed -nE 's|^[[:space:]]*#[[:space:]]*include[[:space:]]*"machine/host/([a-z0-9_/]+\.h)".*|\1|p' "$1"
}

declare -A vga_path=()  # header -> the include chain from it to a VGA header, "" for none
path_to_vga() {  # HEADER -> sets vga_path[HEADER]
    local header=$1 used
    [ -n "${vga_path[$header]+set}" ] && return
    vga_path[$header]=""  # also ends a cycle
    case $header in pc/vga/*) vga_path[$header]=$header; return ;; esac
    [ -f "$header" ] || return
    for used in $(includes_of "$header"); do
        path_to_vga "$used"
        if [ -n "${vga_path[$used]}" ]; then
            vga_path[$header]="$header -> ${vga_path[$used]}"
            return
        fi
    done
}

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
    case $vga_blind in *" $folder "*) ;; *) continue ;; esac
    case $machine_makers in *" $file "*) continue ;; esac
    for used in $(includes_of "$file"); do
        path_to_vga "$used"
        if [ -n "${vga_path[$used]}" ]; then
            echo "host_layers: $file sees a VGA device through ${vga_path[$used]}" >&2
            status=1
        fi
    done
done < <(find . -name '*.h' -print0 -o -name '*.cpp' -print0)
exit $status
