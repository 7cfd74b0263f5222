#!/usr/bin/env bash
# Sets up what is missing, builds the optimised game and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh play >&2
cmake --preset release >/dev/null
cmake --build --preset release >/dev/null
exec build/release/brassvane
