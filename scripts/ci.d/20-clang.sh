#!/usr/bin/env bash
# Both compilers, optimised with debug information, warnings as errors: clang++ and g++
# each build the whole tree and run every test.
set -euo pipefail
cd "$(dirname "$0")/../.."
for preset in clang gcc; do
  echo "--- $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
