# Ctrl-C and Ctrl-\ at a key prompt of the bash builtin or the zsh module,
# on a real terminal (tmux): a menu loop in a script ends, runs its trap or
# goes on exactly as the same loop does at a `sleep`
# (tests/shell/menu_loop.sh), storing nothing and leaving the terminal as
# it was.
# Run as: sh signal_keys_test.sh PATH-TO-VESK SOURCE-DIR PATH-TO-MODULE bash|zsh
set -eu
SOURCE_DIR=$2
. "$(dirname "$0")/in_shell.sh"
. "$(dirname "$0")/../shell/tmux_session.sh"
LOAD=$load
pane_env="PATH=$PATH HOME=$work TERM=xterm LANG=C.UTF-8 LC_ALL=C.UTF-8 MODULE=$module
  ${LD_PRELOAD:+LD_PRELOAD=$LD_PRELOAD} ${ASAN_OPTIONS:+ASAN_OPTIONS=$ASAN_OPTIONS}"
. "$(dirname "$0")/../shell/menu_loop.sh"

start_pane || exit 1
for key in C-c 'C-\'; do
  for traps in 0 1; do
    check_loop "$shell_cmd" "$traps" "$key"
  done
done

[ "$failures" -eq 0 ] || exit 1
echo "signal keys: all passed"
