#!/bin/bash
# A power cut after "b-noxp -d" over 20 files, with ZIP and with ARJ: the run
# goes on an ext4 image on a loop device, and a few seconds after it the
# image is copied, which is what the disk holds when the power goes (what
# the page cache holds is lost). The copy is repaired by e2fsck, as after a
# cut, and mounted: every file's delete must have reached the disk, and its
# archive must give it back byte for byte. arj writes nothing out
# itself, so for ARJ only B-NOXP's commit before each delete keeps the files
# (with b-noxp's flushes skipped, every ARJ file is lost here).
# Needs root and a free loop device; skipped (77) without them.
#   bnoxp_power_cut_test.sh BIN_FOLDER   (b-noxp, command and pkzip)
set -u
bin=$(realpath "$1")
if [ "$(id -u)" != 0 ] || ! losetup -f >/dev/null 2>&1 || ! command -v mkfs.ext4 >/dev/null; then
    echo "bnoxp_power_cut_test: skipped, needs root and a free loop device"
    exit 77
fi
work=$(mktemp -d)
cleanup() {
    for mounted in "$work/live" "$work/after"; do
        mountpoint -q "$mounted" && umount "$mounted"
    done
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "bnoxp_power_cut_test: $*" >&2
    exit 1
}
# The ext4 journal commits every second: the deletes are on the disk by the cut.
Commit=1
SecondsToTheCut=3

mkdir "$work/sources"
for i in $(seq -w 1 20); do
    head -c $((4096 + 10#$i * 700)) /dev/urandom >"$work/sources/F$i.DAT"
done

for archiver in zip arj; do
    extension=ZIP switch=""
    [ $archiver = arj ] && extension=ARJ switch=-arj
    image=$work/$archiver.img cut=$work/$archiver-cut.img
    mkdir -p "$work/live" "$work/after"
    truncate -s 64M "$image" && mkfs.ext4 -q -F "$image" || fail "no ext4 image"
    mount -o loop,commit=$Commit "$image" "$work/live" || fail "cannot mount the image"
    mkdir "$work/live/run"
    cp "$work"/sources/* "$work/live/run/"
    sync # the sources are on the disk before the run
    (cd "$work/live/run" && PC_DISPLAY=none COMSPEC="$bin/command" PATH="$bin:$PATH" "$bin/b-noxp" -d $switch \
        >"$work/$archiver.log" 2>&1) || fail "$archiver: b-noxp failed: $(cat "$work/$archiver.log")"
    [ -z "$(ls "$work/live/run" | grep DAT)" ] || fail "$archiver: b-noxp kept files: $(cat "$work/$archiver.log")"
    sleep $SecondsToTheCut
    cp --sparse=always "$image" "$cut"
    umount "$work/live"
    e2fsck -fy "$cut" >"$work/$archiver-fsck.log" 2>&1
    [ $? -le 1 ] || fail "$archiver: e2fsck cannot repair the disk: $(cat "$work/$archiver-fsck.log")"
    mount -o loop,ro "$cut" "$work/after" || fail "$archiver: cannot mount the disk after the cut"
    lost=""
    for source in "$work"/sources/*; do
        name=$(basename "$source")
        [ ! -e "$work/after/run/$name" ] || fail "$archiver: $name is back: its delete had not reached the disk"
        unpacked=$work/unpacked-$archiver
        mkdir -p "$unpacked"
        if [ $archiver = zip ]; then
            unzip -qo "$work/after/run/${name%.DAT}.ZIP" "$name" -d "$unpacked" >/dev/null 2>&1
        else
            arj e -y "$work/after/run/${name%.DAT}.ARJ" "$unpacked/" "$name" >/dev/null 2>&1
        fi
        cmp -s "$unpacked/$name" "$source" || lost="$lost $name"
    done
    umount "$work/after"
    [ -z "$lost" ] || fail "$archiver: lost in the power cut:$lost"
done
echo "bnoxp_power_cut_test: after a power cut every file's archive gives it back, ZIP and ARJ"
