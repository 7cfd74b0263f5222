#!/usr/bin/env bash
# Builds the browser site and takes the README's pictures in headless Chromium: the
# headquarters screen of a player named Sam at 1280x800 (docs/headquarters.png), at 1024x600
# and on a phone held on its side.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh test >&2
cmake --preset web >/dev/null
cmake --build --preset web >/dev/null
mkdir -p docs
PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 tests/web/tools.py screenshot build/web/site docs
