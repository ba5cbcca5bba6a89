# The bash builtin or the zsh module against the shell function: each case
# of the table runs once through the function of shell/vesk.sh (the
# program in a process of its own) and once through the module's builtin,
# each in a fresh shell with the same variables; standard output, standard
# error, the exit code and the exported variables afterwards must be the
# same.  Messages about read-only variables name where they happened (a
# line of vesk.sh, or of the call), which is left out.  In zsh such an
# error ends the shell, in the function without its exit trap: the
# variables are then not compared.  Not compared: ENVCNT and ENVUSED,
# which also count the variables that the shell gives a new process (_,
# the program's path) and the function's own VESK_SHELL_FD and
# VESK_ENVSIZE; with the builtin there is no process.
# Run as: sh compare_test.sh PATH-TO-VESK SOURCE-DIR PATH-TO-MODULE bash|zsh
set -eu
. "$(dirname "$0")/in_shell.sh"
private_directory
cd "$work"
failures=0

printf 'A = 6 * 7\nB = A + 1\nC =\nD = ((\n' >statements.vsk
# A command of that name along a new PATH: the shell must forget where it found
# the old one when VESK changes PATH.
mkdir bin
printf '#!/bin/sh\necho "the ls of the new PATH"\n' >bin/ls
chmod +x bin/ls
long=$(printf 'L = %0300d' 0)
printf 'a[$(touch pwned)]\n' >subscript.txt

# One case a line: code that calls vesk, for bash and zsh alike.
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
vesk 'L = LINE()' <&-; echo "L=\$L"
vesk 'K = GETKEY' <&-
vesk -f <&-
vesk -f statements.vsk -e
vesk '$long'
VESK_ENVSIZE=\$(( \$(env | wc -c) + 100 )); vesk "BIG = '$(printf %0150d 0)'"
vesk 'P = PATH'
ls /dev/null; vesk "PATH = '$work/bin'"; ls /dev/null
vesk 'Z = FILES' 'extra'
f() { local X=1; vesk 'X = 2'; echo "in f: \$X"; }; f; echo "after f: \${X-unset}"
typeset -i I=5; vesk "I = 'abc'"; vesk 'J = 7'; echo "I=\$I J=\$J"
A=(1 2); vesk 'A = 5' 'AFTER = 1'; echo "\${A[*]}"
vesk 'HIGH = CHR(131) + CHR(150) + CHR(200)'; echo "\${#HIGH}"
vesk -f statements.vsk 'RO = 3' 'AFTER = 1'
printf 'RO = 2\nA.B = 1\nC = 3\n' >order.vsk; vesk -f order.vsk
typeset -i I=5; vesk "I = LINE(1, 'subscript.txt')"; echo "I=\$I"; ls pwned
W=7 vesk 'V = W'; echo "W=\${W-unset}"
vesk 'SECONDS = 5'; echo "\$SECONDS"
"\$ENV" >/dev/null; vesk 'NEW = 1' 'OLD = 42'; vesk 'OLD = 43'; "\$ENV" | "\$GREP" -e ^NEW= -e ^OLD= | "\$SORT"
"\$ENV" >/dev/null; vesk 'GONE ='; vesk 'MULTI = 2'; "\$ENV" | "\$GREP" -c -e ^GONE= -e ^MULTI=
"\$ENV" >/dev/null; typeset -u U=a; export U; "\$ENV" >/dev/null; vesk "U = 'abc'"; "\$ENV" | "\$GREP" ^U=
"\$ENV" >/dev/null; g() { vesk 'G = 1'; }; g; "\$ENV" | "\$GREP" ^G=
"\$ENV" >/dev/null; W=7 vesk 'W2 = 3'; "\$ENV" | "\$GREP" ^W
"\$ENV" >/dev/null; vesk "F = '() { echo hi; }'"; "\$ENV" | "\$GREP" -c ^F=
CASES

