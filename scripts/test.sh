#!/usr/bin/env bash
# Sets up what is missing and runs the whole test suite: every step in scripts/ci.d, in order.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh test
export CI=${CI:-}
failed=()
steps=0
for step in scripts/ci.d/*.sh; do
  echo "=== ${step##*/}"
  steps=$((steps + 1))
  start=$SECONDS
  if ! bash "$step"; then failed+=("${step##*/}"); fi
  echo "=== ${step##*/}: $((SECONDS - start)) s"
done
echo "steps: $((steps - ${#failed[@]})) passed, ${#failed[@]} failed, in $SECONDS s"
if [ ${#failed[@]} -gt 0 ]; then
  echo "failed steps: ${failed[*]}"
  exit 1
fi
