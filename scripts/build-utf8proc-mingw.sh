#!/usr/bin/env bash
# utf8proc for 64-bit Windows into build/mingw-deps: see build-utf8proc.sh.
exec bash "$(dirname "$0")/build-utf8proc.sh" mingw
