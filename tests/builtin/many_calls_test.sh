# A long loop of calls of the bash builtin or the zsh module in one shell:
# after a warm-up of 100,000 calls (assignments, printed results, exit
# codes, syntax errors, help screens, statement files, keys from standard
# input, values refused for an integer variable), 100,000 more must leave the shell's memory (RSS) and its open
# descriptors where they were.  (The warm-up is as long as the round
# measured: zsh keeps texts of a function's commands on a heap of its own
# until the function returns, which then holds room for as many calls.)
# Run as: sh many_calls_test.sh PATH-TO-VESK SOURCE-DIR PATH-TO-MODULE bash|zsh
set -eu
. "$(dirname "$0")/in_shell.sh"
private_directory
printf 'A = 1\nB = A + 1\n' >"$work/statements.vsk"
printf 'y' >"$work/key"
# Under AddressSanitizer freed memory waits in a quarantine before it is
# used again, which would read as growth: no quarantine here.
case ${LD_PRELOAD:-} in
  *libasan*) ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=0"
             export ASAN_OPTIONS ;;
esac

result=$(cd "$work" && MODULE="$module" LOAD="$load" $shell_cmd -c '
  eval "$LOAD" || exit 99
  typeset -i I=1
  export I
  rss() { awk "/^VmRSS:/ { print \$2 }" /proc/$$/status; }
  fds() { ls /proc/$$/fd | wc -l; }
  calls() {
    i=0
    while [ "$i" -lt "$1" ]; do
      case $((i % 9)) in
        0) vesk "X = $i + 1" ;;
        1) vesk -p "Y = X * 2" >/dev/null ;;
        2) vesk -e "N = $i % 7" || : ;;
        3) vesk "S = ((" 2>/dev/null || : ;;
        4) vesk -h >/dev/null || : ;;
        5) vesk -f statements.vsk ;;
        6) vesk "K = GETKEY" <key ;;
        7) vesk "GONE =" ;;
        8) vesk "I = $(( i % 3 ))e300" 2>/dev/null || : ;;
      esac
      i=$((i + 1))
    done
  }
  calls 100000
  r1=$(rss) f1=$(fds)
  calls 100000
  r2=$(rss) f2=$(fds)
  [ "$X" = 100000 ] && [ "$K" = y ] && [ "$I" = 1 ] ||
    { echo "calls gave X=$X K=$K I=$I"; exit 1; }
  echo "$r1 $r2 $f1 $f2"
')
set -- $result
[ $# -eq 4 ] || { echo "FAIL: $result"; exit 1; }
echo "RSS $1 kB -> $2 kB, descriptors $3 -> $4"
status=0
# Bash itself keeps a little (its hash tables grow): far below a leak of
# even a few bytes a call.
if [ $(($2 - $1)) -gt 512 ]; then
  echo "FAIL: RSS grew by $(($2 - $1)) kB"
  status=1
fi
if [ "$3" -ne "$4" ]; then
  echo "FAIL: descriptors went from $3 to $4"
  status=1
fi
exit "$status"
