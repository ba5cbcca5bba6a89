# The shell integration under every POSIX shell that is installed: dash,
# bash, zsh and busybox ash.  Run as: sh vesk_sh_test.sh PATH-TO-VESK SOURCE-DIR
# Each shell runs the same script under `set -eu`; a shell that is missing
# is skipped with a note.
set -eu
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/body.sh" <<'EOF'
set -eu
failures=0
fail() { printf 'FAIL (%s): %s\n' "$shell_name" "$*"; failures=$((failures + 1)); }
expect() {  # expect WHAT ACTUAL EXPECTED
  [ "$2" = "$3" ] || fail "$1: got [$2], expected [$3]"
}
exported() { sh -c 'printf "%s" "${'"$1"'-unset}"'; }

# Aliases named like the commands vesk.sh uses must not change it; they are
# in force while it is read.
if [ -n "${BASH_VERSION:-}" ]; then shopt -s expand_aliases; fi
alias test=false
alias printf='echo hijacked'
alias export='echo hijacked'
alias unset='echo hijacked'
alias eval='echo hijacked'
alias local='echo hijacked'
alias return='echo hijacked'
alias cd='echo hijacked'
alias vesk='echo hijacked'
. "$SOURCE_DIR/shell/vesk.sh"
. "$SOURCE_DIR/shell/vesk.sh"   # sourcing twice is harmless
vesk 'AL = 1'
unalias test printf export unset eval local return cd
expect "aliases" "$(exported AL)" 1

# Set, change, delete; the exit code comes back.
export CHANGED=old GONE=1 KEPT='a b'
vesk 'NEW = 5'
vesk 'CHANGED = new'
vesk 'GONE ='
rc=0; vesk -e 'LEVEL = 7' || rc=$?
expect "new" "$(exported NEW)" 5
expect "changed" "$(exported CHANGED)" new
expect "deleted" "${GONE-unset}" unset
expect "kept" "$(exported KEPT)" 'a b'
expect "exit code" "$rc" 7
expect "set with -e" "$LEVEL" 7
rc=0; vesk -n -e 'UNSET = 3' >/dev/null || rc=$?
expect "-n exit code" "$rc" 3
expect "-n changes nothing" "${UNSET-unset}" unset
expect "-p prints" "$(vesk -p 'PRINTED = 4')" PRINTED=4

# DOS names are upper case: a lower-case variable replaced by an
# assignment leaves under its new name.
export lower=1
vesk 'LOWER = 2'
expect "lower-case replaced" "${lower-unset}/$(exported LOWER)" unset/2

# Values are data, whatever they hold.  CHR(255) is the byte 255 under
# code page 437 (under UTF-8 it would be the no-break space), whatever the
# locale of the machine that runs the tests.
VESK_CODEPAGE=437; export VESK_CODEPAGE
vesk "HOSTILE = '\$(touch pwned) \`touch pwned\` \"q\" \\ ' + CHR(39) + ';x' + CHR(10) + 'y' + CHR(255)"
want=$(printf '$(touch pwned) `touch pwned` "q" \\ '"'"';x\nyZ' | tr Z '\377')
expect "hostile value" "$HOSTILE" "$want"
[ ! -e pwned ] || fail "a value ran as code"

# Every byte a value can hold: 1 to 255 but "=" (61), eight to a variable
# (each value framed by "x", which command substitution leaves alone).
: >bytes.vsk
n=0
first=1
while [ "$first" -le 255 ]; do
  last=$((first + 7))
  [ "$last" -le 255 ] || last=255
  statement="B$n = 'x'"
  octal=''
  i=$first
  while [ "$i" -le "$last" ]; do
    if [ "$i" -ne 61 ]; then
      statement="$statement + CHR($i)"
      octal="$octal\\$(printf '%03o' "$i")"
    fi
    i=$((i + 1))
  done
  first=$((last + 1))
  printf '%s + %s\n' "$statement" "'x'" >>bytes.vsk
  printf "x${octal}x" >"want$n"
  n=$((n + 1))
