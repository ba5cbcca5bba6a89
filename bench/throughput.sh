#!/bin/sh
# Statements per second, side by side with mawk, in two comparisons:
#
#  parsing   a generated file of mixed statements (arithmetic, comparisons,
#            IF, MAX, MIN, ARGS, TYPE, ABS, SQRT, LEN, joined texts) run
#            through `vesk -n -f FILE`, and mawk reading the same statement
#            texts and computing their values line by line
#            (bench/statements.awk);
#  values    4 x count/4 statements of four kinds (bench/mixed.awk) run
#            through `vesk -n -f FILE`, and mawk computing the same four
#            values from a file of the numbers, as a job written in awk would;
#  functions the same with string functions (UPCASE, LEFT, POS, SUBSTALL),
#            date functions (WDAY, DAYOFYEAR of a date text) and real
#            arithmetic with ROUND and SIN (bench/functions.awk).
#
# In each the two outputs must agree byte for byte.  With valgrind present,
# the instructions a statement of the values and functions files are
# counted as well, beside mawk's for the same values (callgrind, 10,000
# statements; the count does not depend on the load).  Goals: at least
# 1,000,000 statements a second, at most 1.5 times mawk's time, at most
# 3,000 instructions a statement of the values file and at most mawk's on
# both files, peak memory under 4 MiB.
#
#   bench/throughput.sh [path/to/vesk] [statements]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
vesk=${1:-"$root/build/vesk"}
count=${2:-100000}
runs=5
awk_prog="$root/bench/statements.awk"
mixed_prog="$root/bench/mixed.awk"
functions_prog="$root/bench/functions.awk"
# real(), which every program above uses, given first.
number_text="$root/bench/number_text.awk"
command -v mawk >/dev/null || { echo "throughput: mawk is needed" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "throughput: GNU time (/usr/bin/time) is needed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Best of several runs: elapsed seconds (from the clock in nanoseconds; GNU
# time counts only hundredths) and the largest peak resident kilobytes.
best() {
  best_ns=""
  best_kb=0
  i=0
  while [ $i -lt $runs ]; do
    start=$(date +%s%N)
    "$@" > /dev/null
    ns=$(( $(date +%s%N) - start ))
    if [ -z "$best_ns" ] || [ "$ns" -lt "$best_ns" ]; then best_ns=$ns; fi
    /usr/bin/time -f "%M" -o "$work/time" "$@" > /dev/null
    read -r kb < "$work/time"
    if [ "$kb" -gt "$best_kb" ]; then best_kb=$kb; fi
    i=$((i + 1))
  done
  echo "$(awk -v ns="$best_ns" 'BEGIN { printf "%.4f", ns / 1e9 }') $best_kb"
}

# compare TITLE STATEMENTS -- MAWK COMMAND...: checks that both print the
# same, then times both and prints the table.
compare() {
  title=$1 statements=$2
  shift 3
  "$vesk" -n -f"$statements" > "$work/vesk.out"
  "$@" > "$work/mawk.out"
  if ! cmp -s "$work/vesk.out" "$work/mawk.out"; then
    echo "throughput ($title): vesk and mawk disagree:" >&2
    diff "$work/vesk.out" "$work/mawk.out" | head -10 >&2
    exit 1
  fi
  n=$(wc -l < "$statements")
  vesk_times=$(best "$vesk" -n -f"$statements")
  mawk_times=$(best "$@")
  awk -v title="$title" -v n="$n" -v v="$vesk_times" -v m="$mawk_times" 'BEGIN {
    split(v, vt, " "); split(m, mt, " ")
    vs = vt[1]; vk = vt[2]; ms = mt[1]; mk = mt[2]
    printf "%s\n", title
    printf "%-6s %10s %10s %16s %12s\n", "", "statements", "seconds", "statements/s", "peak KiB"
    printf "%-6s %10d %10.4f %16.0f %12d\n", "vesk", n, vs, (vs > 0 ? n / vs : 0), vk
    printf "%-6s %10d %10.4f %16.0f %12d\n", "mawk", n, ms, (ms > 0 ? n / ms : 0), mk
    printf "vesk/mawk time: %.2f (goal <= 1.5); rate goal >= 1000000/s; memory goal < 4096 KiB\n\n",
           (ms > 0 ? vs / ms : 0)
  }'
}

mawk -v n="$count" -f "$number_text" -f "$awk_prog" > "$work/statements"
compare "parsing: mawk reads the statement texts" "$work/statements" -- \
  mawk -v mode=compute -f "$number_text" -f "$awk_prog" "$work/statements"

quarter=$((count / 4))
mawk -v n="$quarter" -v mode=statements -f "$number_text" -f "$mixed_prog" > "$work/mixed"
mawk -v n="$quarter" -v mode=numbers -f "$number_text" -f "$mixed_prog" > "$work/numbers"
compare "values: mawk computes the four values from the numbers" "$work/mixed" -- \
  mawk -f "$number_text" -f "$mixed_prog" "$work/numbers"

mawk -v n="$quarter" -v mode=statements -f "$number_text" -f "$functions_prog" > "$work/functions"
mawk -v n="$quarter" -v mode=numbers -f "$number_text" -f "$functions_prog" > "$work/function_numbers"
compare "functions: mawk computes the four values from the numbers" "$work/functions" -- \
  mawk -f "$number_text" -f "$functions_prog" "$work/function_numbers"

# instructions COMMAND...: what callgrind counts for one run.
instructions() {
  valgrind --tool=callgrind --dump-instr=no --callgrind-out-file="$work/callgrind" \
    "$@" > /dev/null 2>&1
  grep -E '^(summary|totals):' "$work/callgrind" | head -1 | awk '{print $2}'
}

if command -v valgrind >/dev/null; then
  echo "instructions a statement (10000 statements)"
  printf '%-10s %10s %10s %10s\n' "file" "vesk" "mawk" "vesk/mawk"
  for file in values functions; do
    if [ $file = values ]; then prog=$mixed_prog; else prog=$functions_prog; fi
    mawk -v n=2500 -v mode=statements -f "$number_text" -f "$prog" > "$work/statements10k"
    mawk -v n=2500 -v mode=numbers -f "$number_text" -f "$prog" > "$work/numbers10k"
    v=$(instructions "$vesk" -n -f"$work/statements10k")
    m=$(instructions mawk -f "$number_text" -f "$prog" "$work/numbers10k")
    awk -v f=$file -v v="$v" -v m="$m" 'BEGIN {
      printf "%-10s %10d %10d %10.2f\n", f, v / 10000, m / 10000, v / m }'
  done
  echo "goals: values at most 3000; vesk/mawk at most 1.00 on both"
fi
