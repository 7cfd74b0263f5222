#!/usr/bin/env bash
# The one timestamp a release records, in seconds since 1970: the time of the commit that is
# built, so that two builds of it give the same bytes; without git, a fixed day.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
git -C "$root" log -1 --format=%ct 2>/dev/null || echo 1797897600
