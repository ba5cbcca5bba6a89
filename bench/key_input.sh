#!/bin/sh
# Keys from standard input under load: an escape sequence three million
# bytes long (dropped at its limit, the rest are keys), the same followed by
# the one key GETKEY waits for, and three million refused keys before it.
# Prints the time and peak memory of each run (GNU time, from the package
# "time").  Goal: well under a second and a few megabytes each, whatever
# the length.
#
#   bench/key_input.sh [path/to/vesk]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
vesk=${1:-"$root/build/vesk"}
[ -x /usr/bin/time ] || { echo "key_input: /usr/bin/time is needed" >&2; exit 1; }

# run INPUT-COMMAND STATEMENT: the input is made in a file first, so that
# only the program is timed; setsid takes the terminal away, so the keys
# are standard input.
run() {
  input=$(mktemp)
  report=$(mktemp)
  sh -c "$1" >"$input"
  result=$(setsid /usr/bin/time -o "$report" -f '%e %M' "$vesk" -n "$2" <"$input" 2>/dev/null || true)
  set -- "$2" $(tail -n 1 "$report")
  printf '%-20s %8s s %8s KiB  %s\n' "$1" "$2" "$3" "$result"
  rm -f "$input" "$report"
}

printf '%-20s %10s %12s  %s\n' "statement" "time" "peak memory" "result"
ones="head -c 3000000 /dev/zero | tr '\\000' 1"
run "printf '\\033['; $ones" "K = GETKEY()"
run "printf '\\033['; $ones; printf x" "K = GETKEY('x')"
run "$ones; printf x" "K = GETKEY('x')"
