#!/bin/sh
# Instructions of one whole run of the program, counted by callgrind (the
# count is repeatable, whatever else the machine does).  Goal: at most
# 300,000 instructions per run.  For scale, /bin/true and mawk are counted
# too.
#
#   bench/startup.sh [path/to/vesk]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
vesk=${1:-"$root/build/vesk"}
command -v valgrind >/dev/null || { echo "startup: valgrind is needed" >&2; exit 1; }

count() {
  out=$(mktemp)
  valgrind --tool=callgrind --callgrind-out-file="$out" "$@" >/dev/null 2>&1 </dev/null || true
  total=$(grep -E '^(summary|totals):' "$out" | head -1 | awk '{print $2}')
  rm -f "$out"
  echo "$total"
}

printf '%-42s %12s\n' "run" "instructions"
printf '%-42s %12s\n' "/bin/true" "$(count /bin/true)"
if command -v mawk >/dev/null; then
  printf '%-42s %12s\n' "mawk 'BEGIN{print 2*3.14159>6}'" \
    "$(count mawk 'BEGIN{x = (2*3.141593 > 6); print x}')"
fi
printf '%-42s %12s\n' "vesk -h" "$(count "$vesk" -h)"
printf '%-42s %12s\n' "vesk -n \"X := 2*PI gt 6\"" "$(count "$vesk" -n "X := 2*PI gt 6")"
