#!/usr/bin/env bash
# clang-tidy over every source of src/ that the debug build compiles, with the checks of
# .clang-tidy. A finding fails the step, and so does a tool that is missing, fails or checks
# no file: a step that cannot check must not pass.
set -euo pipefail
cd "$(dirname "$0")/../.."
tool=run-clang-tidy-14
if ! command -v "$tool" >/dev/null; then
  echo "$tool is missing (scripts/setup.sh test installs clang-tidy-14)" >&2
  exit 1
fi
cmake --preset dev >/dev/null
# The compile commands name generated headers of the build only after a build.
cmake --build --preset dev >/dev/null
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))
report=$(mktemp)
trap 'rm -f "$report"' EXIT
status=0
"$tool" -p build/dev -j "$jobs" -quiet "$PWD/src/" >"$report" 2>&1 || status=$?
# The tool prints each file's command line before what it found there.
checked=$(grep -c '^clang-tidy-14 ' "$report" || true)
if [ "$status" -ne 0 ] || [ "$checked" -eq 0 ] || grep -qE '(warning|error):' "$report"; then
  sed 's/\x1b\[[0-9;]*m//g' "$report" | grep -vE '^clang-tidy-14 |warnings? generated' >&2 || true
  echo "clang-tidy failed (exit status $status, $checked files checked)" >&2
  exit 1
fi
echo "clang-tidy: $checked files clean"
