# The function of shell/vesk.sh under every shell option that a script may
# set, in each shell that knows the option: the call applies its changes,
# returns the program's exit code, and leaves the options as they were.
# And with standard input closed, the program's stays closed: it sees the
# end of its input at once (the capture's pipe must not stand in for it).
# Run as: sh vesk_sh_options_test.sh PATH-TO-VESK SOURCE-DIR
set -eu
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/body.sh" <<'EOF_BODY'
failures=0
fail() { printf 'FAIL (%s): %s\n' "$shell_name" "$*"; failures=$((failures + 1)); }
. "$SOURCE_DIR/shell/vesk.sh"
export KEPT=1 GONE=1
printf 'S = 6 * 7\n' >statements.vsk
for option in -k -u -e -f -a -C -b -h -m -x -v -o\ posix -o\ nounset -o\ errexit \
              -o\ pipefail -o\ noglob -o\ allexport -o\ noclobber -o\ keyword \
              -o\ shwordsplit -o\ kshglob -o\ nomultios -o\ extendedglob -o\ ksharrays \
              -o\ rcexpandparam -o\ globsubst -o\ warncreateglobal; do
  # Only options that this shell knows.
  ( set $option ) 2>/dev/null || continue
  got=$( (
    set $option
    before=$-
    vesk 'SUM = 2 + 3'
    rc=$?
    vesk 'GONE ='
    vesk -e 'CODE = 7' || rc2=$?
    vesk -f statements.vsk
    [ "$before" = "$-" ] || echo "options went from $before to $-"
    printf '%s|%s|%s|%s|%s|%s' "$rc" "${rc2:-0}" "$SUM" "${GONE-unset}" "$KEPT" "$S"
    sh -c 'printf "|%s" "${SUM-unset}"'
  ) 2>/dev/null )
  [ "$got" = "0|7|5|unset|1|42|5" ] || fail "set $option: got [$got]"
done

# Standard input closed: end of input at once, never the function's pipe
# (a hang is cut short, and fails).  No terminal, so that GETKEY reads
# standard input.
closed() {
  timeout 20 setsid -w $shell_name -c '. "$SOURCE_DIR/shell/vesk.sh"; '"$1" 2>&1 || :
}
got=$(closed 'vesk "L = LINE()" <&-; echo "rc=$? L=$L"')
[ "$got" = "rc=0 L=?" ] || fail "LINE with standard input closed: [$got]"
got=$(closed 'vesk "K = GETKEY" <&-; echo "rc=$?"')
case $got in
  *"Keyboard input has ended"*"rc=255") ;;
  *) fail "GETKEY with standard input closed: [$got]" ;;
esac
got=$(closed 'vesk -f <&-; echo "rc=$?"')
case $got in
  *"rc=255") ;;
  *) fail "-f with standard input closed: [$got]" ;;
esac
exit "$failures"
EOF_BODY
. "$source_dir/tests/shell/each_shell.sh"
