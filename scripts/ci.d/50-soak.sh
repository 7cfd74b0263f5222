#!/usr/bin/env bash
# The soak: thousands of sessions of the sanitizer build's program on random input, then the
# end of input, several at a time; some write into a reader that quits, onto /dev/full or
# onto a closed descriptor. The seed is printed; SOAK_SEED=n replays a run.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --preset asan >/dev/null
cmake --build --preset asan
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
seed_args=()
[ -n "${SOAK_SEED:-}" ] && seed_args=(--seed "$SOAK_SEED")
python3 tests/soak/soak.py --binary build/asan/brassvane --sessions "${SOAK_SESSIONS:-2000}" \
  --jobs "$(nproc)" "${seed_args[@]}"
