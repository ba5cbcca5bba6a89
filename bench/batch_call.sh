#!/bin/sh
# The cost of one plain `vesk` (vesk.exe setting its result in the cmd.exe
# that runs it) under wine's cmd.exe, side by side with `call vesk.cmd`,
# `set /a` and the usual idiom for a program's result, for /f over
# `vesk.exe -n`.  Each idiom runs CALLS times in one batch file, with a new
# value each time (a run that changes nothing has nothing to set); the time
# of a batch file that loops without doing anything is taken off.
#
#   bench/batch_call.sh [CALLS]
#
# CALLS defaults to 50.  Needs build-windows/ (scripts/build-windows.sh)
# and wine; uses a wine prefix of its own, removed at the end.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
calls=${1:-50}
[ -x "$root/build-windows/vesk.exe" ] ||
  { echo "no build-windows/vesk.exe (run scripts/build-windows.sh)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/vesk-bench.XXXXXX")
WINEPREFIX=$work/prefix
WINEDEBUG=-all
WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
mkdir "$WINEPREFIX"
wineserver -p
wineboot -i >/dev/null 2>&1
cp "$root/build-windows/vesk.exe" "$root/shell/vesk.cmd" "$work/"
cd "$work"

body() {
  case $1 in
    empty) echo 'rem' ;;
    direct) echo 'vesk X = %%i + 2' ;;
    call) echo 'call vesk.cmd X = %%i + 2' ;;
    seta) echo 'set /a X=%%i+2 >nul' ;;
    forf) echo "for /f \"delims=\" %%a in ('vesk.exe -n X = %%i + 2') do set \"%%a\"" ;;
  esac
}

# Milliseconds for one batch file that runs the idiom CALLS times.
elapsed() {
  { echo '@echo off'
    echo "for /l %%i in (1,1,$calls) do $(body "$1")"
    echo "if not \"%X%\"==\"$((calls + 2))\" if not \"%X%\"==\"\" echo X is %X%, not $((calls + 2))"
  } | sed 's/$/\r/' > "bench-$1.cmd"
  start=$(date +%s%N)
  wine cmd /c "bench-$1.cmd" < /dev/null
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}

wine cmd /c rem  # warm up
empty=$(elapsed empty)
printf '%-38s %10s\n' "idiom ($calls calls each)" "ms/call"
for idiom in direct call seta forf; do
  t=$(elapsed "$idiom")
  case $idiom in
    direct) name='vesk X = %%i + 2' ;;
    call) name='call vesk.cmd X = %%i + 2' ;;
    seta) name='set /a X=%%i+2' ;;
    forf) name="for /f ... ('vesk.exe -n X = %%i + 2')" ;;
  esac
  awk -v n="$name" -v t="$t" -v e="$empty" -v c="$calls" \
    'BEGIN { printf "%-38s %10.2f\n", n, (t - e) / c }'
done
