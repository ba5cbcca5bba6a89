#!/bin/sh
# Statements per second: a generated file of mixed statements (arithmetic,
# comparisons, IF, MAX, MIN, ARGS, TYPE, ABS, SQRT, LEN, joined texts) run
# through `vesk -n -f FILE > /dev/null`, side by side with mawk computing
# the same values line by line.  The two outputs must agree.
# Goals: at least 1,000,000 statements a second, at most 1.5 times mawk's
# time, peak memory under 4 MiB.
#
#   bench/throughput.sh [path/to/vesk] [statements]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
vesk=${1:-"$root/build/vesk"}
count=${2:-100000}
runs=5
awk_prog="$root/bench/statements.awk"
command -v mawk >/dev/null || { echo "throughput: mawk is needed" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "throughput: GNU time (/usr/bin/time) is needed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mawk -v n="$count" -f "$awk_prog" > "$work/statements"

"$vesk" -n -f"$work/statements" > "$work/vesk.out"
mawk -v mode=compute -f "$awk_prog" "$work/statements" > "$work/mawk.out"
if ! cmp -s "$work/vesk.out" "$work/mawk.out"; then
  echo "throughput: vesk and mawk disagree:" >&2
  diff "$work/vesk.out" "$work/mawk.out" | head -10 >&2
  exit 1
fi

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

set -- $(best "$vesk" -n -f"$work/statements")
vesk_s=$1 vesk_kb=$2
set -- $(best mawk -v mode=compute -f "$awk_prog" "$work/statements")
mawk_s=$1 mawk_kb=$2

awk -v n="$count" -v vs="$vesk_s" -v vk="$vesk_kb" -v ms="$mawk_s" -v mk="$mawk_kb" 'BEGIN {
  rate = vs > 0 ? n / vs : 0
  printf "%-6s %10s %10s %16s %12s\n", "", "statements", "seconds", "statements/s", "peak KiB"
  printf "%-6s %10d %10.4f %16.0f %12d\n", "vesk", n, vs, rate, vk
  printf "%-6s %10d %10.4f %16.0f %12d\n", "mawk", n, ms, (ms > 0 ? n / ms : 0), mk
  printf "vesk/mawk time: %.2f (goal <= 1.5); rate goal >= 1000000/s; memory goal < 4096 KiB\n",
         (ms > 0 ? vs / ms : 0)
}'
