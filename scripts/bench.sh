#!/usr/bin/env bash
# Builds the optimised benchmark preset, runs the micro-benchmarks, then times the real
# program over a whole generated game beside `cat` writing that game's transcript, and its
# start-up beside a program that writes the same bytes in one write; prints every figure
# beside its target. BENCH_RUNS (default 30) sets the rounds of each whole-process timing,
# BENCH_MIN_TIME (default 0.2 s) the time of each micro-benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${BENCH_RUNS:-30}
min_time=${BENCH_MIN_TIME:-0.2}
build=build/bench
bin=$build/brassvane
tools=$build/bench

scripts/setup.sh test
cmake --preset bench >/dev/null
cmake --build --preset bench

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "=== micro-benchmarks (Google Benchmark)"
"$tools/brassvane_bench" --benchmark_min_time="$min_time" \
  --benchmark_out="$work/micro.json" --benchmark_out_format=json

echo "=== linear cost: the median of five repetitions of each long text"
"$tools/brassvane_bench" --benchmark_min_time="$min_time" --benchmark_filter='BM_Long' \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_out="$work/long.json" --benchmark_out_format=json

echo "=== whole game: generated input, transcripts"
"$tools/brassvane_session_input" 10000 >"$work/in10k.txt"
"$tools/brassvane_session_input" 100000 >"$work/in100k.txt"
"$bin" <"$work/in10k.txt" >"$work/plain.txt"
CLICOLOR_FORCE=1 "$bin" <"$work/in10k.txt" >"$work/colour16.txt"
for transcript in plain colour16; do
  # The input must have played the game through: all 30 days booked, the 31st clock-out
  # ending it. An answer taken by the wrong prompt would end it early, at the end of input.
  days=$(grep -c 'It is a new day!' "$work/$transcript.txt" || true)
  if [ "$days" -ne 31 ] || ! grep -q 'You have run out of days' "$work/$transcript.txt"; then
    echo "the generated game did not play through ($transcript: $days day ends)" >&2
    exit 1
  fi
done
ls -l "$work"/*.txt | awk '{print $5, $NF}'

echo "=== whole game beside cat (median and best of $runs interleaved runs, microseconds)"
"$tools/brassvane_timer" "$runs" game "$work/in10k.txt" "$bin" \
  --- cat "$work/in10k.txt" cat "$work/plain.txt" | tee "$work/plain.times"
CLICOLOR_FORCE=1 "$tools/brassvane_timer" "$runs" game "$work/in10k.txt" "$bin" \
  --- cat "$work/in10k.txt" cat "$work/colour16.txt" | tee "$work/colour16.times"

echo "=== start-up beside one write of the same bytes"
"$tools/brassvane_timer" $((runs * 10)) game /dev/null "$bin" \
  --- one_write /dev/null "$tools/brassvane_one_write" | tee "$work/startup.times"
cmp -s <("$bin" </dev/null) <("$tools/brassvane_one_write") ||
  echo "note: the one-write program's bytes differ from this build's start-up output" >&2

echo "=== peak memory (/usr/bin/time -v)"
# Address-space randomisation moves the heap and the stack by a few pages from run to run, so
# the same game's peak varies by some tens of KiB; with it off, every run gives one figure.
norandom=()
if setarch -R true 2>/dev/null; then norandom=(setarch -R); else echo "setarch -R unavailable: figures vary by some pages"; fi
for n in 10k 100k; do
  "${norandom[@]}" /usr/bin/time -v "$bin" <"$work/in$n.txt" 2>"$work/time$n.txt" >/dev/null
  grep 'Maximum resident' "$work/time$n.txt" | sed "s/^\s*/$n answers: /"
done
echo "${#norandom[@]}" >"$work/norandom.txt"

echo "=== write system calls (strace -c)"
strace -c -e trace=write -o "$work/strace.txt" "$bin" <"$work/in10k.txt" >/dev/null
cat "$work/strace.txt"
grep -o $'\e\\[H\e\\[2J' "$work/plain.txt" | wc -l >"$work/screens.txt"

