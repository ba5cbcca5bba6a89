# The zsh module against the shell function in zsh: each case of the table
# runs once through the function of shell/vesk.sh (the program in a process
# of its own) and once through the module's builtin, each in a fresh zsh
# with the same parameters; standard output, standard error, the exit code
# and the exported variables afterwards must be the same.  A read-only
# parameter is an error in zsh that ends the command line; the message
# names where it happened (the function, or the line of the call), which
# is left out.  Not compared: ENVCNT and ENVUSED (see compare_test.sh).
# Then a long loop of calls in one zsh must leave its memory (RSS) and its
# open descriptors where they were.
# Run as: sh zsh_compare_test.sh PATH-TO-VESK SOURCE-DIR PATH-TO-ZSH-VESK.SO
set -eu
program=$1
source_dir=$2
module=$3
module_dir=$(cd "$(dirname "$module")" && pwd -P)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0

printf 'A = 6 * 7\nB = A + 1\nC =\nD = ((\n' >statements.vsk
# A command of that name along a new PATH: zsh must forget where it found
# the old one when VESK changes PATH.
mkdir bin
printf '#!/bin/sh\necho "the ls of the new PATH"\n' >bin/ls
chmod +x bin/ls
long=$(printf 'L = %0300d' 0)

# One case a line: zsh code that calls vesk.
cat >cases <<CASES
vesk 'X := 2*PI gt 6'
vesk 'x = 5'
vesk "GREETING = 'Hello, ' 'world'"
vesk -p 'Y = 1 + 2'
vesk -n 'Y = 1 + 2'
vesk -r 'Y = 1 + 2'
vesk -n -r 'HALF = 1 / 3'
vesk -e 'N = 7'
vesk -e 'N = 3 gt 2'
vesk -e 'N = 300'
vesk -e -n 'T = CHR(65)'
vesk
vesk -h
vesk -H
vesk -v
vesk -x
vesk -en 'N = 1'
vesk 'X = (('
vesk 'GONE ='
vesk 'OLD = OLD + 1'
vesk 'MULTI = CHR(10)'
vesk 'QUOTE = CHR(39)'
vesk 'HIGH = CHR(131) + CHR(150) + CHR(200)'; echo "\${#HIGH}"
vesk 'A.B = 1'
vesk 'RO = 2'
vesk 'RO ='
vesk -f statements.vsk 'RO = 3' 'AFTER = 1'
vesk -f statements.vsk
vesk -f - <statements.vsk
vesk -f nofile.vsk
vesk -f statements.vsk -e
vesk '$long'
VESK_ENVSIZE=\$(( \$(env | wc -c) + 100 )); vesk "BIG = '$(printf %0150d 0)'"
vesk 'P = PATH'
ls /dev/null; vesk "PATH = '$work/bin'"; ls /dev/null
vesk 'Z = FILES' 'extra'
f() { local X=1; vesk 'X = 2'; echo "in f: \$X"; }; f; echo "after f: \${X-unset}"
typeset -i I=5; vesk "I = 'abc'"; vesk 'J = 7'; echo "I=\$I J=\$J"
A=(1 2); vesk 'A = 5' 'AFTER = 1'; echo "\${A[*]}"
W=7 vesk 'V = W'; echo "W=\${W-unset}"
vesk 'SECONDS = 5'; echo "\$SECONDS"
CASES

