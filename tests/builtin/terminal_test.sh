# The bash builtin or the zsh module on a real terminal: tmux runs the
# interactive shell in a pane, send-keys types, capture-pane reads the
# screen.  Keys reach GETKEY;
# the quit key ends the call with 131, and Ctrl-C a call at a key prompt
# or reading statements from the terminal with 130, applying nothing, while
# the shell goes on; a
# script's trap on INT is still in force after calls; the terminal's
# settings and the shell's descriptors are the same afterwards.
# Run as: sh terminal_test.sh PATH-TO-VESK SOURCE-DIR PATH-TO-MODULE bash|zsh
set -eu
. "$(dirname "$0")/in_shell.sh"
. "$(dirname "$0")/../shell/tmux_session.sh"
screen() { T capture-pane -p -t t; }
# wait_for TEXT: up to 5 seconds for the text to show.
wait_for() {
  i=0
  until screen | grep -qF -- "$1"; do
    if ! T has-session -t t 2>/dev/null; then
      fail "the shell has gone while waiting for [$1]"
      exit 1
    fi
    i=$((i + 1))
    if [ $i -ge 50 ]; then
      fail "timed out waiting for [$1]; the screen:"
      screen | sed '/^$/d'
      return 1
    fi
    sleep 0.1
  done
}
type_line() { T send-keys -t t -l "$1"; T send-keys -t t Enter; }
clear_screen() { T send-keys -t t C-l; T clear-history -t t; sleep 0.2; }

env -i PATH="$PATH" HOME="$work" TERM=xterm LC_ALL=C MODULE="$module" LOAD="$load" \
  ${LD_PRELOAD:+LD_PRELOAD="$LD_PRELOAD"} ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS"} \
  tmux -S "$sock" -f /dev/null new-session -d -x 80 -y 24 -s t "$shell_cmd -i"
T set-option -g status off >/dev/null
type_line 'PS1="$ "; eval "$LOAD"; fds0=$(ls /proc/$$/fd | wc -l); tty0=$(stty -g); echo ready'
wait_for ready

# Keys, three calls: each opens the terminal and must close it again.
for key in a b c; do
  clear_screen
  type_line 'vesk "K = GETKEY"; echo "got rc=$? K=[$K]"'
  sleep 0.3
  T send-keys -t t -l "$key"
  wait_for "got rc=0 K=[$key]" || true
done
clear_screen
type_line 'echo "fds $(ls /proc/$$/fd | wc -l) of $fds0, tty $([ "$(stty -g)" = "$tty0" ] && echo same)"'
wait_for "tty same" || true
screen | grep -q 'fds \([0-9]*\) of \1,' || fail "descriptors changed: $(screen | grep fds)"

# The quit key ends the call, not the shell.
clear_screen
type_line 'vesk "K = GETKEY"; echo "quit rc=$?"'
sleep 0.3
T send-keys -t t 'C-\'
wait_for "quit rc=131" || true
type_line 'echo "alive, tty $([ "$(stty -g)" = "$tty0" ] && echo same)"'
wait_for "alive, tty same" || true

# Ctrl-C at a key prompt and in a field: the call ends, nothing is
# stored, the shell ends the command line and gives its prompt, and the
# terminal is as it was.
for statement in "K = GETKEY('123q')" "K = GETSTR(5, 'ab')"; do
  clear_screen
  type_line "unset K; vesk \"$statement\"; echo not reached"
  sleep 0.5
  T send-keys -t t C-c
  sleep 0.3
  type_line 'echo "after rc=$? K=[${K-unset}] tty $([ "$(stty -g)" = "$tty0" ] && echo same)"'
  wait_for "after rc=130 K=[unset] tty same" || true
  screen | grep -qx "not reached" && fail "[$statement]: the command line went on after Ctrl-C"
done

# Ctrl-C while statements come from the terminal: the call ends at once,
# the statement already run changes nothing, and the shell ends the
# command line.
clear_screen
type_line 'unset A; vesk -f; echo not reached'
sleep 0.3
type_line 'A = 1'
sleep 0.3
T send-keys -t t C-c
sleep 0.3
type_line 'echo "after rc=$? A=[${A-unset}]"'
wait_for "after rc=130 A=[unset]" || true
screen | grep -qx "not reached" && fail "the command line went on after Ctrl-C"

# A script's trap on INT outlives the calls, and runs for a Ctrl-C that
# ended a call.
cat >"$work/script.sh" <<'SCRIPT'
trap 'echo trapped' INT
eval "$LOAD"
vesk 'K = GETKEY'
echo "key rc=$? K=[$K]"
kill -s INT $$
vesk -f
echo "file rc=$?"
SCRIPT
clear_screen
type_line "$shell_cmd $work/script.sh"
sleep 0.5
T send-keys -t t -l z
wait_for "key rc=0 K=[z]" || true
wait_for "trapped" || true
sleep 0.3
T send-keys -t t C-c
wait_for "file rc=130" || true
[ "$(screen | grep -c trapped)" = 2 ] || fail "the trap ran $(screen | grep -c trapped) times, not twice"

[ "$failures" -eq 0 ] && echo "all terminal cases pass"
exit $((failures > 0))
