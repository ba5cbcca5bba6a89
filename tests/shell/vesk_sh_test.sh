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

# Names that are no shell names are skipped with a warning.
warning=$(vesk 'A.B = 1' 2>&1 >/dev/null)
case $warning in
  *'"A.B" is not a valid shell name'*) ;;
  *) fail "no warning for A.B: [$warning]" ;;
esac
expect "invalid name" "$(env | grep -c '^A\.B=' || :)" 0

# Nothing is run or applied when the program or its helper is missing.
rc=0; VESK_PROGRAM=/nonexistent/vesk vesk 'MISSING = 1' 2>/dev/null || rc=$?
expect "missing program" "$rc/${MISSING-unset}" 127/unset
mkdir lonely
printf '#!/bin/sh\ntouch ran\n' >lonely/vesk
chmod +x lonely/vesk
rc=0; PATH=/usr/bin:/bin VESK_PROGRAM=$PWD/lonely/vesk vesk 'X = 1' 2>/dev/null || rc=$?
expect "missing helper" "$rc" 127
[ ! -e ran ] || fail "the program ran without its helper"

# A block too small for the exported variables: the program does not run.
rc=0; VESK_ENVSIZE=10 vesk 'SMALL = 1' 2>/dev/null || rc=$?
expect "block too small" "$rc/${SMALL-unset}" 255/unset

# The block and its directory are gone afterwards.
expect "temporary files left" "$(ls "$TMPDIR")" ""
exit "$failures"
EOF

status=0
ran=0
for shell in dash bash zsh "busybox ash"; do
  set -- $shell
  if ! command -v "$1" >/dev/null 2>&1 || ! $shell -c : 2>/dev/null; then
    echo "skip: $shell is not installed"
    continue
  fi
  dir="$work/$1"
  mkdir -p "$dir/tmp"
  if (cd "$dir" && env VESK_PROGRAM="$program" SOURCE_DIR="$source_dir" \
        TMPDIR="$dir/tmp" shell_name="$shell" $shell "$work/body.sh"); then
    echo "ok: $shell"
    ran=$((ran + 1))
  else
    echo "FAILED: $shell"
    status=1
  fi
done
[ "$ran" -gt 0 ] || [ "$status" -ne 0 ] || echo "no shell ran"
exit "$status"
