# The shell integration when the program's changes arrive cut short, in
# every POSIX shell that is installed (dash, bash, zsh, busybox ash): the
# changes of a run whose values hold the marker text, quotes, line feeds
# and carriage returns are handed to the shell function cut after each of
# their bytes.  Every cut must leave the caller as it was (no caller
# aborted, nothing applied), and only the whole changes may be applied.
# Runs killed while writing: vesk_sh_kill_test.sh.
# Run as: sh vesk_sh_cut_test.sh PATH-TO-VESK SOURCE-DIR
set -eu
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/body.sh" <<'EOF'
set -eu
if [ -n "${ZSH_VERSION:-}" ]; then setopt sh_word_split; fi
failures=0
fail() { printf 'FAIL (%s): %s\n' "$shell_name" "$*"; failures=$((failures + 1)); }
. "$SOURCE_DIR/shell/vesk.sh"
VESK_CODEPAGE=437; export VESK_CODEPAGE

# What the variables of a test hold, as one line of hex digits.
digest() {
  for name in "$@"; do
    eval 'if [ -n "${'"$name"'+set}" ]; then printf "%s=%s|" "$name" "$'"$name"'"; fi'
  done | od -An -tx1 | tr -d ' \n'
}
# Keeps what the variables of $names hold under the prefix $1: "x" and the
# value for a variable that is set, "" for one that is not.
keep() {
  for name in $names; do
    eval "$1$name=\${$name+x}\${$name-}"
  done
}
# Puts the variables back as kept under old_.
restore() {
  for name in $names; do
    eval 'was=$old_'"$name"
    case $was in
      x*) eval "$name=\${was#x}"; export "$name" ;;
      *) unset "$name" ;;
    esac
  done
}
# "old" or "new" when the variables are as kept under that prefix, else
# "mixed"; without a process, as it runs for every cut.
state() {
  is_old=1 is_new=1
  for name in $names; do
    eval 'now=${'"$name"'+x}${'"$name"'-}'
    eval '[ "$now" = "$old_'"$name"'" ] || is_old=0'
    eval '[ "$now" = "$new_'"$name"'" ] || is_new=0'
  done
  if [ "$is_old" = 1 ]; then printf old; elif [ "$is_new" = 1 ]; then printf new; else printf mixed; fi
}

export GONE=old
cat >hostile.vsk <<'STATEMENTS'
V1 = '# vesk: done'
V2 = 'a' + CHR(10) + '# vesk: done' + CHR(10) + 'b'
V3 = CHR(39) + CHR(10) + '# vesk: done' + CHR(10)
V4 = 'x' + CHR(13) + CHR(10) + '# vesk: done' + CHR(13) + CHR(10) + CHR(13)
V5 = CHR(39) + '; touch pwned; ' + CHR(39) + CHR(10) + CHR(92) + 'unset -v V1' + CHR(10) + '# vesk: done'
GONE =
V6 = CHR(10) + CHR(10) + '# vesk: done' + CHR(10) + CHR(10) + CHR(34) + '$(touch pwned)'
STATEMENTS
names='V1 V2 V3 V4 V5 V6 GONE'
VESK_SHELL_FD=1 "$VESK_PROGRAM" -fhostile.vsk >changes
length=$(wc -c <changes | tr -d ' ')
# The program that stands in for vesk hands on the first $1 bytes.
printf '#!/bin/sh\nexec head -c "$1" "$CHANGES" >&9\n' >cutter
chmod +x cutter
export CHANGES="$PWD/changes"

keep old_
VESK_PROGRAM=$PWD/cutter vesk "$length"
keep new_
got=$(digest $names)
want=$(printf 'V1=# vesk: done|V2=a\n# vesk: done\nb|V3='"'"'\n# vesk: done\n|V4=x\r\n# vesk: done\r\n\r|V5='"'"'; touch pwned; '"'"'\n\\unset -v V1\n# vesk: done|V6=\n\n# vesk: done\n\n"$(touch pwned)|' |
  od -An -tx1 | tr -d ' \n')
[ "$got" = "$want" ] || fail "the whole changes: got $got, expected $want"
restore
[ "$(state)" = old ] || fail "the variables were not put back"

# Cut after n bytes: the output without its last line feed is still whole.
partial=0 aborted=0 early=0 missed=0
n=0
while [ "$n" -le "$length" ]; do
  result=$(VESK_PROGRAM=$PWD/cutter vesk "$n" 2>/dev/null; state; printf '|survived')
  case $result in
    old'|survived') [ "$n" -lt $((length - 1)) ] || missed=$((missed + 1)) ;;
    new'|survived') [ "$n" -ge $((length - 1)) ] || early=$((early + 1)) ;;
    mixed'|survived') partial=$((partial + 1)) ;;
    *) aborted=$((aborted + 1)) ;;
  esac
  n=$((n + 1))
done
[ "$partial/$aborted/$early/$missed" = 0/0/0/0 ] ||
  fail "$length cuts: $partial partly applied, $aborted callers aborted, $early applied before the end, $missed whole ones not applied"
[ ! -e pwned ] || fail "a value ran as code"
unset GONE

exit "$failures"
EOF

. "$source_dir/tests/shell/each_shell.sh"
