#!/usr/bin/env bash
# Builds the browser site (installing what is missing) and serves it on 127.0.0.1:8000.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh web
cmake --preset web >/dev/null
cmake --build --preset web
echo "Brassvane in a browser: http://127.0.0.1:8000/ (Ctrl-C stops the server)"
exec python3 -m http.server 8000 --bind 127.0.0.1 --directory build/web/site
