#!/usr/bin/env bash
# The Windows console build: utf8proc cross-built from Debian's source package, then the
# static brassvane.exe with mingw-w64 and its zip, a headless run of it under wine with no
# input, its version information and icon read back, the end-to-end tests on pipes, games
# typed at in wine's console under tmux and keys put in that console compared with the Linux
# build's bytes, and the executable and zip built again from two clones in different
# folders, which must give the same bytes.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/reproducible.sh

bash scripts/build-utf8proc-mingw.sh
cmake --preset mingw >/dev/null
cmake --build --preset mingw
cmake --build --preset mingw --target zip
exe=build/mingw/brassvane.exe
zip=$(ls build/mingw/brassvane-*-windows-x86_64.zip)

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

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unzip -Z1 "$zip" >"$work/members"
if [ "$(cat "$work/members")" != "$(printf '%s\n' brassvane.exe LICENSE utf8proc-LICENSE.md README.txt)" ]; then
  echo "$zip holds:" "$(paste -sd " " "$work/members")" >&2
  exit 1
fi
unzip -p "$zip" brassvane.exe | cmp - "$exe"
unzip -p "$zip" LICENSE | cmp - LICENSE
grep -q MIT <(unzip -p "$zip" utf8proc-LICENSE.md)
echo "$zip: $(stat -c %s "$zip") bytes:" "$(paste -sd " " "$work/members")"

wine64=/usr/lib/wine/wine64
[ -x "$wine64" ] || { echo "missing $wine64 (package wine64)" >&2; exit 1; }
# Every start of wine, here and in the tests this step runs, goes through this wrapper.
# Debian's wine64 has no preloader to reserve its fixed addresses before the program's own
# mappings land, and about one start in 10,000 the kernel puts the heap on the page of shared
# user data wine must map, and wine exits with status 1 having written nothing. Laid out
# without randomisation the heap stays clear of it (setarch -R, which the processes wine
# starts inherit), and err+virtual has such a failure name itself on standard error.
wine=$work/wine
printf '#!/bin/bash\nexec setarch %q -R %q "$@"\n' "$(uname -m)" "$wine64" >"$wine"
chmod +x "$wine"
# Wine keeps its prefix in the build folder, where the next run finds it made (its first
# start in a fresh prefix takes a while), and anything it would put in the home folder in the
# temporary folder; it adds no menu entries.
prefix=$PWD/build/mingw-wine
mkdir -p "$prefix" "$work/home"
export WINEPREFIX=$prefix WINEDEBUG=-all,err+virtual DISPLAY= \
  WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share \
  XDG_CACHE_HOME=$work/home/.cache
# Fontconfig writes its cache to the first folder it may write to, which for root is the
# machine's own; wine's fonts get a folder next to the prefix first.
mkdir -p "$prefix-fontconfig"
cat >"$work/fonts.conf" <<FONTS
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig><cachedir>$prefix-fontconfig</cachedir><include ignore_missing="yes">/etc/fonts/fonts.conf</include></fontconfig>
FONTS
export FONTCONFIG_FILE=$work/fonts.conf
trap '/usr/lib/wine/wineserver -k >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
status=0
timeout 120 "$wine" "$exe" </dev/null >"$work/out.txt" 2>"$work/err.txt" || status=$?
if [ "$status" -ne 0 ]; then
  echo "brassvane.exe exited with status $status under wine" >&2
  cat "$work/err.txt" >&2
  exit 1
fi
grep -q 'The game will exit now' "$work/out.txt"
# Not a console, so plain text unless forced; forcing must bring the colour sequences back.
sgr=$'\033\\[[0-9;]*m'
if grep -q "$sgr" "$work/out.txt"; then
  echo "colour sequences in output that is not a console" >&2
  exit 1
fi
CLICOLOR_FORCE=1 timeout 60 "$wine" "$exe" </dev/null >"$work/forced.txt"
grep -q "$sgr" "$work/forced.txt" || { echo "CLICOLOR_FORCE=1 gave no colour" >&2; exit 1; }
echo "brassvane.exe ran to the game-over screen under wine, exit status 0"

echo "--- what the file shows of itself, read back as Windows reads it"
# The version is the project's, the icon the one scripts/make-icon.py draws from the page's
# favicon (and the committed icon what it draws today).
PYTHONDONTWRITEBYTECODE=1 python3 scripts/make-icon.py "$work/brassvane.ico"
cmp "$work/brassvane.ico" cmake/windows/brassvane.ico ||
  { echo "cmake/windows/brassvane.ico is not what scripts/make-icon.py draws" >&2; exit 1; }
resources=build/mingw/exe_resources.exe
x86_64-w64-mingw32-g++ -std=c++20 -O2 -static -municode -Wall -Wextra -Wpedantic -Werror \
  tests/e2e/exe_resources.cpp -lversion -o "$resources"
timeout 120 "$wine" "$resources" "$exe" | tr -d '\r' >"$work/resources.txt"
cat "$work/resources.txt"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/mingw/CMakeCache.txt)
cat >"$work/resources-wanted.txt" <<WANTED
ProductName: Brassvane
ProductVersion: $version
FileVersion: $version ($version.0)
LegalCopyright: $(grep -m1 '^Copyright ' LICENSE). MIT License, see LICENSE.
OriginalFilename: brassvane.exe
Icon: 16x16 32x32 48x48
WANTED
diff "$work/resources-wanted.txt" "$work/resources.txt" >&2 ||
  { echo "brassvane.exe does not show the version information and icon wanted" >&2; exit 1; }

echo "--- the end-to-end tests on pipes, played by brassvane.exe under wine"
# The Linux build's own checks of whole games, line ends, bytes that are not UTF-8, input that
# ends at every prompt and a huge name; they run whatever program they are given.
# Quoted for the shell that runs the wrapper: a clone's folder may hold spaces or `$(...)`.
printf '#!/bin/bash\nexec %q %q "$@"\n' "$wine" "$PWD/$exe" >"$work/brassvane"
chmod +x "$work/brassvane"
# Every test of the script; the peak memory test, which under wine would measure wine,
# skips itself.
BRASSVANE_UNDER_WINE=1 PYTHONDONTWRITEBYTECODE=1 timeout 600 python3 tests/e2e/test_pipes.py \
  "$work/brassvane"

echo "--- typed at in wine's console, in tmux: every character kept, the console put back"
# A helper that runs the game in the console and reports the console's state around it; it
# also presses keys the terminal cannot send, and the game's bytes are then compared with
# those of the Linux build (the release preset's, which 70-package has built already when
# the whole suite runs) given the same lines.
around=build/mingw/console_around.exe
x86_64-w64-mingw32-g++ -std=c++20 -O2 -static -Wall -Wextra -Wpedantic -Werror \
  tests/e2e/console_around.cpp -o "$around"
cmake --preset release >/dev/null
cmake --build --preset release >/dev/null
PYTHONDONTWRITEBYTECODE=1 timeout 900 python3 tests/e2e/test_windows_console.py "$wine" "$around" \
  "$exe" build/release/brassvane

echo "--- reproducible: the executable and the zip of two clones in different folders"
# Both clones link the utf8proc built above, rather than fetching its source twice more.
deps=$PWD/build/mingw-deps
build_windows() {
  cmake --preset mingw -DBRASSVANE_MINGW_DEPS="$deps" >/dev/null &&
    cmake --build --preset mingw --target zip >/dev/null
}
build_twice_and_compare "$work" build_windows true build/mingw/brassvane.exe "build/mingw/${zip##*/}"
