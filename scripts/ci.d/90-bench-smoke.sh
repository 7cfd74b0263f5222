#!/usr/bin/env bash
# The benchmark build (optimised, g++, warnings as errors), every micro-benchmark run once
# briefly, and the generated whole-game input played through by the real program: its
# answers must suit whatever the game draws, so the game must reach all 31 clock-outs.
# Nothing is timed here; scripts/bench.sh measures.
set -euo pipefail
cd "$(dirname "$0")/../.."

cmake --preset bench >/dev/null
cmake --build --preset bench
tools=build/bench/bench

"$tools/brassvane_bench" --benchmark_min_time=0.001 --benchmark_format=console \
  --benchmark_counters_tabular=false | grep -c '^BM_' | sed 's/$/ benchmarks ran/'

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$tools/brassvane_session_input" 10000 >"$work/in.txt"
for colour in "" 1; do
  for round in 1 2 3; do
    CLICOLOR_FORCE=$colour timeout 60 build/bench/brassvane <"$work/in.txt" >"$work/out.txt"
    days=$(grep -c 'It is a new day!' "$work/out.txt" || true)
    if [ "$days" -ne 31 ] || ! grep -q 'You have run out of days' "$work/out.txt"; then
      echo "the generated game stopped after $days day ends (CLICOLOR_FORCE=$colour)" >&2
      exit 1
    fi
  done
done
echo "the generated 10,000-answer game played through 6 times"

# The one-write yardstick writes exactly what the game writes on an empty input.
cmp <(build/bench/brassvane </dev/null) <("$tools/brassvane_one_write")