# run MODE CASE: the case in a fresh zsh, its results in files MODE.*
run() {
  env -i PATH="$PATH" HOME="$work" LC_ALL=C ${LD_PRELOAD:+LD_PRELOAD="$LD_PRELOAD"} \
    ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS"} OLD=41 GONE=bye MULTI=x \
    VESK_PROGRAM="$program" SOURCE_DIR="$source_dir" MODULE_DIR="$module_dir" \
    ENV="$(command -v env)" GREP="$(command -v grep)" SORT="$(command -v sort)" \
    zsh -f -c '
      if [[ $1 = function ]]; then
        . "$SOURCE_DIR/shell/vesk.sh"
      else
        unset VESK_PROGRAM
        module_path+=("$MODULE_DIR")
        zmodload vesk || exit 99
      fi
      readonly RO=1
      export RO
      mode=$1
      TRAPEXIT() {
        "$ENV" | "$GREP" -v -e "^_=" -e "^VESK_PROGRAM=" -e "^ENV=" -e "^GREP=" -e "^SORT=" -e "^MODULE_DIR=" -e "^mode=" | LC_ALL=C "$SORT" >"$mode.env"
      }
      eval "$2" >"$1.out" 2>"$1.err"
    ' zsh "$1" "$2" && echo 0 >"$1.rc" || echo $? >"$1.rc"
  sed -e 's/^.*: \(read-only variable: \)/\1/' \
      -e 's/^.*: \([A-Za-z_0-9]*: inconsistent type for assignment\)$/\1/' \
      "$1.err" >"$1.err.plain"
}

while IFS= read -r case; do
  rm -f function.* module.*
  run function "$case"
  run module "$case"
  for part in out err.plain rc env; do
    # An error inside the function ends that zsh without its exit trap:
    # its parameters afterwards cannot be compared.
    [ "$part" = env ] && [ ! -f function.env ] && continue
    if ! cmp -s "function.$part" "module.$part"; then
      echo "FAIL: $case: $part differs (function, then module):"
      diff "function.$part" "module.$part" | head -10
      failures=$((failures + 1))
    fi
  done
done <cases

# The table must have run for real: a few results by themselves.
run module "vesk 'X := 2*PI gt 6'; echo \"\$X\""
[ "$(cat module.out)" = 1 ] || { echo "FAIL: X is [$(cat module.out)]"; failures=$((failures + 1)); }
run module "vesk -e 'N = 7'"
[ "$(cat module.rc)" = 7 ] || { echo "FAIL: -e gave $(cat module.rc)"; failures=$((failures + 1)); }
run module "vesk 'RO = 2'"
[ "$(cat module.rc)" = 1 ] && [ "$(cat module.err.plain)" = "read-only variable: RO" ] ||
  { echo "FAIL: a read-only parameter gave $(cat module.rc module.err)"; failures=$((failures + 1)); }

# vesk.sh in zsh: the module beside the source tree's build, unless
# VESK_PROGRAM asks for a program; sourced twice, the same.  (The first
# only when the module under test is the one in build/zsh/, which vesk.sh
# of a source tree looks for.)
if [ "$module_dir" = "$(cd "$source_dir/build/zsh" 2>/dev/null && pwd -P)" ]; then
  got=$(env -i PATH="$PATH" zsh -f -c '. "$1/shell/vesk.sh"; . "$1/shell/vesk.sh"; whence -w vesk' zsh "$source_dir")
  [ "$got" = "vesk: builtin" ] || { echo "FAIL: vesk.sh gives [$got] in zsh"; failures=$((failures + 1)); }
fi
got=$(env -i PATH="$PATH" VESK_PROGRAM="$program" zsh -f -c '. "$1/shell/vesk.sh"; whence -w vesk' zsh "$source_dir")
[ "$got" = "vesk: function" ] || { echo "FAIL: with VESK_PROGRAM, vesk.sh gives [$got] in zsh"; failures=$((failures + 1)); }

# The -* report names the module's own directory, never zsh's.
run module "vesk '-*' -n 'X = 1'"
want=$(printf '%s\n' "$module_dir" | tr '/a-z' '\\A-Z')
grep -qF "Debug: EXE = C:$want\\VESK" module.err ||
  { echo "FAIL: the -* report names [$(head -n 1 module.err)], not [C:$want\\VESK]"; failures=$((failures + 1)); }

