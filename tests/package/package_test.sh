#!/usr/bin/env bash
# The Debian package, from this build: its dependencies are runtime libraries
# alone; installed into a scratch dpkg root, advert and b-noxp work from the
# PATH with no repository around; the man pages render without a warning;
# the copyright file gives the ROM fonts their licence;
# removed, it leaves no file behind.
# usage: package_test.sh BUILD_FOLDER
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "package_test: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/cpack" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$work"/cpack/norvik_*.deb)
[ -f "$deb" ] || fail "no package written"

depends=$(dpkg-deb --field "$deb" Depends)
for library in libsdl2 libpng libgif; do
    [[ $depends == *"$library"* ]] || fail "Depends lacks $library: $depends"
done
[[ $depends != *-dev* ]] || fail "Depends names a -dev package: $depends"
[ "$(dpkg-deb --field "$deb" Recommends)" = arj ] || fail "arj is not recommended"

root=$work/root
mkdir -p "$root"/var/lib/dpkg/{info,updates,triggers}
touch "$root/var/lib/dpkg/status"
# The scratch root holds no other package: the dependencies are this machine's.
dpkg --root="$root" --force-depends --force-not-root -i "$deb" >"$work/dpkg.log" 2>&1 ||
    { cat "$work/dpkg.log" >&2; fail "dpkg -i failed"; }
for command in advert intro b-noxp crunch; do
    [ -x "$root/usr/bin/$command" ] || fail "$command is not in usr/bin"
    man=$root/usr/share/man/man1/$command.1.gz
    [ -f "$man" ] || fail "no man page for $command"
    warnings=$(zcat "$man" | groff -man -Tutf8 -ww -z 2>&1)
    [ -z "$warnings" ] || fail "man page of $command: $warnings"
done
[ -x "$root/usr/lib/norvik/command" ] && [ -x "$root/usr/lib/norvik/pkzip" ] || fail "command or pkzip missing"
grep -q "CC-BY-SA-4.0" "$root/usr/share/doc/norvik/copyright" 2>/dev/null || fail "no copyright file naming the fonts' licence"

# A user's session: the package's bin on the PATH, COMSPEC unset, a folder of
# their own, nothing of the repository or the build reachable.
user_env=(env -i HOME="$work" PATH="$root/usr/bin:/usr/bin:/bin" PC_DISPLAY=none)
mkdir "$work/out"
(cd "$work" && "${user_env[@]}" PC_KEYS=100:Space,300:Space PC_SNAPSHOTS=exit PC_OUT="$work/out" advert >/dev/null) ||
    fail "advert failed"
[ -s "$work/out/frame-exit.png" ] || fail "advert wrote no exit snapshot"

papers=$work/papers
mkdir "$papers"
echo "the report" >"$papers/REPORT.TXT"
head -c 20000 /dev/urandom >"$papers/DATA.BIN"
cp "$papers/DATA.BIN" "$work/DATA.BIN.copy"
(cd "$papers" && "${user_env[@]}" b-noxp -d >"$work/b-noxp.out") || fail "b-noxp failed"
grep -q "Total files:2" "$work/b-noxp.out" || fail "no count line: $(cat "$work/b-noxp.out")"
for name in REPORT DATA; do
    [ -f "$papers/$name.ZIP" ] || fail "no $name.ZIP"
    unzip -tq "$papers/$name.ZIP" >/dev/null || fail "$name.ZIP does not test"
done
[ ! -e "$papers/REPORT.TXT" ] && [ ! -e "$papers/DATA.BIN" ] || fail "b-noxp -d kept a source"
unzip -p "$papers/DATA.ZIP" DATA.BIN | cmp - "$work/DATA.BIN.copy" || fail "DATA.ZIP gives back other bytes"

dpkg --root="$root" --force-not-root -r norvik >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg -r failed"; }
left=$(find "$root/usr" -mindepth 1 2>/dev/null || true)
[ -z "$left" ] || fail "left behind after removal: $left"
echo "package_test: the package installs, runs and removes cleanly"
