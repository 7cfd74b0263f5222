#!/usr/bin/env bash
# The release as a user and a packager get it: `cmake --install` into a staging folder; the
# Debian package, which lintian must pass without an error or a warning, unpacked into a
# private root (the machine's own package database is never touched), its files checked, the
# game played from there with no input and its manual page rendered; then the package built
# again from two clones in different folders, which must give the same bytes.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/reproducible.sh
build=build/release

cmake --preset release >/dev/null
cmake --build --preset release

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The same list of files, or the step fails showing both.
same_files() {
  local what=$1 want=$2 got=$3
  if [ "$want" != "$got" ]; then
    echo "$what: unexpected files" >&2
    diff <(echo "$want") <(echo "$got") >&2 || true
    exit 1
  fi
}

# Renders a manual page as a reader would: not one complaint on standard error.
render_manual() {
  LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$1" >"$work/man.txt" 2>"$work/man.err"
  test ! -s "$work/man.err" || { cat "$work/man.err" >&2; exit 1; }
  grep -q '^NAME' "$work/man.txt"
  grep -q '^COPYRIGHT' "$work/man.txt"
  grep -q 'MIT' "$work/man.txt"
}

echo "--- cmake --install into a staging directory"
DESTDIR=$work/stage cmake --install "$build" >/dev/null
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
same_files "cmake --install" \
  "$(printf '.%s\n' "$prefix/bin/brassvane" "$prefix/share/doc/brassvane/LICENSE" \
    "$prefix/share/man/man6/brassvane.6")" \
  "$(cd "$work/stage" && find . -type f | LC_ALL=C sort)"
test -x "$work/stage$prefix/bin/brassvane"
cmp LICENSE "$work/stage$prefix/share/doc/brassvane/LICENSE"

echo "--- manual page"
groff -ww -z -man "$work/stage$prefix/share/man/man6/brassvane.6"
render_manual "$work/stage$prefix/share/man/man6/brassvane.6"

echo "--- Debian package"
cmake --build --preset release --target deb
deb=$(ls "$build"/brassvane_*.deb)
ls -l "$deb"
dpkg-deb --field "$deb" Package Version Architecture Maintainer Depends Section
dpkg-deb --contents "$deb"
files=$(printf '%s\n' ./usr/games/brassvane ./usr/share/doc/brassvane/changelog.gz \
  ./usr/share/doc/brassvane/copyright \
  ./usr/share/man/man6/brassvane.6.gz)
same_files "package" "$files" \
  "$(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { print $NF }' | LC_ALL=C sort)"
if dpkg-deb --contents "$deb" | awk '$2 != "root/root"' | grep .; then
  echo "files not owned by root in the package" >&2
  exit 1
fi
case $(dpkg-deb --field "$deb" Depends) in
  *libutf8proc2*) ;;
  *) echo "Depends does not name libutf8proc2" >&2; exit 1 ;;
esac
# The line editor is the game's own: no line-editing library is depended on or loaded.
case $(dpkg-deb --field "$deb" Depends) in
  *libedit*) echo "Depends names libedit" >&2; exit 1 ;;
esac
if grep -a -i -q -e libedit -e dlopen "$build/brassvane"; then
  echo "the binary names libedit or dlopen" >&2
  exit 1
fi

echo "--- lintian"
# Tags of the informational levels are shown; an error or a warning fails the step, and so
# does any hardening tag, whatever its level.
lintian --display-info --pedantic --fail-on error,warning "$deb" 2>&1 |
  { grep -v '^running with root privileges' || true; } | tee "$work/lintian.txt"
if grep -q 'hardening-' "$work/lintian.txt"; then
  echo "lintian finds the binary not hardened" >&2
  exit 1
fi
echo "lintian: no error, no warning and no hardening tag"

echo "--- hardening"
# What the tags stand for, read from the binary itself: a stack protector, relocations
# read-only and bound at start (BIND_NOW), and a position-independent executable.
game=$build/brassvane
nm -D "$game" | grep -q ' U __stack_chk_fail' || { echo "no stack protector" >&2; exit 1; }
readelf -d "$game" | grep -q 'BIND_NOW' || { echo "no BIND_NOW" >&2; exit 1; }
readelf -lW "$game" | grep -q 'GNU_RELRO' || { echo "no RELRO" >&2; exit 1; }
readelf -hW "$game" | grep -q 'DYN (Position-Independent Executable' || { echo "not PIE" >&2; exit 1; }
grep -q -- '-D_FORTIFY_SOURCE=2' "$build/compile_commands.json" || { echo "not fortified" >&2; exit 1; }
nm -D "$game" | grep -v '__stack_chk_fail' | grep -q ' U __.*_chk' ||
  { echo "no checked call linked" >&2; exit 1; }
echo "stack protector, RELRO with BIND_NOW, PIE, built with _FORTIFY_SOURCE=2 and checked calls linked"

echo "--- installed into a private root"
root=$work/root
dpkg-deb -x "$deb" "$root"
same_files "unpacked package" "$files" "$(cd "$root" && find . ! -type d | LC_ALL=C sort)"
for page in usr/share/man/man6/brassvane.6.gz usr/share/doc/brassvane/changelog.gz; do
  # gzip -n: no file name (flag byte 0) and no time (four zero bytes) in the header.
  header=$(head -c 8 "$root/$page" | od -An -tx1 | tr -d ' \n')
  [ "$header" = 1f8b080000000000 ] || { echo "$page: gzip header $header" >&2; exit 1; }
done
cmp <(gzip -dc "$root/usr/share/man/man6/brassvane.6.gz") man/brassvane.6
status=0
timeout 20 "$root/usr/games/brassvane" </dev/null >"$work/play.txt" || status=$?
if [ "$status" -ne 0 ]; then
  echo "the unpacked brassvane exited with status $status on empty input" >&2
  exit 1
fi
grep -q 'The game will exit now' "$work/play.txt"
render_manual "$root/usr/share/man/man6/brassvane.6.gz"
echo "package unpacked, played and its manual page rendered"

echo "--- reproducible: the package of two clones in different folders"
build_package() { cmake --preset release >/dev/null && cmake --build --preset release --target deb >/dev/null; }
list_contents() { for deb in "$@"; do dpkg-deb --contents "$deb"; done; }
build_twice_and_compare "$work" build_package list_contents 'build/release/brassvane_*.deb'
