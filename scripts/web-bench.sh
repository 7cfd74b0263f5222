#!/usr/bin/env bash
# The browser build's figures for BENCHMARKS.md: the site's bytes, and the time from load to
# the first screen in headless Chromium (median of RUNS, default 10) beside an empty terminal.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh test >&2
cmake --preset web >/dev/null
cmake --build --preset web >/dev/null
PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 tests/web/tools.py bench build/web/site "${1:-10}"
