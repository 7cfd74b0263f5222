#!/usr/bin/env bash
# Every #include in src/ names its own folder or a layer below it, as cmake/Layers.cmake links
# them: its BRASSVANE_<LAYER>_BELOW lists, followed all the way down; the files at the top of
# src/ stand on every layer. The build already refuses such an include in what it compiles;
# this reads every source, those of the other systems' platforms too, and names the line.
set -euo pipefail
cd "$(dirname "$0")/../.."
layers=cmake/Layers.cmake
# The layers that $1 links, directly or through another.
below() {
  local layer
  for layer in $(sed -nE "s/^set\(BRASSVANE_${1^^}_BELOW (.*)\)$/\1/p" "$layers"); do
    echo "$layer"
    below "$layer"
  done
}
every="base $(sed -nE 's/^\s*foreach\(layer (.*)\)$/\1/p' "$layers")"
bad=0
while IFS=: read -r file line include; do
  from=$(basename "$(dirname "$file")")
  to=$(sed -E 's|.*#include "([^/"]+)/.*|\1|' <<<"$include")
  if [ "$from" = src ]; then stands_on=$every; else stands_on=$(below "$from"); fi
  if [ "$to" != "$from" ] && ! grep -qxF -- "$to" <<<"$(tr ' ' '\n' <<<"$stands_on")"; then
    echo "$file:$line: includes a layer it does not stand on: $include" >&2
    bad=1
  fi
done < <(grep -rnE '^\s*#\s*include\s+"[^/"]+/' src)
[ "$bad" -eq 0 ] && echo "no include points upward or across"
# Names that differ only by case read as one name.
python3 scripts/case-collisions.py src || bad=1
[ "$bad" -eq 0 ] && echo "no names that differ only by case"
exit "$bad"
