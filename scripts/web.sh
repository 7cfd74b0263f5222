#!/usr/bin/env bash
# Builds the browser site (installing what is missing) and serves it on 127.0.0.1, on the port
# given (8000 if none), with the caching and security headers a host of the site should send
# (scripts/web_server.py).
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8000}
if ! [[ $port =~ ^[0-9]+$ ]] || [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then
  echo "usage: bash scripts/web.sh [PORT]   (a port from 1 to 65535; 8000 if none)" >&2
  exit 2
fi
scripts/setup.sh web
cmake --preset web >/dev/null
cmake --build --preset web
exec python3 scripts/web_server.py "$port" build/web/site
