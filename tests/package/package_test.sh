#!/usr/bin/env bash
# The Debian package, from this build: its dependencies are runtime libraries
# alone; no path of it is one that another Debian package owns, both on this
# machine's dpkg database and installed with dpkg into a scratch root that
# holds Debian's manpages (intro(1), intro(6)) and crunch (/usr/bin/crunch);
# there advert and b-noxp work from the PATH with no repository around, the
# man pages render without a warning, and the copyright file gives the ROM
# fonts their licence; removed, it leaves no file of its own and every file of
# the others as it was. The README's install command names the file that
# ./run package writes, and apt-get accepts it.
# usage: package_test.sh BUILD_FOLDER README
set -euo pipefail
build=$1
readme=$2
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

# The package's own paths: its files and links, not the folders it shares.
dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -n 's|^\./|/|; /[^/]$/p' | sort >"$work/paths"
[ -s "$work/paths" ] || fail "the package holds no file"
while read -r path; do
    # (An installed norvik of its own is no clash.)
    owner=$(dpkg-query -S "$path" 2>/dev/null | grep -v '^norvik: ' || true)
    [ -z "$owner" ] || fail "$path belongs to another package here: $owner"
done <"$work/paths"

# Debian's packages that once clashed, as apt-get downloads them (kept in the
# build folder, taken once: two test runs at once share them under a lock).
others=(manpages crunch)
debs=$build/debian-debs
mkdir -p "$debs"
(
    flock 9
    for name in "${others[@]}"; do
        ls "$debs/${name}"_*.deb >/dev/null 2>&1 && continue
        (cd "$work" && apt-get download -q "$name" >"$work/download.log" 2>&1) ||
            { cat "$work/download.log" >&2; fail "cannot download Debian's $name (apt-get update, or ./run test, first)"; }
        mv "$work/${name}"_*.deb "$debs/"
    done
) 9>"$debs/.lock"

root=$work/root
mkdir -p "$root"/var/lib/dpkg/{info,updates,triggers}
touch "$root/var/lib/dpkg/status"
dpkg_root() { dpkg --root="$root" --force-not-root --log=/dev/null "$@" >"$work/dpkg.log" 2>&1 ||
    { cat "$work/dpkg.log" >&2; fail "dpkg $* failed"; }; }
# Their dependencies and this package's are this machine's: the root holds
# only the packages under test.
for name in "${others[@]}"; do
    dpkg_root --force-depends -i "$debs/${name}"_*.deb
done
[ -f "$root/usr/share/man/man1/intro.1.gz" ] && [ -f "$root/usr/bin/crunch" ] || fail "the other packages hold other files"
dpkg_root --force-depends -i "$deb"
dpkg --root="$root" --verify "${others[@]}" >"$work/verify" 2>&1 || true
[ ! -s "$work/verify" ] || fail "installing changed the others' files: $(cat "$work/verify")"

for command in advert intro b-noxp norvik-crunch; do
    [ -x "$root/usr/bin/$command" ] || fail "$command is not in usr/bin"
done
for page in man6/advert.6norvik man6/intro.6norvik man1/b-noxp.1 man1/norvik-crunch.1; do
    man=$root/usr/share/man/$page.gz
    [ -f "$man" ] || fail "no man page $page"
    warnings=$(zcat "$man" | groff -t -man -Tutf8 -ww -z 2>&1)
    [ -z "$warnings" ] || fail "man page $page: $warnings"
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

dpkg_root -r norvik
while read -r path; do
    [ ! -e "$root$path" ] && [ ! -L "$root$path" ] || fail "left behind after removal: $path"
done <"$work/paths"
[ ! -e "$root/usr/lib/norvik" ] && [ ! -e "$root/usr/share/doc/norvik" ] || fail "a folder of the package is left"
dpkg --root="$root" --verify "${others[@]}" >"$work/verify" 2>&1 || true
[ ! -s "$work/verify" ] || fail "removing took the others' files: $(cat "$work/verify")"
[ -f "$root/usr/share/man/man1/intro.1.gz" ] && [ -f "$root/usr/share/man/man6/intro.6.gz" ] &&
    [ -x "$root/usr/bin/crunch" ] || fail "removing took intro(1), intro(6) or crunch"

# The README installs the file ./run package writes, with apt-get, which
# takes it (here simulated: this machine stays as it is).
arch=$(dpkg-deb --field "$deb" Architecture)
version=$(dpkg-deb --field "$deb" Version)
install_line=$(grep -E '^sudo apt-get install \./build/norvik_' "$readme" || true)
[ "$install_line" = "sudo apt-get install ./build/norvik_${version}_${arch}.deb" ] ||
    fail "README's install command is \"$install_line\", the package is norvik_${version}_${arch}.deb"
mkdir "$work/build"
cp "$deb" "$work/build/norvik_${version}_${arch}.deb"
(cd "$work" && ${install_line#sudo } --simulate >"$work/apt.log" 2>&1) ||
    { cat "$work/apt.log" >&2; fail "apt-get refuses the README's install command"; }
grep -q "^Inst norvik " "$work/apt.log" || fail "apt-get would not install norvik: $(cat "$work/apt.log")"
echo "package_test: the package installs beside manpages and crunch, runs and removes cleanly"