# run MODE CASE: the case in a fresh shell, its results in files MODE.*
run() {
  rm -f "$1".*
  env -i PATH="$PATH" HOME="$work" LC_ALL=C ${LD_PRELOAD:+LD_PRELOAD="$LD_PRELOAD"} \
    ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS"} OLD=41 GONE=bye MULTI=x \
    VESK_PROGRAM="$program" SOURCE_DIR="$source_dir" MODULE="$module" LOAD="$load" \
    ENV="$(command -v env)" GREP="$(command -v grep)" SORT="$(command -v sort)" \
    $shell_cmd -c '
      if [ "$1" = function ]; then
        . "$SOURCE_DIR/shell/vesk.sh"
      else
        unset VESK_PROGRAM
        eval "$LOAD" || exit 99
      fi
      readonly RO=1
      export RO
      mode=$1
      trap '"'"'"$ENV" | "$GREP" -v -e "^_=" -e "^VESK_PROGRAM=" -e "^ENV=" -e "^GREP=" \
        -e "^SORT=" -e "^MODULE=" -e "^LOAD=" | LC_ALL=C "$SORT" >"$mode.env"'"'"' EXIT
      eval "$2" >"$1.out" 2>"$1.err"
    ' "$shell" "$1" "$2" && echo 0 >"$1.rc" || echo $? >"$1.rc"
  sed -e 's/^[^:]*: line [0-9]*: //' -e 's/^.*: \(read-only variable: \)/\1/' \
      -e 's/^.*: \([A-Za-z_0-9]*: inconsistent type for assignment\)$/\1/' \
      "$1.err" >"$1.err.plain"
}

# compare CASE: the case through the function and through the module.
compare() {
  run function "$1"
  run builtin "$1"
  for part in out err.plain rc env; do
    # An error that ended the function's zsh skipped its exit trap.
    [ "$part" = env ] && [ ! -f function.env ] && continue
    if ! cmp -s "function.$part" "builtin.$part"; then
      echo "FAIL: $1: $part differs (function, then builtin):"
      diff "function.$part" "builtin.$part" | head -10
      failures=$((failures + 1))
    fi
  done
}

while IFS= read -r case; do
  compare "$case"
done <cases

