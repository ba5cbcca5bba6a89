#!/bin/sh
# The cost of one call of the shell function `vesk` (shell/vesk.sh) against
# the usual idiom X=$(expr 1 + 2); export X, in bash and dash side by side.
#
#   bench/shell_call.sh [CALLS] [PROGRAM]
#
# CALLS defaults to 500; PROGRAM to build/vesk of this source tree.  Prints
# milliseconds per call and the ratio vesk / expr for each shell (the goal
# is at most 1.2).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
calls=${1:-500}
program=${2:-$root/build/vesk}
case $program in /*) ;; *) program=$PWD/$program ;; esac
[ -x "$program" ] || { echo "no program at $program (build it first)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One loop per shell and idiom; the shell prints the elapsed nanoseconds.
cat >"$work/loop.sh" <<'LOOP'
. "$ROOT/shell/vesk.sh"
start=$(date +%s%N)
i=0
case $IDIOM in
  vesk) while [ "$i" -lt "$CALLS" ]; do vesk 'X = 1 + 2'; i=$((i + 1)); done ;;
  expr) while [ "$i" -lt "$CALLS" ]; do X=$(expr 1 + 2); export X; i=$((i + 1)); done ;;
esac
end=$(date +%s%N)
[ "$X" = 3 ] || { echo "X is [$X], not 3" >&2; exit 1; }
echo $((end - start))
LOOP

printf '%-6s %12s %12s %8s\n' shell 'vesk ms' 'expr ms' ratio
for shell in bash dash; do
  command -v "$shell" >/dev/null 2>&1 || { echo "$shell: not installed"; continue; }
  # Alternate the idioms, best of three rounds each, to even out noise.
  best_v=0 best_e=0
  for round in 1 2 3; do
    for idiom in vesk expr; do
      ns=$(env -u X ROOT="$root" CALLS="$calls" IDIOM="$idiom" \
             VESK_PROGRAM="$program" "$shell" "$work/loop.sh")
      if [ "$idiom" = vesk ]; then
        [ "$best_v" -eq 0 ] || [ "$ns" -lt "$best_v" ] && best_v=$ns
      else
        [ "$best_e" -eq 0 ] || [ "$ns" -lt "$best_e" ] && best_e=$ns
      fi
    done
  done
  awk -v s="$shell" -v v="$best_v" -v e="$best_e" -v n="$calls" 'BEGIN {
    printf "%-6s %12.3f %12.3f %8.2f\n", s, v / n / 1e6, e / n / 1e6, v / e }'
done
