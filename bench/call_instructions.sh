#!/bin/sh
# Instructions of one call of `vesk 'X = 1 + 2'` from a shell, by the
# number of exported variables, counted by callgrind (which the load of
# the machine does not move): the bash builtin, the zsh module and the
# shell function in bash, each with 0, 40, 200 and 1,000 variables.  A
# call's count is the difference between a loop of 10 + CALLS calls and
# one of 10, divided by CALLS: what the first calls alone cost (loading
# the module, bash making its list of exported variables once) is left
# out; the shell's own loop is included.
#
#   bench/call_instructions.sh [CALLS] [BUILD]
#
# CALLS defaults to 100; BUILD to build/ of this source tree.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
calls=${1:-100}
build=${2:-$root/build}
command -v valgrind >/dev/null || { echo "valgrind is missing" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/loop.sh" <<'LOOP'
i=0
while [ "$i" -lt "$NV" ]; do export "ENVVAR_$i=value number $i of the environment"; i=$((i + 1)); done
if [ "$IDIOM" = builtin ] && [ -n "${BASH_VERSION:-}" ]; then
  enable -f "$BUILD/vesk.so" vesk
elif [ "$IDIOM" = builtin ]; then
  eval 'module_path+=("$BUILD/zsh")'
  zmodload vesk
else
  VESK_PROGRAM=$BUILD/vesk . "$ROOT/shell/vesk.sh"
fi
i=0
while [ "$i" -lt "$CALLS" ]; do vesk 'X = 1 + 2'; i=$((i + 1)); done
LOOP

# count SHELL IDIOM VARIABLES CALLS: instructions of the whole run.
count() {
  env -i PATH="$PATH" ROOT="$root" BUILD="$build" IDIOM="$2" NV="$3" CALLS="$4" \
    valgrind --tool=callgrind --trace-children=yes --callgrind-out-file="$work/cg.%p" \
    "$1" "$work/loop.sh" >/dev/null 2>&1
  total=0
  for f in "$work"/cg.*; do
    n=$(grep '^summary:' "$f" | awk '{print $2}')
    total=$((total + n))
  done
  rm -f "$work"/cg.*
  echo "$total"
}

printf '%-8s %-9s' shell idiom
for nv in 0 40 200 1000; do printf ' %10s' "$nv vars"; done
printf '   ratio 200/0  1000/0\n'
run() {  # SHELL IDIOM CALLS
  printf '%-8s %-9s' "$1" "$2"
  first=0
  for nv in 0 40 200 1000; do
    per=$(( ($(count "$1" "$2" "$nv" $(($3 + 10))) - $(count "$1" "$2" "$nv" 10)) / $3 ))
    [ "$nv" -eq 0 ] && first=$per
    [ "$nv" -eq 200 ] && at200=$per
    printf ' %10d' "$per"
  done
  awk -v a="$first" -v b="$at200" -v c="$per" 'BEGIN { printf "   %11.2f %7.2f\n", b / a, c / a }'
}
[ -f "$build/vesk.so" ] && command -v bash >/dev/null && run bash builtin "$calls"
[ -f "$build/zsh/vesk.so" ] && command -v zsh >/dev/null && run zsh builtin "$calls"
run bash function $((calls / 10 > 0 ? calls / 10 : 1))