if command -v hyperfine >/dev/null; then
  echo "=== hyperfine"
  hyperfine --warmup 3 --runs "$runs" --export-json "$work/hyperfine.json" \
    "$bin <$work/in10k.txt >/dev/null" "cat $work/plain.txt >/dev/null" \
    "$bin </dev/null >/dev/null" "$tools/brassvane_one_write >/dev/null"
fi

echo "=== figures"
python3 - "$work" <<'EOF'
import json, os, re, sys

work = sys.argv[1]

def times(name):
    rows = {}
    for line in open(os.path.join(work, name)):
        label, median, best, rss = line.split()
        rows[label] = (float(median), float(best), int(rss))
    return rows

def rss(n):
    text = open(os.path.join(work, f"time{n}.txt")).read()
    return int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", text).group(1))

micro = {b["name"]: b for f in ("micro.json", "long.json")
         for b in json.load(open(os.path.join(work, f)))["benchmarks"]}
def ms(name):
    b = micro[name]
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
    return b["real_time"] * scale

rows = []
def figure(what, measured, target, ok):
    rows.append((what, measured, target, "met" if ok else "MISSED"))

# Judged on the medians; the best runs, less disturbed by the machine's other work, follow.
def compare(what, t, a, b, target):
    ratio = t[a][0] / t[b][0]
    best = t[a][1] / t[b][1]
    figure(what, f"{t[a][0] / 1000:.2f} ms vs {t[b][0] / 1000:.2f} ms = {ratio:.2f}x (best {best:.2f}x)",
           f"<= {target}x", ratio <= target)

compare("whole game vs cat, plain", times("plain.times"), "game", "cat", 3)
compare("whole game vs cat, 16 colours", times("colour16.times"), "game", "cat", 3)
compare("start-up vs one write", times("startup.times"), "game", "one_write", 2)
r10, r100 = rss("10k"), rss("100k")
figure("peak RSS, 10,000 answers", f"{r10 / 1024:.2f} MiB", "<= 6 MiB", r10 <= 6 * 1024)
# Without randomisation the figure is exact; with it, runs of one game differ by some pages.
slack = 0 if int(open(os.path.join(work, "norandom.txt")).read()) else 128
figure("peak RSS, 100,000 answers", f"{r100 / 1024:.2f} MiB ({r100 - r10:+d} KiB)",
       "the same", r100 <= 6 * 1024 and abs(r100 - r10) <= slack)
for bench, label in (("BM_LongText", "1 MB text / 100 KB text"), ("BM_LongName", "1 MB name / 100 KB name"),
                     ("BM_LongPaste", "1 MB paste / 100 KB paste")):
    small, large = ms(f"{bench}/bytes:100000_median"), ms(f"{bench}/bytes:1000000_median")
    figure(f"linear cost, {label}", f"{large:.2f} ms / {small:.3f} ms = {large / small:.1f}x",
           "<= 12x", large / small <= 12)
# A paste comes in the pieces the terminal's reads bring: drawn as it comes, never drawn whole
# again for each piece.
drawn = micro["BM_LongPaste/bytes:1000000_median"]["written/pasted"]
figure("line editor, bytes written per byte of a 1 MB paste", f"{drawn:.2f}", "<= 2", drawn <= 2)
name_ms = ms("BM_LongName/bytes:1000000_median")
figure("headquarters screen, 1 MB name", f"{name_ms:.1f} ms", "well under 50 ms", name_ms < 25)
calls = 0
for line in open(os.path.join(work, "strace.txt")):
    fields = line.split()
    if fields and fields[-1] == "write":
        calls = int(fields[3])
screens = int(open(os.path.join(work, "screens.txt")).read())
figure("write system calls per screen", f"{calls} writes for {screens} screens = {calls / screens:.3f}",
       "<= 1", calls <= screens)

width = max(len(r[0]) for r in rows)
mwidth = max(len(r[1]) for r in rows)
for what, measured, target, verdict in rows:
    print(f"{what:<{width}}  {measured:<{mwidth}}  {target:<16}  {verdict}")
EOF
