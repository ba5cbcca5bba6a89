# Output into a pipe whose reader has gone: the program of the function
# dies of SIGPIPE alone, and its call ends with 141, changing nothing.  The
# module's call does the same, and the shell that made it lives on.  A
# shell that ignores SIGPIPE passes that on to the program, which then sees
# the write fail and goes on: so does the module.
# Run as: sh broken_pipe_test.sh PATH-TO-VESK SOURCE-DIR PATH-TO-MODULE bash|zsh
set -eu
. "$(dirname "$0")/in_shell.sh"
private_directory
failures=0

# One case a line: code that calls vesk | what the shell then says on
# standard error.  The reader of the pipe ends before the call writes.
cat >"$work/cases" <<'CASES'
vesk -p 'X = 1'|rc=141 X=unset
vesk -h|rc=141 X=unset
vesk -r -n 'X = 1'|rc=141 X=unset
trap '' PIPE; vesk -p 'X = 1'|rc=0 X=1
CASES
while IFS='|' read -r call want; do
  for mode in builtin function; do
    if [ "$mode" = function ]; then
      setup='. "$SOURCE_DIR/shell/vesk.sh"'
    else
      setup="unset VESK_PROGRAM; $load"
    fi
    got=$(env -i PATH="$PATH" LC_ALL=C ${LD_PRELOAD:+LD_PRELOAD="$LD_PRELOAD"} \
            ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS"} VESK_PROGRAM="$program" \
            SOURCE_DIR="$source_dir" MODULE="$module" $shell_cmd -c "
      $setup || exit 99
      { sleep 1; $call; echo \"rc=\$? X=\${X-unset}\" >&2; } | true
      echo alive >&2" 2>&1 >/dev/null) || :
    if [ "$got" != "$want
alive" ]; then
      echo "FAIL ($mode): $call: got [$got], want [$want alive]"
      failures=$((failures + 1))
    fi
  done
done <"$work/cases"
[ "$failures" -eq 0 ] && echo "all cases pass"
exit $((failures > 0))
