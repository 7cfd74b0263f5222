#!/usr/bin/env bash
# Builds the Debian package from a release build: Debian's layout staged in BUILD/deb/root,
# then dpkg-deb. Run by the `deb` target: BUILD is its build folder, which holds the game and
# the control file CMake configured (deb/control.in); the package lands in BUILD.
#
# Every recorded time is the commit's (scripts/source-date-epoch.sh) and every owner root,
# so two builds of one commit give the same bytes.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
game=${2:-$build/brassvane}

for tool in dpkg-shlibdeps dpkg-deb strip gzip; do
  command -v "$tool" >/dev/null || { echo "missing $tool (dpkg-shlibdeps: package dpkg-dev)" >&2; exit 1; }
done
epoch=$(bash "$src/scripts/source-date-epoch.sh")
export SOURCE_DATE_EPOCH=$epoch
umask 022

work=$build/deb
root=$work/root
doc=$root/usr/share/doc/brassvane
rm -rf "$root" "$work/shlibs"
mkdir -p "$root/DEBIAN" "$root/usr/games" "$root/usr/share/man/man6" "$doc"

install -m 0755 "$game" "$root/usr/games/brassvane"
# As Debian's own packaging strips a program: symbols and the compiler's notes go.
strip --remove-section=.comment --remove-section=.note "$root/usr/games/brassvane"
gzip -9n <"$src/man/brassvane.6" >"$root/usr/share/man/man6/brassvane.6.gz"
gzip -9n <"$src/cmake/deb/changelog" >"$doc/changelog.gz"
install -m 0644 "$src/cmake/deb/copyright" "$doc/copyright"

# dpkg-shlibdeps reads the package's name from a debian/control, so it gets a minimal one.
mkdir -p "$work/shlibs/debian"
printf 'Source: brassvane\n\nPackage: brassvane\nArchitecture: any\n' >"$work/shlibs/debian/control"
depends=$(cd "$work/shlibs" && dpkg-shlibdeps -O "$root/usr/games/brassvane" |
  sed -n 's/^shlibs:Depends=//p')
[ -n "$depends" ] || { echo "dpkg-shlibdeps found no dependencies" >&2; exit 1; }
# Installed-Size as dpkg counts it: each file rounded up to a KiB, each folder one KiB.
size=$(find "$root" -path "$root/DEBIAN" -prune -o \( -type f -printf '%s\n' -o -type d -printf '1024\n' \) |
  awk '{ total += int(($1 + 1023) / 1024) } END { print total }')
sed -e "s/%ARCHITECTURE%/$(dpkg --print-architecture)/" -e "s/%INSTALLED_SIZE%/$size/" \
  -e "s/%DEPENDS%/$depends/" "$build/deb/control.in" >"$root/DEBIAN/control"
(cd "$root" && find usr -type f | LC_ALL=C sort | xargs md5sum) >"$root/DEBIAN/md5sums"
chmod 0644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"
find "$root" -exec touch --no-dereference --date="@$epoch" {} +

rm -f "$build"/brassvane_*.deb
dpkg-deb --root-owner-group -Zxz --build "$root" "$build" >/dev/null
ls "$build"/brassvane_*.deb
