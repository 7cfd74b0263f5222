#!/usr/bin/env bash
# Sets up what is missing and runs the whole test suite: every step in scripts/ci.d, in order.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh test
export CI=${CI:-}
failed=()
for step in scripts/ci.d/*.sh; do
  echo "=== ${step##*/}"
  if ! bash "$step"; then failed+=("${step##*/}"); fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "FAILED steps: ${failed[*]}"
  exit 1
fi
echo "All test steps passed."
