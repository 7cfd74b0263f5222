#!/usr/bin/env bash
# The libFuzzer targets, each for a bounded time from the committed seed corpus, all at
# once. Any crash, leak, sanitizer report, failed check or hang of an input fails the step.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${FUZZ_SECONDS:-60}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
# The targets as tests/fuzz/targets.cmake lists them.
mapfile -t targets <build/fuzz/fuzz-targets.txt
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz target listed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:malloc_context_size=8
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

pids=()
for t in "${targets[@]}"; do
  mkdir -p "$work/$t/corpus" "$work/$t/findings"
  # New inputs go to the scratch corpus (the first directory); the seeds stay as committed.
  build/fuzz/tests/fuzz/fuzz_$t -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=4096 -print_final_stats=1 -artifact_prefix="$work/$t/findings/" \
    "$work/$t/corpus" "tests/fuzz/corpus/$t" >"$work/$t/log" 2>&1 &
  pids+=($!)
done

failed=()
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  status=0
  wait "${pids[$i]}" || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$t/log")
  cov=$(grep -o 'cov: [0-9]*' "$work/$t/log" | tail -1 || true)
  echo "fuzz_$t: ${runs:-?} executions in ${seconds} s, $cov, exit status $status"
  if [ "$status" -ne 0 ] || ls "$work/$t/findings/"* >/dev/null 2>&1; then
    failed+=("$t")
    tail -n 60 "$work/$t/log"
    for f in "$work/$t/findings/"*; do
      [ -e "$f" ] || continue
      echo "finding $f (base64):"
      base64 -w0 "$f" | head -c 20000
      echo
    done
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz targets with findings: ${failed[*]}" >&2
  exit 1
fi
