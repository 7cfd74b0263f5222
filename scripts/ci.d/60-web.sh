#!/usr/bin/env bash
# The browser build: the static site from the web preset (within 2 MiB), then the page played
# in headless Chromium, screen by screen against the native program in tmux.
set -euo pipefail
cd "$(dirname "$0")/../.."

cmake --preset web >/dev/null
cmake --build --preset web
site=build/web/site
limit=$((2 << 20))
bytes=$(find "$site" -type f -printf '%s\n' | awk '{ n += $1 } END { print n }')
echo "site: $bytes bytes in $(find "$site" -type f | wc -l) files (limit $limit)"
if [ "$bytes" -gt "$limit" ]; then
  echo "the site is larger than 2 MiB" >&2
  exit 1
fi

cmake --preset release >/dev/null
cmake --build --preset release
# The editor's table of cases and its keys, as the test build prints them.
cmake --preset gcc >/dev/null
cmake --build --preset gcc --target brassvane_editor_facts
export BRASSVANE_EDITOR_FACTS="$PWD/build/gcc/tests/brassvane_editor_facts"
# Every page test script, each whole; with Debian's python3, the one python3-selenium is
# installed for.
failed=()
for script in tests/web/test_*.py; do
  echo "--- $script"
  PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 "$script" "$site" build/release/brassvane ||
    failed+=("$script")
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "failed: ${failed[*]}" >&2
  exit 1
fi
