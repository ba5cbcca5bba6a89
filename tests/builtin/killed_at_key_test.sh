# A shell killed from outside while `vesk` waits for a key, on a real
# terminal (tmux): SIGHUP or SIGALRM ends the shell, from its own handler
# (zsh's always for SIGHUP, bash's and zsh's for both when interactive) or
# by the signal's default action, in the middle of a call of the module
# (bash builtin or zsh module) or of the shell function.  The shell that
# started it (dash, which keeps no settings of its own) must find the
# terminal as it was: the same settings, typed text echoed, a command
# line run; and no program of the function may be left reading keys.
# Run as: sh killed_at_key_test.sh PATH-TO-VESK SOURCE-DIR PATH-TO-MODULE bash|zsh
set -eu
vesk=$1
SOURCE_DIR=$2
. "$(dirname "$0")/in_shell.sh"
. "$(dirname "$0")/../shell/tmux_session.sh"

# The shell under test: `vesk` is the module (WAY=module) or the function
# running the program; its process id goes to $PIDFILE before the key
# prompt.
cat >"$work/ask.sh" <<'SCRIPT'
if [ "$WAY" = module ]; then
  eval "$LOAD"
else
  VESK_PROGRAM=$PROGRAM
  . "$SOURCE_DIR/shell/vesk.sh"
fi
echo $$ >"$PIDFILE"
vesk "K = GETKEY"
echo "the call returned: $?"
SCRIPT

env -i PATH="$PATH" HOME="$work" TERM=xterm LC_ALL=C ENV= PS1='READY> ' \
  SOURCE_DIR="$SOURCE_DIR" MODULE="$module" LOAD="$load" PROGRAM="$vesk" \
  ${LD_PRELOAD:+LD_PRELOAD="$LD_PRELOAD"} ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS"} \
  tmux -S "$sock" -f /dev/null new-session -d -x 80 -y 24 -s t dash -i
T set-option -g status off >/dev/null
tty=$(T display -p -t t '#{pane_tty}')
screen() { T capture-pane -p -t t; }
prompt_back() {
  case $(screen | sed '/^$/d' | tail -n 1) in
    *READY\>) return 0 ;;
    *) return 1 ;;
  esac
}
raw() { stty -a -F "$tty" | grep -q -- '-icanon'; }
# Programs of the function still running on the pane's terminal (ps
# without the sanitizers, which it does not start under).
left_over() {
  env -u LD_PRELOAD ps -t "${tty#/dev/}" -o pid= -o args= | grep -F "$vesk K = GETKEY" || true
}
# wait_until COMMAND: up to 5 seconds.
wait_until() {
  i=0
  until "$@"; do
    i=$((i + 1)); [ $i -lt 50 ] || return 1
    sleep 0.1
  done
}
wait_until prompt_back || { fail "dash did not start"; exit 1; }
sane=$(stty -g -F "$tty")

n=0
for mode in "" -i; do
  for way in module function; do
    for signal in HUP ALRM; do
      n=$((n + 1))
      # An interactive bash killed leaves its command substitution's
      # subshell behind, which takes the terminal from dash when its
      # command ends (any command: `x=$(sleep 1)` does it too).
      [ "$shell$mode$way" != bash-ifunction ] || continue
      what="$shell${mode:+ $mode}, the $way, SIG$signal"
      rm -f "$work/pid"
      T send-keys -t t -l "clear; WAY=$way PIDFILE=$work/pid $shell_cmd $mode $work/ask.sh"
      T send-keys -t t Enter
      if ! wait_until test -s "$work/pid" || ! wait_until raw; then
        fail "$what: no key prompt"
        continue
      fi
      kill -s "$signal" "$(cat "$work/pid")"
      wait_until prompt_back || fail "$what: dash's prompt did not come back"
      sleep 0.3
      [ "$(stty -g -F "$tty")" = "$sane" ] ||
        fail "$what: the terminal's settings changed: $(stty -F "$tty" | tr '\n' ' ')"
      [ -z "$(left_over)" ] || fail "$what: a program is left reading keys: $(left_over)"
      # As a person sees it: what is typed shows, and Enter runs it.
      T send-keys -t t -l "echo case-\$((6 * $n))"
      T send-keys -t t Enter
      wait_until eval 'screen | grep -qx "case-$((6 * n))"' ||
        fail "$what: a typed command line did not run: [$(screen | sed '/^$/d' | tail -n 2 | tr '\n' '|')]"
      screen | grep -qF "READY> echo case-\$((6 * $n))" || fail "$what: typed text did not show"
      screen | grep -q "the call returned" && fail "$what: the shell went on after the signal"
      # What a failed case left behind does not spoil the next one.
      for pid in $(left_over | awk '{ print $1 }'); do kill "$pid" 2>/dev/null || true; done
      stty -F "$tty" "$sane"
    done
  done
done

[ "$failures" -eq 0 ] || exit 1
echo "killed at a key: all passed"