# Generated cases: a few hundred calls made of random statements, options,
# targets (an integer variable, a name that is no shell name, a read-only
# one among them) and values (texts with quotes, "$(...)", subscripts,
# numbers), from a seed that a failure names; VESK_COMPARE_SEED repeats a
# run, VESK_COMPARE_CASES sets the number.  The cases stop after a
# minute, so a slow machine runs fewer.
seed=${VESK_COMPARE_SEED:-$(date +%s)}
count=${VESK_COMPARE_CASES:-300}
awk -v seed="$seed" -v count="$count" '
  # A text in the double quotes of the shell, as it stands.
  function dq(t) {
    gsub(/[\\$`"]/, "\\\\&", t)
    return "\"" t "\""
  }
  function pick(list,   n, a) { n = split(list, a, "|"); return a[int(rand() * n) + 1] }
  function text(   t) {
    t = pick("abc|a b|it\047\047s|$(touch pwned)|a[$(touch pwned)]|1e300|D:\\|?|-7|007|12|0|=x|`id`|%PATH%")
    return "\047" t "\047"
  }
  function atom() {
    return pick(int(rand() * 2000) - 1000 "|" text() "|A|I|N|OLD|PI|LEN(" text() ")|UPPER(" text() ")|CHR(" int(rand() * 255) + 1 ")|MID(" text() ", 2, 1)|POS(\047b\047, " text() ")|INT(" int(rand() * 100) " / 7)|SQRT(" int(rand() * 100) ")|ROUND(PI, 2)|MAX(3, A)|STRING|((")
  }
  function expr(   e, i, n) {
    e = atom(); n = int(rand() * 3)
    for (i = 0; i < n; i++) e = e " " pick("+|-|*|/|gt|eq|and|or") " " atom()
    return e
  }
  function statement() {
    if (rand() < 0.1) return pick("A|B|I|N|RO|OLD") " ="
    return pick("A|B|C|I|I|N|N|x|A.B|RO|OLD|PATH2") " " pick("=|:=") " " expr()
  }
  function call(   c, n, i) {
    c = "vesk" pick("| -p| -e| -n -p| -r| -e -p|")
    if (rand() < 0.3) {
      n = int(rand() * 3) + 2
      c = "printf \047%s\\n\047"
      for (i = 0; i < n; i++) c = c " " dq(statement())
      return c " >gen.vsk; vesk" pick("| -p| -e") " -f gen.vsk"
    }
    return c " " dq(statement())
  }
  BEGIN {
    srand(seed)
    for (k = 0; k < count; k++) {
      line = "typeset -i I=5; N=3"
      n = int(rand() * 3) + 1
      for (j = 0; j < n; j++) line = line "; " call() "; echo \"rc=$? A=${A-} I=${I-} N=${N-}\""
      print line
    }
  }' >generated
started=$(date +%s)
ran=0
while IFS= read -r case; do
  [ $(($(date +%s) - started)) -lt 60 ] || break
  compare "$case"
  ran=$((ran + 1))
done <generated
echo "$ran generated cases from seed $seed"
[ "$failures" -eq 0 ] || echo "(repeat with VESK_COMPARE_SEED=$seed)"
[ ! -e pwned ] || { echo "FAIL: a value ran as code"; failures=$((failures + 1)); }

# The table must have run for real: a few results by themselves.
run builtin "vesk 'X := 2*PI gt 6'; echo \"\$X\""
[ "$(cat builtin.out)" = 1 ] || { echo "FAIL: X is [$(cat builtin.out)]"; failures=$((failures + 1)); }
run builtin "vesk -e 'N = 7'"
[ "$(cat builtin.rc)" = 7 ] || { echo "FAIL: -e gave $(cat builtin.rc)"; failures=$((failures + 1)); }

# vesk.sh: the module of the source tree's build, unless VESK_PROGRAM asks
# for a program; sourced twice, the same.  (The first only when the module
# under test is the one vesk.sh of a source tree looks for.)
case $shell in
  bash) built=$source_dir/build/vesk.so ;;
  zsh) built=$source_dir/build/zsh/vesk.so ;;
esac
if [ -f "$built" ] && [ "$(cd "$(dirname "$module")" && pwd -P)" = "$(cd "$(dirname "$built")" && pwd -P)" ]; then
  got=$(env -i PATH="$PATH" $shell_cmd -c ". \"\$1/shell/vesk.sh\"; . \"\$1/shell/vesk.sh\"; $kind" \
          "$shell" "$source_dir")
  [ "$got" = builtin ] || { echo "FAIL: vesk.sh gives a $got in $shell"; failures=$((failures + 1)); }
fi
got=$(env -i PATH="$PATH" VESK_PROGRAM="$program" $shell_cmd -c ". \"\$1/shell/vesk.sh\"; $kind" \
        "$shell" "$source_dir")
[ "$got" = function ] || { echo "FAIL: with VESK_PROGRAM, vesk.sh gives a $got in $shell"; failures=$((failures + 1)); }

# In zsh a read-only parameter is an error of the command line.
if [ "$shell" = zsh ]; then
  run builtin "vesk 'RO = 2'"
  [ "$(cat builtin.rc)" = 1 ] && [ "$(cat builtin.err.plain)" = "read-only variable: RO" ] ||
    { echo "FAIL: a read-only parameter gave $(cat builtin.rc builtin.err)"; failures=$((failures + 1)); }
fi

# The -* report names the module's own directory, never the shell's.
run builtin "vesk '-*' -n 'X = 1'"
want=$(cd "$(dirname "$module")" && pwd -P | tr '/a-z' '\\A-Z')
grep -qF "Debug: EXE = C:$want\\VESK" builtin.err ||
  { echo "FAIL: the -* report names [$(head -n 1 builtin.err)], not [C:$want\\VESK]"; failures=$((failures + 1)); }

# A TZ changed between calls counts from the next call on.
run builtin "export TZ=UTC0; vesk 'A = HOUR'; TZ=XYZ-9; vesk 'B = HOUR'; echo \$(( (B - A + 24) % 24 ))"
[ "$(cat builtin.out)" = 9 ] || { echo "FAIL: a changed TZ: $(cat builtin.out)"; failures=$((failures + 1)); }
# So it does when a file's date is the first time the call converts.
touch -d @1000000000 moment.txt
run builtin "export TZ=UTC0; vesk \"A = FILETIME('moment.txt')\"; TZ=XYZ-9; vesk \"B = FILETIME('moment.txt')\"; echo \$A \$B"
[ "$(cat builtin.out)" = "01:46:40 10:46:40" ] ||
  { echo "FAIL: a changed TZ for a file's time: $(cat builtin.out)"; failures=$((failures + 1)); }

# A script that the shell reads from standard input, whose next line is
# the key that GETKEY reads: the shell's read-ahead goes back before the
# call (bash reads ahead, zsh does not), the call's read-ahead after it, so
# the script goes on after the key.
for mode in function builtin; do
  if [ "$mode" = function ]; then
    printf '. "$SOURCE_DIR/shell/vesk.sh"\n' >stdin.sh
  else
    printf '%s\n' "$load" >stdin.sh
  fi
  printf '%s\n' "vesk 'K = GETKEY'" 'xecho "K=[$K]"' >>stdin.sh
  got=$(env -i PATH="$PATH" LC_ALL=C ${LD_PRELOAD:+LD_PRELOAD="$LD_PRELOAD"} \
          ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS"} VESK_PROGRAM="$program" \
          SOURCE_DIR="$source_dir" MODULE="$module" setsid $shell_cmd <stdin.sh 2>&1) || :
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
