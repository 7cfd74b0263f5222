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
# Each layer's library compiles the sources of its own folder, each of them once.
python3 - "$layers" <<'PY' || bad=1
import collections, pathlib, re, sys
text = pathlib.Path(sys.argv[1]).read_text()
listed = collections.Counter()
wrong = []
for layer, body in re.findall(r"set\(BRASSVANE_([A-Z]+)_SOURCES\b([^)]*)\)", text):
    for source in body.split():
        listed[source] += 1
        if pathlib.PurePath(source).parts[:2] != ("src", layer.lower()):
            wrong.append(f"{source} is listed as a source of {layer.lower()}")
in_layers = {str(f) for f in pathlib.Path("src").glob("*/*.cpp")}
wrong += [f"{s} is in no layer's sources" for s in sorted(in_layers - set(listed))]
wrong += [f"{s} is listed {n} times" for s, n in sorted(listed.items())
          if n > 1 and not s.startswith("src/platform/")]
for line in wrong:
    print(f"{sys.argv[1]}: {line}", file=sys.stderr)
sys.exit(1 if wrong else 0)
PY
[ "$bad" -eq 0 ] && echo "every source in the library of its own folder, once"
# Names that differ only by case read as one name.
python3 scripts/case-collisions.py src || bad=1
[ "$bad" -eq 0 ] && echo "no names that differ only by case"
exit "$bad"
