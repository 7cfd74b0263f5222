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
stage=$(dirname "$zip")/zip-stage
rm -rf "$stage" "$zip"
mkdir -p "$stage"
install -m 0644 "$exe" "$stage/brassvane.exe"
install -m 0644 "$src/LICENSE" "$stage/LICENSE"
install -m 0644 "$utf8proc_licence" "$stage/utf8proc-LICENSE.md"
install -m 0644 "$readme" "$stage/README.txt"
touch --date="@$epoch" "$stage"/*
# A zip records local time: the same zone everywhere gives the same bytes.
(cd "$stage" && TZ=UTC cmake -E tar cf "$zip" --format=zip --mtime="@$epoch" \
  brassvane.exe LICENSE utf8proc-LICENSE.md README.txt)
rm -rf "$stage"
echo "$zip"