done
vesk -fbytes.vsk
i=0
while [ "$i" -lt "$n" ]; do
  eval "got=\$B$i"
  expect "bytes B$i" "$(printf '%s' "$got" | od -An -tx1)" "$(od -An -tx1 <"want$i")"
  i=$((i + 1))
done

# Names that are no shell names are skipped with a warning.
warning=$(vesk 'A.B = 1' 2>&1 >/dev/null)
case $warning in
  *'"A.B" is not a valid shell name'*) ;;
  *) fail "no warning for A.B: [$warning]" ;;
esac
expect "invalid name" "$(env | grep -c '^A\.B=' || :)" 0

# Removed and set again in one run: the last state counts.
export AGAIN=old SAME=kept
printf 'AGAIN =\nAGAIN = new\nSAME =\nSAME = kept\nGONE2 = 1\nGONE2 =\n' >again.vsk
vesk -fagain.vsk
expect "removed and set again" "$(exported AGAIN)/$(exported SAME)/${GONE2-unset}" new/kept/unset

# A value that holds "=" is replaced, and one with a 0 byte refused.
export EQ='a=b'
vesk 'EQ = c'
expect "value with =" "$(exported EQ)" c
rc=0; vesk "NUL = 'a' + CHR(0) + 'b'" 2>/dev/null || rc=$?
expect "value with a 0 byte" "$rc/${NUL-unset}" 255/unset

# Standard output closed: the program runs with it closed, and the
# changes still arrive.
vesk -p 'CLOSED = 1' >&-
expect "standard output closed" "$(exported CLOSED)" 1

# Nothing is applied without the marker that ends the program's commands.
printf '#!/bin/sh\nprintf "export FORGED=1\\n" >&9\nexit 3\n' >nomarker
chmod +x nomarker
rc=0; VESK_PROGRAM=$PWD/nomarker vesk 'X = 1' || rc=$?
expect "no marker" "$rc/${FORGED-unset}" 3/unset

# A run killed before its end changes nothing.
mkfifo statements
(printf 'KILLED = 1\n'; sleep 2) >statements &
writer=$!
printf '#!/bin/sh\n(sleep 0.5; kill -9 $$) &\nexec "$REAL_VESK" "$@"\n' >killer
chmod +x killer
rc=0; REAL_VESK=$VESK_PROGRAM VESK_PROGRAM=$PWD/killer vesk -f <statements || rc=$?
expect "killed run" "$rc/${KILLED-unset}" 137/unset
kill "$writer" 2>/dev/null || :

# Nothing is run or applied when the program is missing.
rc=0; VESK_PROGRAM=/nonexistent/vesk vesk 'MISSING = 1' 2>/dev/null || rc=$?
expect "missing program" "$rc/${MISSING-unset}" 127/unset

# An environment too large for its block: nothing runs, nothing changes.
rc=0; err=$(VESK_ENVSIZE=10 vesk -e 'SMALL = 1' 2>&1) || rc=$?
expect "block too small" "$rc/${SMALL-unset}" 255/unset
case $err in
  *'more than the environment size of 10 bytes'*'nothing was run'*) ;;
  *) fail "no message for a small block: [$err]" ;;
esac
rc=0; err=$(HUGE=$(head -c 70000 /dev/zero | tr '\0' h) vesk -e 'SMALL = 1' 2>&1) || rc=$?
expect "environment over 65535 bytes" "$rc/${SMALL-unset}" 255/unset
case $err in
  *'more than an environment block can hold'*) ;;
  *) fail "no message for a huge environment: [$err]" ;;
esac

# The program on its own, with descriptor N not open: there is no master
# environment, which it says, and nothing is written.
rc=0; err=$(VESK_SHELL_FD=7 "$VESK_PROGRAM" 'X = 1' 2>&1 7>&-) || rc=$?
expect "descriptor not open" "$rc/$err" "255/VESK: Warning: Out of environment space!
  X = 1
  ^ there is no master environment to store X in
VESK: Hint: to store results, source vesk.sh or set VESK_MASTER; -n/-p print"

# Nothing is left behind.
expect "temporary files left" "$(ls "$TMPDIR")" ""
exit "$failures"
EOF

. "$source_dir/tests/shell/each_shell.sh"
