# The bash builtin against the shell function: each case of the table runs
# once through the function of shell/vesk.sh (the program in a process of
# its own) and once through the builtin, each in a fresh bash with the same
# variables; standard output, standard error, the exit code and the
# exported variables afterwards must be the same.  The function's messages
# about read-only variables name the line of vesk.sh, the builtin's the
# line of the call: the "FILE: line N: " in front of them is left out.
# Not compared: ENVCNT and ENVUSED, which also count the variables that
# bash gives a new process (_, the program's path) and the function's own
# VESK_SHELL_FD and VESK_ENVSIZE; with the builtin there is no process.
# Run as: sh compare_test.sh PATH-TO-VESK SOURCE-DIR PATH-TO-VESK.SO
set -eu
program=$1
source_dir=$2
module=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0

printf 'A = 6 * 7\nB = A + 1\nC =\nD = ((\n' >statements.vsk
# A command of that name along a new PATH: bash must forget where it found
# the old one when VESK changes PATH.
mkdir bin
printf '#!/bin/sh\necho "the ls of the new PATH"\n' >bin/ls
chmod +x bin/ls
long=$(printf 'L = %0300d' 0)

# One case a line: bash code that calls vesk.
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
vesk 'A.B = 1'
vesk 'RO = 2'
vesk 'RO ='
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
declare -i I=5; vesk "I = 'abc'"; vesk 'J = 7'; echo "I=\$I J=\$J"
A=(1 2); vesk 'A = 5'; echo "\${A[*]}"
CASES

# run MODE CASE: the case in a fresh bash, its results in files MODE.*
run() {
  env -i PATH="$PATH" HOME="$work" LC_ALL=C ${LD_PRELOAD:+LD_PRELOAD="$LD_PRELOAD"} \
    ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS"} OLD=41 GONE=bye MULTI=x \
    VESK_PROGRAM="$program" SOURCE_DIR="$source_dir" MODULE="$module" \
    ENV="$(command -v env)" GREP="$(command -v grep)" SORT="$(command -v sort)" \
    bash -c '
      if [ "$1" = function ]; then
        . "$SOURCE_DIR/shell/vesk.sh"
      else
        unset VESK_PROGRAM
        enable -f "$MODULE" vesk || exit 99
      fi
      readonly RO=1
      export RO
      rc=0
      eval "$2" >"$1.out" 2>"$1.err" || rc=$?
      echo "$rc" >"$1.rc"
      "$ENV" | "$GREP" -v -e "^_=" -e "^VESK_PROGRAM=" -e "^ENV=" -e "^GREP=" -e "^SORT=" | LC_ALL=C "$SORT" >"$1.env"
    ' bash "$1" "$2"
  sed 's/^[^:]*: line [0-9]*: //' "$1.err" >"$1.err.plain"
}

while IFS= read -r case; do
  run function "$case"
  run builtin "$case"
  for part in out err.plain rc env; do
    if ! cmp -s "function.$part" "builtin.$part"; then
      echo "FAIL: $case: $part differs (function, then builtin):"
      diff "function.$part" "builtin.$part" | head -10
      failures=$((failures + 1))
    fi
  done
done <cases

# The table must have run for real: a few results by themselves.
run builtin "vesk 'X := 2*PI gt 6'; echo \"\$X\""
[ "$(cat builtin.out)" = 1 ] || { echo "FAIL: X is [$(cat builtin.out)]"; failures=$((failures + 1)); }
run builtin "vesk -e 'N = 7'"
[ "$(cat builtin.rc)" = 7 ] || { echo "FAIL: -e gave $(cat builtin.rc)"; failures=$((failures + 1)); }

# vesk.sh in bash: the builtin beside the source tree's build, unless
# VESK_PROGRAM asks for a program.  (The first only when the module under
# test is the one in build/, which vesk.sh of a source tree looks for.)
if [ "$(dirname "$module")" = "$(cd "$source_dir/build" 2>/dev/null && pwd)" ]; then
  got=$(env -i PATH="$PATH" bash -c '. "$1/shell/vesk.sh"; type -t vesk' bash "$source_dir")
  [ "$got" = builtin ] || { echo "FAIL: vesk.sh gives a $got in bash"; failures=$((failures + 1)); }
fi
got=$(env -i PATH="$PATH" VESK_PROGRAM="$program" bash -c '. "$1/shell/vesk.sh"; type -t vesk' bash "$source_dir")
[ "$got" = function ] || { echo "FAIL: with VESK_PROGRAM, vesk.sh gives a $got in bash"; failures=$((failures + 1)); }

# The -* report names the builtin's own directory, never bash's.
run builtin "vesk '-*' -n 'X = 1'"
want=$(cd "$(dirname "$module")" && pwd -P | tr '/a-z' '\\A-Z')
grep -qF "Debug: EXE = C:$want\\VESK" builtin.err ||
  { echo "FAIL: the -* report names [$(head -n 1 builtin.err)], not [C:$want\\VESK]"; failures=$((failures + 1)); }

# A TZ changed between calls counts from the next call on.
run builtin "export TZ=UTC0; vesk 'A = HOUR'; TZ=XYZ-9; vesk 'B = HOUR'; echo \$(( (B - A + 24) % 24 ))"
[ "$(cat builtin.out)" = 9 ] || { echo "FAIL: a changed TZ: $(cat builtin.out)"; failures=$((failures + 1)); }

# A script that bash reads from standard input, whose next line is the key
# that GETKEY reads: bash's read-ahead goes back before the call, the
# call's read-ahead after it, so the script goes on after the key.
for mode in function builtin; do
  if [ "$mode" = function ]; then
    printf '. "$SOURCE_DIR/shell/vesk.sh"\n' >stdin.sh
  else
    printf 'enable -f "$MODULE" vesk\n' >stdin.sh
  fi
  printf '%s\n' "vesk 'K = GETKEY'" 'xecho "K=[$K]"' >>stdin.sh
  got=$(env -i PATH="$PATH" LC_ALL=C ${LD_PRELOAD:+LD_PRELOAD="$LD_PRELOAD"} \
          ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS"} VESK_PROGRAM="$program" \
          SOURCE_DIR="$source_dir" MODULE="$module" setsid bash <stdin.sh 2>&1) || :
  [ "$got" = "K=[x]" ] || { echo "FAIL: $mode, script on standard input: [$got]"; failures=$((failures + 1)); }
done

# Variables too large for the block: nothing runs, as with the function
# (whose message counts the variables of its process, which differ).
run builtin "VESK_ENVSIZE=60; vesk 'SMALL = 1'; echo \"\$? [\${SMALL-unset}]\""
[ "$(cat builtin.out)" = "255 [unset]" ] &&
  grep -q "more than the environment size of 60 bytes.*nothing was run" builtin.err ||
  { echo "FAIL: a block too small: $(cat builtin.out builtin.err)"; failures=$((failures + 1)); }

[ "$failures" -eq 0 ] && echo "all cases agree"
exit $((failures > 0))
