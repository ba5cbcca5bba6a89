#!/bin/sh
# The cost of writing a master environment block file in a crowded
# directory: one assignment, and a file of 50 assignments, run against a
# block that sits alone in its directory and against one that shares its
# directory with ENTRIES other files (default 100,000).  Each figure is the
# best of 5 runs.  Goal: the crowded directory costs nothing measurable
# (a write never lists the directory).
#
#   bench/block_write.sh [path/to/vesk] [entries]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
vesk=$(cd "$(dirname "${1:-$root/build/vesk}")" && pwd)/$(basename "${1:-$root/build/vesk}")
entries=${2:-100000}
runs=5

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/alone" "$work/crowded"
(cd "$work/crowded" && seq -f 'file%06.0f' 1 "$entries" | xargs touch)
i=0
: >"$work/fifty.vsk"
while [ "$i" -lt 50 ]; do
  echo "V$i = $i * 2" >>"$work/fifty.vsk"
  i=$((i + 1))
done

# Best of $runs wall times, in seconds, of: vesk ARGS against DIR/master.env.
best() {
  dir=$1
  shift
  head -c 8192 /dev/zero >"$dir/master.env"
  best_time=
  n=0
  while [ "$n" -lt "$runs" ]; do
    start=$(date +%s.%N)
    (cd "$work" && VESK_MASTER="$dir/master.env" "$vesk" "$@" >/dev/null)
    end=$(date +%s.%N)
    best_time=$(echo "$start $end ${best_time:-999}" |
      awk '{ t = $2 - $1; if (t < $3) print t; else print $3 }')
    n=$((n + 1))
  done
  printf '%.4f' "$best_time"
}

for dir in alone crowded; do
  one=$(best "$work/$dir" 'X = 1')
  fifty=$(best "$work/$dir" -ffifty.vsk)
  label=$dir
  [ "$dir" = crowded ] && label="with $entries others"
  printf '%-24s one assignment %s s   50 assignments %s s\n' "$label:" "$one" "$fifty"
done
