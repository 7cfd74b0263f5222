#!/usr/bin/env bash
# The release build as a user gets it: `cmake --install` into a staging directory, then the
# Debian package built by CPack, installed with dpkg, played once from its installed place
# with no input, its manual page rendered, and removed again.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build/release

cmake --preset release >/dev/null
cmake --build --preset release

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

echo "--- cmake --install into a staging directory"
DESTDIR=$stage cmake --install "$build" >/dev/null
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
test -x "$stage$prefix/bin/brassvane"
test -f "$stage$prefix/share/man/man6/brassvane.6"
(cd "$stage" && find . -type f | sort)

echo "--- manual page"
groff -ww -z -man "$stage$prefix/share/man/man6/brassvane.6"
# man -l must render it without a single complaint on standard error.
LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$stage$prefix/share/man/man6/brassvane.6" >"$stage/man.txt" 2>"$stage/man.err"
test ! -s "$stage/man.err" || { cat "$stage/man.err"; exit 1; }
grep -q '^NAME' "$stage/man.txt"

echo "--- Debian package"
rm -f "$build"/brassvane_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/brassvane_*.deb)
ls -l "$deb"
dpkg-deb --field "$deb" Package Version Architecture Depends Section
dpkg-deb --contents "$deb"

sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
if dpkg-query -W -f='${Status}' brassvane 2>/dev/null | grep -q 'install ok installed'; then
  echo "removing the brassvane package left installed by an earlier run"
  $sudo dpkg -r brassvane >/dev/null
fi
trap '$sudo dpkg -r brassvane >/dev/null 2>&1 || true; rm -rf "$stage"' EXIT
$sudo dpkg -i "$deb"
dpkg -L brassvane | grep -qx /usr/bin/brassvane
dpkg -L brassvane | grep -qx /usr/share/man/man6/brassvane.6

status=0
timeout 20 /usr/bin/brassvane </dev/null >"$stage/play.txt" || status=$?
if [ "$status" -ne 0 ]; then
  echo "installed brassvane exited with status $status on empty input" >&2
  exit 1
fi
grep -q 'The game will exit now' "$stage/play.txt"
LC_ALL=C.UTF-8 MANWIDTH=80 man -l /usr/share/man/man6/brassvane.6 2>&1 >/dev/null | (! grep .)

$sudo dpkg -r brassvane
if dpkg-query -W -f='${Status}' brassvane 2>/dev/null | grep -q 'install ok installed'; then
  echo "brassvane is still installed after dpkg -r" >&2
  exit 1
fi
test ! -e /usr/bin/brassvane
trap 'rm -rf "$stage"' EXIT
echo "package installed, played and removed"
