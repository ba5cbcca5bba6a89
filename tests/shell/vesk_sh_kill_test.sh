# The shell integration when the program is killed while it writes its
# changes, in every POSIX shell that is installed (dash, bash, zsh, busybox
# ash).  The program writes more than a pipe holds; a given number of bytes
# reaches the shell function, and the program is then killed while it
# waits to write the rest: at random cuts, and right after copies of the
# marker text inside a value (the cuts that a check of the last line alone
# would take for complete).  No caller may be aborted, and nothing may be
# applied.
# Run as: sh vesk_sh_kill_test.sh PATH-TO-VESK SOURCE-DIR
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
            printf '%s/V100 %s/V299 %s|survived' "$rc" "${V100+applied}" "${V299+applied}"); printf '|end')
  case $state in
    '137/V100 /V299 |survived|end') killed=$((killed + 1)) ;;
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

. "$source_dir/tests/shell/each_shell.sh"
