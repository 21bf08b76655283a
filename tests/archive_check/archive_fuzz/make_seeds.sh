#!/bin/sh
# Remakes the fuzzer's seed archives of REPORT.TXT in corpus/, one for each
# way the real archivers write it: ./make_seeds.sh PKZIP (our pkzip's path).
# The other files there (the fuzzer's finds, edges made by hand) stay as they are.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
pkzip=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here/REPORT.TXT" "$work/"
printf 'another file\r\n' >"$work/OTHER.TXT"
cd "$work"
seed() { mv "$1" "$here/corpus/$2"; }

zip -q -X -0 a.zip REPORT.TXT && seed a.zip holds-zip-stored.zip
zip -q -1 a.zip REPORT.TXT && seed a.zip holds-zip-fastest.zip
zip -q -X -9 a.zip REPORT.TXT && seed a.zip holds-zip-best.zip
zip -q -9 a.zip OTHER.TXT REPORT.TXT && zip -q -z a.zip <OTHER.TXT && seed a.zip holds-zip-second-entry-comment.zip
"$pkzip" a.zip REPORT.TXT >/dev/null && seed a.zip holds-pkzip.zip
# Deflate's stored blocks, and sizes in a data descriptor after the data.
python3 - <<'PY'
import io, zipfile
data = open("REPORT.TXT", "rb").read()
with zipfile.ZipFile("a.zip", "w", zipfile.ZIP_DEFLATED, compresslevel=0) as z:
    z.writestr("REPORT.TXT", data)
class Unseekable(io.RawIOBase):
    def __init__(self, f): self.f = f
    def writable(self): return True
    def write(self, b): return self.f.write(b)
with open("b.zip", "wb") as f, zipfile.ZipFile(Unseekable(f), "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("REPORT.TXT", data)
PY
seed a.zip holds-deflate-stored-blocks.zip
seed b.zip holds-data-descriptor.zip
for method in 0 1 2 3 4; do
    arj a -y -m$method a.arj REPORT.TXT >/dev/null && seed a.arj holds-arj-method$method.arj
done
arj a -y -m1 a.arj OTHER.TXT REPORT.TXT >/dev/null && seed a.arj holds-arj-second-entry.arj
