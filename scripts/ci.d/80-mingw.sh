#!/usr/bin/env bash
# The Windows console build: utf8proc cross-built from Debian's source package, then the
# static brassvane.exe with mingw-w64, and a headless run of it under wine with no input.
set -euo pipefail
cd "$(dirname "$0")/../.."

bash scripts/build-utf8proc-mingw.sh
cmake --preset mingw >/dev/null
cmake --build --preset mingw
exe=build/mingw/brassvane.exe

info=$(file -b "$exe")
echo "$exe: $info ($(stat -c %s "$exe") bytes)"
case $info in
  "PE32+ executable (console) x86-64"*) ;;
  *) echo "not a 64-bit Windows console executable" >&2; exit 1 ;;
esac
# Static: only the system's own DLLs may be imported.
dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | sort -u)
echo "imports:" $dlls
for dll in $dlls; do
  case ${dll,,} in
    kernel32.dll | msvcrt.dll | user32.dll | advapi32.dll) ;;
    *) echo "$exe depends on $dll" >&2; exit 1 ;;
  esac
done

wine=/usr/lib/wine/wine64
[ -x "$wine" ] || { echo "missing $wine (package wine64)" >&2; exit 1; }
prefix=$(mktemp -d)
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY=
trap '/usr/lib/wine/wineserver -k >/dev/null 2>&1 || true; rm -rf "$prefix"' EXIT
status=0
timeout 120 "$wine" "$exe" </dev/null >"$prefix/out.txt" 2>"$prefix/err.txt" || status=$?
if [ "$status" -ne 0 ]; then
  echo "brassvane.exe exited with status $status under wine" >&2
  cat "$prefix/err.txt" >&2
  exit 1
fi
grep -q 'The game will exit now' "$prefix/out.txt"
# Not a console, so plain text unless forced; forcing must bring the colour sequences back.
sgr=$'\033\\[[0-9;]*m'
if grep -q "$sgr" "$prefix/out.txt"; then
  echo "colour sequences in output that is not a console" >&2
  exit 1
fi
CLICOLOR_FORCE=1 timeout 60 "$wine" "$exe" </dev/null >"$prefix/forced.txt" 2>/dev/null
grep -q "$sgr" "$prefix/forced.txt" || { echo "CLICOLOR_FORCE=1 gave no colour" >&2; exit 1; }
echo "brassvane.exe ran to the game-over screen under wine, exit status 0"
