#!/usr/bin/env bash
# Every #include in src/ names its own folder or one below it: base; platform; console over
# platform and base; state over base alone (it counts and does no I/O); locations over
# console and state; headquarters over locations; main.cpp over everything. Any other fails.
set -euo pipefail
cd "$(dirname "$0")/../.."
below() {
  case "$1" in
    base) echo "" ;;
    platform) echo "base" ;;
    console) echo "platform base" ;;
    state) echo "base" ;;
    locations) echo "console state platform base" ;;
    headquarters) echo "locations console state platform base" ;;
    *) echo "headquarters locations console state platform base" ;;
  esac
}
bad=0
while IFS=: read -r file line include; do
  from=$(basename "$(dirname "$file")")
  to=$(sed -E 's|.*#include "([^/"]+)/.*|\1|' <<<"$include")
  if [ "$to" != "$from" ] && ! grep -qw -- "$to" <<<"$(below "$from")"; then
    echo "$file:$line: includes a layer it does not stand on: $include" >&2
    bad=1
  fi
done < <(grep -rnE '^\s*#\s*include\s+"[^/"]+/' src)
[ "$bad" -eq 0 ] && echo "no include points upward or across"
# Names that differ only by case read as one name.
python3 scripts/case-collisions.py src || bad=1
[ "$bad" -eq 0 ] && echo "no names that differ only by case"
exit "$bad"
