# The interactive functions on a real terminal: tmux runs the program in a
# pane of 80 x 24, send-keys types, capture-pane reads the screen.  Each
# run also checks that the terminal's settings (stty -g) are the same
# before and after, whichever way the run ended.  A second pane runs bash
# with job control, for runs that are stopped and continued.
# Run as: sh tty_input_test.sh PATH-TO-VESK SOURCE-DIR
set -eu
vesk=$1
. "$(dirname "$0")/tmux_session.sh"
expect() {  # expect WHAT ACTUAL EXPECTED
  [ "$2" = "$3" ] || fail "$1: got [$2], expected [$3]"
}

# One run in the pane: the screen cleared, the prompt text, then the
# program with the statement; its pid, exit status, output and the
# terminal's settings before and after go to files; DONE marks where the
# shell writes next.
cat >"$work/run.sh" <<'SCRIPT'
w=$1
ulimit -c 0
echo $$ >"$w/job"
stty -g >"$w/before"
printf '\033[H\033[2J%s' "$(cat "$w/prompt")"
sh -c 'echo $$ >"$1/pid"; exec "$2" -n "$(cat "$1/statement")" >"$1/out"' sh "$w" "$VESK"
echo $? >"$w/rc"
stty -g >"$w/after"
printf DONE
SCRIPT

env -i PATH="$PATH" HOME="$work" TERM=xterm LANG=C.UTF-8 LC_ALL=C.UTF-8 VESK="$vesk" \
  VESK_CODEPAGE=UTF-8 tmux -u -S "$sock" -f /dev/null new-session -d -x 80 -y 24 -s t sh
T set-option -g status off >/dev/null
pane=t  # the pane the helpers below work on

row() { T capture-pane -p -t "$pane" | sed -n "${1}p"; }
cursor() { T display -p -t "$pane" '#{cursor_x} #{cursor_y}' | awk '{print $1 + 1 "," $2 + 1}'; }
# The settings of the pane's terminal as the program or the shell left them.
settings() { stty -a -F "$(T display -p -t "$pane" '#{pane_tty}')"; }
is_raw() { settings | grep -q -- '-icanon'; }
is_sane() {
  s=$(settings)
  printf '%s\n' "$s" | grep -Eq '(^| )icanon( |$)' && printf '%s\n' "$s" | grep -Eq '(^| )echo( |$)'
}
on_screen() { T capture-pane -p -t "$pane" | grep -q -- "$1"; }
# wait_for WHAT COMMAND...: up to 5 seconds for the command to succeed.
wait_for() {
  what=$1
  shift
  i=0
  until "$@"; do
    i=$((i + 1))
    if [ $i -ge 50 ]; then
      fail "timed out waiting for $what"
      return 1
    fi
    sleep 0.1
  done
}
# The screen keeps no blanks at the end of a row.
row_is() { [ "$(row "$1")" = "$(printf '%s' "$2" | sed 's/ *$//')" ]; }
finished() { [ -s "$work/after" ]; }
# start PROMPT STATEMENT
start() {
  # A run that a failed case left waiting would take the next one's keys.
  if [ -s "$work/pid" ] && [ ! -s "$work/rc" ]; then
    kill -s KILL "$(cat "$work/pid")" 2>/dev/null || true
    wait_for "the end of a stuck run" finished || true
  fi
  rm -f "$work/before" "$work/after" "$work/rc" "$work/out" "$work/pid" "$work/job"
  printf '%s' "$1" >"$work/prompt"
  printf '%s' "$2" >"$work/statement"
  T send-keys -t "$pane" "clear; sh $work/run.sh $work" Enter
}
# finish WHAT RC OUT: the run ended with that status and output, and left
# the terminal as it found it.
finish() {
  wait_for "the end of $1" finished || return 0
  expect "$1: exit status" "$(cat "$work/rc")" "$2"
  expect "$1: output" "$(cat "$work/out")" "$3"
  expect "$1: terminal settings" "$(cat "$work/after")" "$(cat "$work/before")"
}
# The field filler: "·" on this UTF-8 terminal when the program knows the
# code page; the byte 250 of code page 437 otherwise, which the terminal
# does not show.
if [ "$(VESK_CODEPAGE=UTF-8 "$vesk" -n "X = LENGTH('ä')")" = "X=1" ]; then
  filler=·
else
  filler=
fi
dots() { printf '%*s' "$1" '' | sed "s/ /$filler/g"; }
# The row where the shell wrote DONE after the run.
done_row() { T capture-pane -p -t "$pane" | grep -n '^DONE' | cut -d: -f1; }
# The number of a signal by its name, as kill -l gives it.
signal_number() {
  n=1
  while [ $n -le 64 ]; do
    [ "$(kill -l $n 2>/dev/null)" = "$1" ] && { echo $n; return; }
    n=$((n + 1))
  done
}