# A TZ changed between calls counts from the next call on.
run module "export TZ=UTC0; vesk 'A = HOUR'; TZ=XYZ-9; vesk 'B = HOUR'; echo \$(( (B - A + 24) % 24 ))"
[ "$(cat module.out)" = 9 ] || { echo "FAIL: a changed TZ: $(cat module.out)"; failures=$((failures + 1)); }

# A script that zsh reads from standard input, whose next line is the key
# that GETKEY reads: the script goes on after the key.
for mode in function module; do
  if [ "$mode" = function ]; then
    printf '. "$SOURCE_DIR/shell/vesk.sh"\n' >stdin.zsh
  else
    printf 'module_path+=("$MODULE_DIR"); zmodload vesk\n' >stdin.zsh
  fi
  printf '%s\n' "vesk 'K = GETKEY'" 'xecho "K=[$K]"' >>stdin.zsh
  got=$(env -i PATH="$PATH" LC_ALL=C ${LD_PRELOAD:+LD_PRELOAD="$LD_PRELOAD"} \
          ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS"} VESK_PROGRAM="$program" \
          SOURCE_DIR="$source_dir" MODULE_DIR="$module_dir" setsid zsh -f <stdin.zsh 2>&1) || :
  [ "$got" = "K=[x]" ] || { echo "FAIL: $mode, script on standard input: [$got]"; failures=$((failures + 1)); }
done

# Variables too large for the block: nothing runs, as with the function.
run module "VESK_ENVSIZE=60; vesk 'SMALL = 1'; echo \"\$? [\${SMALL-unset}]\""
[ "$(cat module.out)" = "255 [unset]" ] &&
  grep -q "more than the environment size of 60 bytes.*nothing was run" module.err ||
  { echo "FAIL: a block too small: $(cat module.out module.err)"; failures=$((failures + 1)); }

# Many calls in one zsh: after a warm-up, 20,000 more must leave its memory
# and its descriptors where they were.
case ${LD_PRELOAD:-} in
  *libasan*) ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=0"
             export ASAN_OPTIONS ;;
esac
printf 'y' >key
result=$(MODULE_DIR="$module_dir" zsh -f -c '
  module_path+=("$MODULE_DIR")
  zmodload vesk || exit 99
  rss() { awk "/^VmRSS:/ { print \$2 }" /proc/$$/status; }
  fds() { ls /proc/$$/fd | wc -l; }
  calls() {
    local i=0
    while (( i < $1 )); do
      case $((i % 8)) in
        0) vesk "X = $i + 1" ;;
        1) vesk -p "Y = X * 2" >/dev/null ;;
        2) vesk -e "N = $i % 7" || : ;;
        3) vesk "S = ((" 2>/dev/null || : ;;
        4) vesk -h >/dev/null || : ;;
        5) vesk -f statements.vsk 2>/dev/null || : ;;
        6) vesk "K = GETKEY" <key ;;
        7) vesk "GONE =" ;;
      esac
      (( i += 1 ))
    done
  }
  calls 2000
  r1=$(rss) f1=$(fds)
  calls 20000
  r2=$(rss) f2=$(fds)
  [[ $X = 19993 && $K = y ]] || { echo "calls gave X=$X K=$K"; exit 1; }
  echo "$r1 $r2 $f1 $f2"
') || :
set -- $result
if [ $# -ne 4 ]; then
  echo "FAIL: many calls: $result"
  failures=$((failures + 1))
else
  echo "many calls: RSS $1 kB -> $2 kB, descriptors $3 -> $4"
  if [ $(($2 - $1)) -gt 512 ]; then
    echo "FAIL: RSS grew by $(($2 - $1)) kB"
    failures=$((failures + 1))
  fi
  if [ "$3" -ne "$4" ]; then
    echo "FAIL: descriptors went from $3 to $4"
    failures=$((failures + 1))
  fi
fi

[ "$failures" -eq 0 ] && echo "all cases agree"
exit $((failures > 0))
