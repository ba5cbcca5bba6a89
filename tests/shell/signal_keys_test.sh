# Ctrl-C and Ctrl-\ at a key prompt, on a real terminal (tmux): a menu loop
# of the shell function in dash, bash, zsh and busybox ash ends, runs its
# trap or goes on exactly as the same loop does at a `sleep`
# (tests/shell/menu_loop.sh).  The keys are the terminal's interrupt and
# quit characters as stty has them; a signal the script ignores is ignored
# here too; and from a pipe, without a terminal, they are bytes.
# Run as: sh signal_keys_test.sh PATH-TO-VESK SOURCE-DIR
set -eu
vesk=$1
SOURCE_DIR=$2
LOAD=
. "$(dirname "$0")/tmux_session.sh"
pane_env="PATH=$PATH HOME=$work TERM=xterm LANG=C.UTF-8 LC_ALL=C.UTF-8 VESK_PROGRAM=$vesk"
. "$(dirname "$0")/menu_loop.sh"

start_pane || exit 1
ran=0
for shell in dash bash zsh "busybox ash"; do
  set -- $shell
  if ! command -v "$1" >/dev/null 2>&1; then
    echo "skip: $shell is not installed"
    continue
  fi
  for key in C-c 'C-\'; do
    for traps in 0 1; do
      check_loop "$shell" "$traps" "$key"
    done
  done
  ran=$((ran + 1))
done
[ "$ran" -gt 0 ] || fail "no shell ran"

# In a run of a script that ignores SIGINT, Ctrl-C is ignored as a sleep
# ignores it: the key is gone and GETKEY waits on.
cat >"$work/ignoring.sh" <<'SCRIPT'
trap '' INT
. "$SOURCE_DIR/shell/vesk.sh"
vesk "K = GETKEY"
echo "rc=$? K=[$K]" >"$LOG"
SCRIPT
rm -f "$work/log"
T send-keys -t t -l "LOG=$work/log sh $work/ignoring.sh"
T send-keys -t t Enter
i=0
until pane_raw || [ $i -ge 50 ]; do i=$((i + 1)); sleep 0.1; done
T send-keys -t t C-c
sleep 0.3
T send-keys -t t x
i=0
until [ -s "$work/log" ] || [ $i -ge 50 ]; do i=$((i + 1)); sleep 0.1; done
[ "$(cat "$work/log" 2>/dev/null)" = "rc=0 K=[x]" ] ||
  fail "Ctrl-C ignored by the script: [$(cat "$work/log" 2>/dev/null)]"

# The keys are the terminal's: with the interrupt character moved to
# Ctrl-X, Ctrl-C is a key (3), and Ctrl-X interrupts.
wait_prompt() {
  i=0
  until prompt_back || [ $i -ge 50 ]; do i=$((i + 1)); sleep 0.1; done
}
wait_raw() {
  i=0
  until pane_raw || [ $i -ge 50 ]; do i=$((i + 1)); sleep 0.1; done
}
wait_prompt
rm -f "$work/log"
T send-keys -t t -l "stty intr ^X; sh -c 'trap \"echo trapped\" INT; \"\$1\" -n \"K = ORD(GETKEY)\"; \"\$1\" -n \"K = GETKEY\"; echo \"rc=\$?\"' sh $vesk >$work/log; stty intr ^C"
T send-keys -t t Enter
wait_raw
T send-keys -t t C-c
i=0
until grep -q K=3 "$work/log" 2>/dev/null || [ $i -ge 50 ]; do i=$((i + 1)); sleep 0.1; done
sleep 0.2
wait_raw
T send-keys -t t C-x
wait_prompt
sleep 0.2
[ "$(tr '\n' ' ' <"$work/log")" = "K=3 trapped rc=130 " ] ||
  fail "stty intr ^X: [$(tr '\n' ' ' <"$work/log")]"

# Without a terminal (setsid: no controlling terminal), keys come from a
# pipe, and Ctrl-C and Ctrl-\ are the bytes 3 and 28.
rm -f "$work/log"
T send-keys -t t -l "printf '\\003\\034' | setsid -w $vesk -n 'K = ORD(GETKEY) + ORD(GETKEY)' >$work/log 2>&1"
T send-keys -t t Enter
wait_prompt
sleep 0.2
[ "$(cat "$work/log")" = "K=31" ] || fail "keys from a pipe: [$(cat "$work/log")]"

[ "$failures" -eq 0 ] || exit 1
echo "signal keys: all passed"
