#!/usr/bin/env bash
# Packs the Windows build: EXE, the game's LICENSE, utf8proc's licence (the executable links
# it statically) and README into ZIP. Run by the mingw build's `zip` target. Every member
# carries the commit's time (scripts/source-date-epoch.sh) and a fixed mode, so two builds of
# one commit give the same bytes.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
exe=$1 utf8proc_licence=$2 readme=$3 zip=$4

[ -f "$utf8proc_licence" ] || {
  echo "missing utf8proc's licence $utf8proc_licence (run scripts/build-utf8proc-mingw.sh)" >&2
  exit 1
}
epoch=$(bash "$src/scripts/source-date-epoch.sh")
rm -f "$zip"
# Python's zipfile writes exactly what it is given: the names in this order, one time, one
# mode, no owner, no local time zone.
python3 - "$zip" "$epoch" "$exe" brassvane.exe "$src/LICENSE" LICENSE \
  "$utf8proc_licence" utf8proc-LICENSE.md "$readme" README.txt <<'PY'
import sys, time, zipfile

zip_path, epoch, members = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
stamp = time.gmtime(max(epoch, 315532800))[:6]  # a zip cannot hold a time before 1980
with zipfile.ZipFile(zip_path, "w") as archive:
    for path, name in zip(members[::2], members[1::2]):
        info = zipfile.ZipInfo(name, date_time=stamp)
        info.compress_type = zipfile.ZIP_DEFLATED
        info.external_attr = 0o100644 << 16
        with open(path, "rb") as f:
            archive.writestr(info, f.read(), compresslevel=9)
PY
echo "$zip"