# A field at row 5, column 10: text, filler, cursor, edits.
start "" "S = GETSTR(8, 'ab', 5, 10)"
if wait_for "the field at row 5" row_is 5 "         ab$(dots 6)"; then
  expect "cursor after the text" "$(cursor)" "12,5"
  T send-keys -t "$pane" c Left Left X
  wait_for "the edits" row_is 5 "         aXbc$(dots 4)" || true
  expect "cursor after the edits" "$(cursor)" "12,5"
  T send-keys -t "$pane" Escape
  sleep 0.2
  T send-keys -t "$pane" d End BSpace Home Delete Enter
  finish "GETSTR" 0 "S=Xbc"
  # Without the filler on screen the deleted characters are not erased.
  [ -z "$filler" ] || expect "the field stays on its row" "$(row 5)" "         Xbc$(dots 5)"
  expect "the shell goes on below the field" "$(done_row)" 6
fi

# A field at the cursor, behind a prompt.
start "Name: " "S = GETSTR(6)"
if wait_for "the field behind the prompt" row_is 1 "Name: $(dots 6)"; then
  expect "cursor at the field" "$(cursor)" "7,1"
  T send-keys -t "$pane" B o b Enter
  finish "GETSTR at the cursor" 0 "S=Bob"
  expect "the shell goes on below the field" "$(done_row)" 2
fi

# GETKEY waits for an allowed key.
start "Continue? " "K = GETKEY('YN')"
sleep 0.3
T send-keys -t "$pane" y n N
finish "GETKEY" 0 "K=N"

# GETNUM keeps the field open until the text is a number, and rings the
# bell for each Enter that does not end it; Esc does not end it either.
start "" "N = GETNUM(5, 7)"
if wait_for "the number field" row_is 1 "7$(dots 4)"; then
  T pipe-pane -t "$pane" "cat >$work/bytes"
  T send-keys -t "$pane" a b c Enter Escape
  sleep 0.3
  [ -s "$work/rc" ] && fail "GETNUM ended on a text that is no number"
  T send-keys -t "$pane" C-y 4 2 Enter
  finish "GETNUM" 0 "N=42"
  T pipe-pane -t "$pane"
  expect "GETNUM: bells" "$(tr -cd '\007' <"$work/bytes" | wc -c)" 1
fi

# Signals in the middle of a field end the run as the signal would and put
# the terminal back: every signal that ends a process unless it is caught.
# (The interrupt and quit keys: signal_keys_test.sh.)
for signal in TERM INT HUP QUIT USR1 USR2 ALRM PIPE XCPU VTALRM PROF IO PWR SYS RTMIN+2; do
  number=$(signal_number "$signal")
  if [ -z "$number" ]; then
    echo "skipped: no signal $signal here"
    continue
  fi
  start "" "S = GETSTR(6, 'x')"
  # The last run's field looks the same: the run's pid tells this one.
  if wait_for "the run for $signal" test -s "$work/pid" &&
     wait_for "the field for $signal" row_is 1 "x$(dots 5)"; then
    kill -"$number" "$(cat "$work/pid")"
    finish "$signal in a field" $((128 + number)) ""
    is_sane || fail "$signal: the terminal is left raw"
    # The shell may name the signal first.
    expect "$signal: the field is left alone" "$(row 1)" "x$(dots 5)"
    [ "$(done_row)" -ge 2 ] || fail "$signal: the shell wrote into the field's row"
  fi
done

# Stopped and continued by the shell's job control: while stopped the
# terminal is the shell's, as it was; on fg it is raw again, keys come
# without Enter and without echo, and a field is drawn again where it was.
if command -v bash >/dev/null 2>&1; then
  env -i PATH="$PATH" HOME="$work" TERM=xterm LANG=C.UTF-8 LC_ALL=C.UTF-8 VESK="$vesk" \
    VESK_CODEPAGE=UTF-8 PS1='$ ' HISTFILE= tmux -u -S "$sock" -f /dev/null new-session -d -x 80 -y 24 \
    -s j bash --norc --noprofile --noediting  # line editing would make the terminal raw
  pane=j
  # stop WHAT: the whole job stops, as Ctrl-Z would stop it.
  stop() {
    kill -s TSTP -- "-$(cat "$work/job")"
    wait_for "the shell after stopping $1" on_screen Stopped || return 1
    wait_for "$1: the terminal back while stopped" is_sane || return 1
    T send-keys -t "$pane" "clear; fg" Enter
  }

  start "Key? " "K = GETKEY()"
  if wait_for "the key wait" is_raw && stop "GETKEY"; then
    wait_for "raw mode after fg" is_raw || true
    T send-keys -t "$pane" '%'
    finish "GETKEY after a stop" 0 "K=%"
    on_screen '%' && fail "GETKEY after a stop: the key was echoed"
  fi

  start "" "S = GETSTR(8, 'ab', 5, 10)"
  if wait_for "the field before the stop" row_is 5 "         ab$(dots 6)" && stop "GETSTR"; then
    if wait_for "the field drawn again" row_is 5 "         ab$(dots 6)"; then
      expect "cursor back in the field" "$(cursor)" "12,5"
      T send-keys -t "$pane" c Enter
      finish "GETSTR after a stop" 0 "S=abc"
    fi
  fi
else
  echo "skipped: no bash for the job control cases"
fi

[ "$failures" -eq 0 ] || exit 1
echo "tty input: all passed"
