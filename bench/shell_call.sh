#!/bin/sh
# The cost of one call of `vesk` from a shell, side by side in one run:
# the shell function of shell/vesk.sh (one process a call), in bash, dash
# and zsh, and the builtin of the bash builtin vesk.so and of the zsh
# module zsh/vesk.so (no process), against the usual idioms
# X=$(expr 1 + 2); export X and X=$((1 + 2)); export X, each with 0, 40,
# 200 and 1,000 exported variables (a login shell exports 40 to 100).
#
#   bench/shell_call.sh [CALLS] [PROGRAM]
#
# CALLS defaults to 500 (the builtins and $((...)) make 100 times as many
# calls, to be measurable); PROGRAM to build/vesk of this source tree,
# whose directory holds the modules.  Prints microseconds per call by the
# number of exported variables, and the ratios: the function against expr
# (goal: at most 1.2), expr against the builtin (goal: at least 50), the
# builtin within 10 times $((...)), and the builtin with 200 and 1,000
# variables against none (goals: at most 1.3 and 2; bench/call_instructions.sh
# counts the same in instructions, which the load does not move).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
calls=${1:-500}
program=${2:-$root/build/vesk}
case $program in /*) ;; *) program=$PWD/$program ;; esac
build=$(dirname "$program")
[ -x "$program" ] || { echo "no program at $program (build it first)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One loop per shell and idiom; the shell prints the elapsed nanoseconds.
cat >"$work/loop.sh" <<'LOOP'
i=0
while [ "$i" -lt "$NV" ]; do export "ENVVAR_$i=value number $i of the environment"; i=$((i + 1)); done
if [ "$IDIOM" = builtin ] && [ -n "${BASH_VERSION:-}" ]; then
  enable -f "$BUILD/vesk.so" vesk
elif [ "$IDIOM" = builtin ]; then
  eval 'module_path+=("$BUILD/zsh")'  # zsh syntax, which dash cannot parse
  zmodload vesk
else
  . "$ROOT/shell/vesk.sh"
fi
start=$(date +%s%N)
i=0
case $IDIOM in
  vesk) while [ "$i" -lt "$CALLS" ]; do vesk 'X = 1 + 2'; i=$((i + 1)); done ;;
  builtin) while [ "$i" -lt "$CALLS" ]; do vesk 'X = 1 + 2'; i=$((i + 1)); done ;;
  expr) while [ "$i" -lt "$CALLS" ]; do X=$(expr 1 + 2); export X; i=$((i + 1)); done ;;
  arith) while [ "$i" -lt "$CALLS" ]; do X=$((1 + 2)); export X; i=$((i + 1)); done ;;
  empty) while [ "$i" -lt "$CALLS" ]; do i=$((i + 1)); done ;;
esac
end=$(date +%s%N)
[ "$IDIOM" = empty ] || [ "$X" = 3 ] || { echo "X is [$X], not 3" >&2; exit 1; }
echo $((end - start))
LOOP

# best SHELL IDIOM CALLS [VARIABLES]: the fewest nanoseconds a call of
# three rounds.
best() {
  b=0
  for round in 1 2 3; do
    ns=$(env -u X ROOT="$root" CALLS="$3" IDIOM="$2" NV="${4:-0}" BUILD="$build" \
           VESK_PROGRAM="$program" "$1" "$work/loop.sh")
    ns=$((ns / $3))
    if [ "$b" -eq 0 ] || [ "$ns" -lt "$b" ]; then b=$ns; fi
  done
  echo "$b"
}

sizes="0 40 200 1000"
# row SHELL IDIOM LABEL CALLS: microseconds a call by environment size;
# the figures stay in $row_0 ... $row_1000.
row() {
  printf '%-6s %-8s' "$1" "$3"
  for nv in $sizes; do
    ns=$(best "$1" "$2" "$4" "$nv")
    eval "row_$nv=\$ns"
    printf ' %10.2f' "$(echo "$ns" | awk '{print $1 / 1000}')"
  done
  printf '\n'
}

printf '%-6s %-8s' shell idiom
for nv in $sizes; do printf ' %10s' "$nv vars"; done
printf '   (us a call)\n'
for shell in bash dash zsh; do
  command -v "$shell" >/dev/null 2>&1 || { echo "$shell: not installed"; continue; }
  row "$shell" vesk function "$calls"; fn=$row_0 fn40=$row_40
  row "$shell" expr expr "$calls"; ex=$row_0 ex40=$row_40
  awk -v s="$shell" -v v="$fn" -v e="$ex" -v v4="$fn40" -v e4="$ex40" 'BEGIN {
    printf "%-6s function / expr: %.2f (%.2f with 40 variables)\n", s, v / e, v4 / e4 }'
  module=""
  [ "$shell" = bash ] && module=$build/vesk.so
  [ "$shell" = zsh ] && module=$build/zsh/vesk.so
  if [ -n "$module" ] && [ -f "$module" ]; then
    many=$((calls * 100))
    row "$shell" builtin builtin "$many"; bi=$row_0 bi200=$row_200 bi1000=$row_1000
    row "$shell" arith '$((..))' "$many"; ar=$row_0
    lo=$(best "$shell" empty "$many")
    printf '%-6s %-8s %10.2f\n' "$shell" 'loop' "$(echo "$lo" | awk '{print $1 / 1000}')"
    awk -v s="$shell" -v b="$bi" -v e="$ex" -v a="$ar" -v f="$fn" -v m="$bi200" -v l="$bi1000" 'BEGIN {
      printf "%-6s expr / builtin: %.0f   function / builtin: %.0f   builtin / $((..)): %.1f\n",
        s, e / b, f / b, b / a
      printf "%-6s builtin 200 / 0 variables: %.2f   1000 / 0: %.2f\n", s, m / b, l / b }'
  fi
done
