#!/usr/bin/env bash
# The debug build with g++, warnings as errors, and every unit, scenario and binary test.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --preset dev >/dev/null
cmake --build --preset dev
ctest --preset dev
