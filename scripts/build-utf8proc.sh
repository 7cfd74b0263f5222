#!/usr/bin/env bash
# Builds utf8proc for a target that Debian ships no build of: "mingw" (64-bit Windows, for
# cmake/mingw-w64-x86_64.cmake) or "wasm" (the browser, for cmake/emscripten-web.cmake).
# It lands in build/TARGET-deps (include/, lib/ and its licence in share/doc/utf8proc/, which
# the Windows zip ships). The source comes from Debian's own source package, fetched from the
# archive this machine already installs its libutf8proc-dev from. Nothing of it is committed;
# a second run reuses what the first one built.
#
# The deb-src entry lives in a private apt tree under build/, so the machine's own apt
# configuration and package lists stay exactly as they were.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

target=${1:-}
case $target in
  mingw)
    cc=(x86_64-w64-mingw32-gcc) ar=(x86_64-w64-mingw32-ar) package=g++-mingw-w64-x86-64 ;;
  wasm)
    # Debian's emcc finds its JavaScript tools only through Debian's own module folder.
    export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
    cc=(emcc) ar=(emar) package=emscripten ;;
  *) echo "usage: $0 mingw|wasm" >&2; exit 2 ;;
esac
prefix=$root/build/$target-deps
work=$root/build/$target-deps-src

licence=$prefix/share/doc/utf8proc/LICENSE.md
if [ -f "$prefix/lib/libutf8proc.a" ] && [ -f "$prefix/include/utf8proc.h" ] && [ -f "$licence" ]; then
  echo "utf8proc for $target already in $prefix"
  exit 0
fi
command -v "${cc[0]}" >/dev/null || { echo "missing ${cc[0]} (package $package)" >&2; exit 1; }
command -v dpkg-source >/dev/null || { echo "missing dpkg-source (package dpkg-dev)" >&2; exit 1; }

# The archive, suite and component that serve the installed binary package, e.g.
# "500 URI bookworm/main amd64 Packages".
archive_of_utf8proc() {
  apt-cache policy libutf8proc-dev |
    awk '$NF == "Packages" && $2 ~ /:\/\// { print $2, $3; exit }'
}
uri="" dist=""
read -r uri dist < <(archive_of_utf8proc) || true
if [ -z "$uri" ]; then
  # The machine's package lists are setup's to read again, not this script's.
  echo "no archive serves libutf8proc-dev here: run scripts/setup.sh test (or apt-get update)" >&2
  exit 1
fi
suite=${dist%%/*}
component=${dist#*/}
[ "$component" = "$dist" ] && component=main

# Keep the key that the machine's entry for this archive names, if any.
signed_by=$(
  {
    for f in /etc/apt/sources.list.d/*.sources; do [ -f "$f" ] && cat "$f" && echo; done
  } | awk -v uri="$uri" 'BEGIN { RS = ""; FS = "\n" }
      {
        hit = 0; key = ""
        for (i = 1; i <= NF; i++) {
          if ($i ~ /^URIs:/ && index($i " ", " " uri " ") > 0) hit = 1
          if ($i ~ /^Signed-By:/) { key = $i; sub(/^Signed-By:[ \t]*/, "", key) }
        }
        if (hit && key != "" && key !~ /^-----BEGIN/) { print key; exit }
      }'
)

# Run as root, apt hands its downloads to the unprivileged _apt user. So the private tree,
# and the folder the source package lands in, live in a temporary folder that user can reach
# (a clone may lie under a home folder it cannot enter), and the folders it writes into are
# its own.
apt_dir=$(mktemp -d)
trap 'rm -rf "$apt_dir"' EXIT
chmod 755 "$apt_dir"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d" \
  "$apt_dir/src"
if [ "$(id -u)" -eq 0 ] && id _apt >/dev/null 2>&1; then
  chown _apt "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/src"
fi
{
  echo "Types: deb-src"
  echo "URIs: $uri"
  echo "Suites: $suite"
  echo "Components: $component"
  [ -n "$signed_by" ] && echo "Signed-By: $signed_by"
} >"$apt_dir/sources.list.d/utf8proc-src.sources"
apt_opts=(
  -o "Dir::Etc::SourceList=/dev/null"
  -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  -o "Debug::NoLocking=1"
)
echo "Fetching utf8proc's source package ($suite/$component) from the archive apt uses"
apt-get "${apt_opts[@]}" -qq update
(cd "$apt_dir/src" && apt-get "${apt_opts[@]}" -qq source utf8proc >/dev/null)
src=$(find "$apt_dir/src" -maxdepth 1 -type d -name 'utf8proc-*' | head -n 1)
[ -f "$src/utf8proc.c" ] || { echo "utf8proc source not unpacked" >&2; exit 1; }

# The library is one translation unit (utf8proc.c includes its data table). UTF8PROC_STATIC
# stops the header from declaring its functions as DLL imports.
# The prefix map keeps this folder's name out of the object, so that the executable is the
# same bytes whichever folder built it.
mkdir -p "$work/obj" "$prefix/lib" "$prefix/include" "${licence%/*}"
"${cc[@]}" -O2 -std=c99 -DUTF8PROC_STATIC -ffile-prefix-map="$src/=" -I"$src" -c "$src/utf8proc.c" \
  -o "$work/obj/utf8proc.o"
rm -f "$prefix/lib/libutf8proc.a"
"${ar[@]}" rcs "$prefix/lib/libutf8proc.a" "$work/obj/utf8proc.o"
cp "$src/utf8proc.h" "$prefix/include/utf8proc.h"
[ -f "$src/LICENSE.md" ] || { echo "utf8proc's source has no LICENSE.md" >&2; exit 1; }
cp "$src/LICENSE.md" "$licence"
echo "Built $(basename "$src") for $target: $prefix/lib/libutf8proc.a ($(stat -c %s "$prefix/lib/libutf8proc.a") bytes)"
