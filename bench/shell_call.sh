#!/bin/sh
# The cost of one call of `vesk` from a shell, side by side in one run:
# the shell function of shell/vesk.sh (one process a call), in bash, dash
# and zsh, and the builtin of the bash builtin vesk.so and of the zsh
# module zsh/vesk.so (no process), against the usual idioms
# X=$(expr 1 + 2); export X and X=$((1 + 2)).
#
#   bench/shell_call.sh [CALLS] [PROGRAM]
#
# CALLS defaults to 500 (the builtins and $((...)) make 100 times as many
# calls, to be measurable); PROGRAM to build/vesk of this source tree,
# whose directory holds the modules.  Prints microseconds per call and the
# ratios: the function against expr (goal: at most 1.2), expr and
# $((...)) against the builtin (goals: at least 50, and the builtin within
# 10 times $((...))).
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

# best SHELL IDIOM CALLS: the fewest nanoseconds a call of three rounds.
best() {
  b=0
  for round in 1 2 3; do
    ns=$(env -u X ROOT="$root" CALLS="$3" IDIOM="$2" BUILD="$build" \
           VESK_PROGRAM="$program" "$1" "$work/loop.sh")
    ns=$((ns / $3))
    if [ "$b" -eq 0 ] || [ "$ns" -lt "$b" ]; then b=$ns; fi
  done
  echo "$b"
}

printf '%-6s %-8s %12s\n' shell idiom 'us a call'
for shell in bash dash zsh; do
  command -v "$shell" >/dev/null 2>&1 || { echo "$shell: not installed"; continue; }
  fn=$(best "$shell" vesk "$calls")
  ex=$(best "$shell" expr "$calls")
  printf '%-6s %-8s %12.2f\n' "$shell" function "$(echo "$fn" | awk '{print $1 / 1000}')"
  printf '%-6s %-8s %12.2f\n' "$shell" expr "$(echo "$ex" | awk '{print $1 / 1000}')"
  awk -v s="$shell" -v v="$fn" -v e="$ex" 'BEGIN {
    printf "%-6s function / expr: %.2f\n", s, v / e }'
  module=""
  [ "$shell" = bash ] && module=$build/vesk.so
  [ "$shell" = zsh ] && module=$build/zsh/vesk.so
  if [ -n "$module" ] && [ -f "$module" ]; then
    many=$((calls * 100))
    bi=$(best "$shell" builtin "$many")
    ar=$(best "$shell" arith "$many")
    lo=$(best "$shell" empty "$many")
    printf '%-6s %-8s %12.2f\n' "$shell" builtin "$(echo "$bi" | awk '{print $1 / 1000}')"
    printf '%-6s %-8s %12.2f\n' "$shell" '$((..))' "$(echo "$ar" | awk '{print $1 / 1000}')"
    printf '%-6s %-8s %12.2f\n' "$shell" 'loop' "$(echo "$lo" | awk '{print $1 / 1000}')"
    awk -v s="$shell" -v b="$bi" -v e="$ex" -v a="$ar" -v f="$fn" 'BEGIN {
      printf "%-6s expr / builtin: %.0f   function / builtin: %.0f   builtin / $((..)): %.1f\n",
        s, e / b, f / b, b / a }'
  fi
done
