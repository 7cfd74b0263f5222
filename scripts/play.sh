#!/usr/bin/env bash
# Sets up what is missing, builds the optimised game when it is missing or out of date, and
# starts it. A build says so on standard error, then shows its progress there; a game that
# is already built starts at once, with nothing extra printed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh play >&2
build=build/release
note="Building the game in $build; the first time takes a little while."

if [ ! -f "$build/build.ninja" ]; then
  echo "$note" >&2
  note=""
  cmake --preset release >&2
fi
# Ninja says whether it has work only by doing it: its lines for "nothing to do" are held
# back, and the first line of real work brings the note and everything after it.
cmake --build --preset release 2>&1 | awk -v note="$note" '
  !started && /^\[0\/[0-9]+\] Re-checking globbed directories/ { held = $0; next }
  !started && /^ninja: no work to do/ { next }
  !started { if (note != "") print note; if (held != "") print held; started = 1 }
  { print; fflush() }' >&2
exec "$build/brassvane"
