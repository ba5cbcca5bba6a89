# Sourced by the tests of the signal keys: a menu loop in a shell script,
# run in a tmux pane as a person runs it, ended by Ctrl-C or Ctrl-\ while
# VESK waits for a key or in a field.  Each run is compared with the same
# loop that waits in `sleep` instead: the script must end, or run its trap,
# or go on, exactly as it does there.  Every run must leave the terminal's
# settings as they were, store nothing, and leave a field's row alone.
# Needs: work, T and fail (tmux_session.sh); SOURCE_DIR; LOAD, shell code
# that makes `vesk` the thing under test (empty: the function of vesk.sh);
# and the environment of the pane in pane_env.

# The loop: ASK is the statement for vesk, or "sleep"; TRAPS=1 sets traps
# on INT and QUIT that end the script.  What happens goes to the log.
cat >"$work/menu.sh" <<'SCRIPT'
log() { echo "$*" >>"$LOG"; }
if [ -n "$LOAD" ]; then eval "$LOAD"; else . "$SOURCE_DIR/shell/vesk.sh"; fi
if [ "$TRAPS" = 1 ]; then
  trap 'log trapped INT; exit 3' INT
  trap 'log trapped QUIT; exit 4' QUIT
fi
n=0
while [ $n -lt 2 ]; do
  log "menu $n"
  printf 'ask: '
  if [ "$ASK" = sleep ]; then
    sleep $((10 - 9 * n))
  else
    vesk "$ASK"
  fi
  # What the first call stored: nothing, whatever it was.
  rc=$?
  if [ $n -eq 0 ]; then log "rc=$rc K=[${K-}] S=[${S-}]"; else log "rc=$rc"; fi
  n=$((n + 1))
done
log end
SCRIPT

pane_tty() { T display -p -t t '#{pane_tty}'; }
pane_raw() { stty -a -F "$(pane_tty)" | grep -q -- '-icanon'; }
screen() { T capture-pane -p -t t; }
prompt_back() {
  case $(screen | sed '/^$/d' | tail -n 1) in
    *READY\>) return 0 ;;
    *) return 1 ;;
  esac
}
logged() { grep -qx -- "$1" "$work/log" 2>/dev/null; }

# A pane with an interactive bash that leaves the terminal's settings alone.
start_pane() {
  T kill-session -t t >/dev/null 2>&1 || true
  # shellcheck disable=SC2086
  env -i $pane_env PS1='READY> ' HISTFILE= SOURCE_DIR="$SOURCE_DIR" LOAD="$LOAD" \
    tmux -S "$sock" -f /dev/null new-session -d -x 80 -y 24 -s t \
    bash --norc --noprofile --noediting
  T set-option -g status off >/dev/null
  i=0
  until prompt_back; do
    i=$((i + 1)); [ $i -lt 50 ] || { fail "the pane's shell did not start"; return 1; }
    sleep 0.1
  done
}

# run_loop SHELL ASK TRAPS KEY [ANSWER]: runs the loop, presses KEY at the
# first question and, when the loop goes on, answers the second with
# ANSWER.  The log is left in $work/log, the terminal's settings before
# and after in $work/before and $work/after.
run_loop() {
  run_shell=$1 ask=$2 traps=$3 key=$4 answer=${5:-}
  rm -f "$work/log"
  T clear-history -t t
  stty -g -F "$(pane_tty)" >"$work/before"
  T send-keys -t t -l "clear; ASK=\"$ask\" TRAPS=$traps LOG=$work/log $run_shell $work/menu.sh; echo \"status=\$?\" >>$work/log"
  T send-keys -t t Enter
  i=0
  until logged "menu 0"; do
    i=$((i + 1)); [ $i -lt 50 ] || { fail "$run_shell [$ask]: the loop did not start"; return 1; }
    sleep 0.1
  done
  if [ "$ask" = sleep ]; then
    sleep 0.3
  else
    i=0
    until pane_raw; do
      i=$((i + 1)); [ $i -lt 50 ] || { fail "$run_shell [$ask]: no key wait"; return 1; }
      sleep 0.1
    done
  fi
  T send-keys -t t "$key"
  i=0
  until prompt_back && [ -s "$work/log" ]; do
    if logged "menu 1" && [ -n "$answer" ]; then
      # The loop went on: answer its second question.
      if [ "$ask" = sleep ] || pane_raw; then
        T send-keys -t t $answer
        answer=
      fi
    fi
    i=$((i + 1)); [ $i -lt 80 ] || { fail "$run_shell [$ask] $key: the run did not end"; return 1; }
    sleep 0.1
  done
  sleep 0.1
  stty -g -F "$(pane_tty)" >"$work/after"
}

# check_loop SHELL TRAPS KEY: the loop ended by KEY at GETKEY and in a
# field, against the loop ended by KEY in sleep.
check_loop() {
  c_shell=$1 c_traps=$2 c_key=$3
  run_loop "$c_shell" sleep "$c_traps" "$c_key" || return 0
  cp "$work/log" "$work/expected"
  for c_ask in "K = GETKEY('123q')" "S = GETSTR(5, 'ab')"; do
    case $c_ask in
      *GETKEY*) c_answer=1 ;;
      *) c_answer=Enter ;;
    esac
    what="$c_shell, traps $c_traps, $c_key at [$c_ask]"
    run_loop "$c_shell" "$c_ask" "$c_traps" "$c_key" "$c_answer" || continue
    if ! cmp -s "$work/log" "$work/expected"; then
      fail "$what: [$(tr '\n' '|' <"$work/log")], with sleep [$(tr '\n' '|' <"$work/expected")]"
    fi
    cmp -s "$work/before" "$work/after" || fail "$what: the terminal's settings changed"
    # The field's row keeps the field; the shell wrote below it.
    case $c_ask in
      *GETSTR*)
        row=$(screen | grep '^ask: ab' | head -n 1)
        [ "$row" = "ask: ab···" ] || [ "$row" = "ask: ab" ] ||
          fail "$what: the field's row is [$row]" ;;
    esac
  done
}
