#!/usr/bin/env bash
# clang-tidy over every source of src/ that the debug build compiles, with the checks and
# the reasons for any suppression in .clang-tidy; a finding fails the step.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --preset dev >/dev/null
# The compile commands name generated headers of the build only after a build.
cmake --build --preset dev >/dev/null
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))
report=$(mktemp)
trap 'rm -f "$report"' EXIT
run-clang-tidy-14 -p build/dev -j "$jobs" -quiet "$PWD/src/" >"$report" 2>&1 || true
if grep -qE '(warning|error):' "$report"; then
  sed 's/\x1b\[[0-9;]*m//g' "$report" | grep -vE '^clang-tidy-14 |warnings? generated' >&2
  echo "clang-tidy found the problems above" >&2
  exit 1
fi
echo "clang-tidy: clean"
