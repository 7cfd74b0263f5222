#!/usr/bin/env bash
# Every #include in src/ points down the layers: platform, console, state, locations,
# headquarters, then main.cpp. A header of a higher layer, included from a lower one, fails.
set -euo pipefail
cd "$(dirname "$0")/../.."
rank() {
  case "$1" in
    platform) echo 0 ;; console) echo 1 ;; state) echo 2 ;; locations) echo 3 ;;
    headquarters) echo 4 ;; *) echo 5 ;;
  esac
}
bad=0
while IFS=: read -r file line include; do
  from=$(rank "$(basename "$(dirname "$file")")")
  to=$(rank "$(sed -E 's|.*#include "([^/"]+)/.*|\1|' <<<"$include")")
  if [ "$to" -gt "$from" ]; then
    echo "$file:$line: includes upward: $include" >&2
    bad=1
  fi
done < <(grep -rnE '^\s*#\s*include\s+"[^/"]+/' src)
[ "$bad" -eq 0 ] && echo "no include points upward"
exit "$bad"
