# The shell integration when the program's changes arrive cut short, in
# every POSIX shell that is installed (dash, bash, zsh, busybox ash).
# Run as: sh vesk_sh_cut_test.sh PATH-TO-VESK SOURCE-DIR
#
# 1. Every cut: the changes of a run whose values hold the marker text,
#    quotes, line feeds and carriage returns are handed to the shell
#    function cut after each of their bytes.  Every cut must leave the
#    caller as it was, and only the whole changes may be applied.
# 2. Killed runs: the program writes more than a pipe holds, a given number
#    of bytes reaches the function and the program is then killed while it
#    waits to write the rest; at random cuts and right after each copy of
#    the marker text inside a value (the cuts that a check of the last line
#    alone would take for complete).
# In both, no caller may be aborted by what it was handed.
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

# --- 1. Every cut -----------------------------------------------------------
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

# --- 2. Killed runs ---------------------------------------------------------
# 200 values of 200 quotes, a line feed and the marker text: far more
# changes than a pipe holds.
quotes=''
i=0
while [ "$i" -lt 200 ]; do quotes="$quotes'"; i=$((i + 1)); done
printf '%s\n' "$quotes" >quotes.txt
: >big.vsk
i=100
while [ "$i" -lt 300 ]; do
  printf "V%s = LINE(1,'quotes.txt') + CHR(10) + '# vesk: done'\n" "$i" >>big.vsk
  i=$((i + 1))
done
VESK_ENVSIZE=65535; export VESK_ENVSIZE
VESK_SHELL_FD=1 "$VESK_PROGRAM" -fbig.vsk >bigchanges
total=$(wc -c <bigchanges | tr -d ' ')
# A cut leaves the program blocked on a full pipe only while more than the
# pipe holds (64 KiB) is still to come.
last=$((total - 70000))
[ "$last" -gt 70000 ] || fail "the changes are too short for the test: $total bytes"

# The program that stands in for vesk runs the real one with its changes
# going into a FIFO, passes the first $CUT bytes on to descriptor 9, then
# kills the program, which is waiting to write the rest.
cat >killer <<'KILLER'
#!/bin/sh
fifo=$PWD/fifo.$$
mkfifo "$fifo"
exec 3<>"$fifo"
"$REAL_VESK" "$@" 9>"$fifo" &
pid=$!
if [ "$CUT" -gt 0 ]; then
  dd bs="$CUT" count=1 iflag=fullblock <&3 >&9 2>/dev/null
fi
sleep 0.05
kill -9 "$pid"
rc=0; wait "$pid" || rc=$?
rm -f "$fifo"
exit "$rc"
KILLER
chmod +x killer

# The worst cuts: right after each copy of the marker text (the first, the
# last, and those around 64 KiB), then random ones.
worst=$(grep -abo '# vesk: done' bigchanges | cut -d: -f1 |
  awk -v last="$last" '{ at = $1 + 12 } at <= last { print at }' |
  awk 'NR == 1 { print } $1 >= 65000 && $1 <= 66600 { print } { end = $1 } END { print end }')
seed=$(date +%s)
random=$(awk -v seed="$seed" -v last="$last" 'BEGIN { srand(seed); for (i = 0; i < 12; i++) print int(rand() * last) }')
killed=0
for cut in 0 $worst $random; do
  state=$( (rc=0; CUT=$cut REAL_VESK=$VESK_PROGRAM VESK_PROGRAM=$PWD/killer vesk -fbig.vsk 2>/dev/null || rc=$?
            printf '%s/%s/%s|survived' "$rc" "${V100-unset}" "${V299-unset}"); printf '|end')
  case $state in
    '137/unset/unset|survived|end') killed=$((killed + 1)) ;;
    *'|survived|end') fail "killed after $cut of $total bytes (random seed $seed): ${state%%|*}" ;;
    *) fail "killed after $cut of $total bytes (random seed $seed): the caller was aborted" ;;
  esac
done
[ "$killed" -gt 10 ] || fail "only $killed killed runs"
# And the whole changes arrive when nothing kills the run.
vesk -fbig.vsk
expect_value=$(printf '%s\n# vesk: done' "$quotes")
[ "${V100-unset}" = "$expect_value" ] && [ "${V299-unset}" = "$expect_value" ] ||
  fail "the big changes were not applied"
[ -z "$(find . -name 'fifo.*')" ] || fail "a FIFO was left"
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
  mkdir -p "$dir"
  if (cd "$dir" && env VESK_PROGRAM="$program" SOURCE_DIR="$source_dir" \
        shell_name="$shell" $shell "$work/body.sh"); then
    echo "ok: $shell"
    ran=$((ran + 1))
  else
    echo "FAILED: $shell"
    status=1
  fi
done
[ "$ran" -gt 0 ] || [ "$status" -ne 0 ] || echo "no shell ran"
exit "$status"
