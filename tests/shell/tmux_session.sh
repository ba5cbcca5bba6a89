# Sourced by the tests that run on a terminal: a private tmux server in a
# temporary directory (work, sock, T to talk to it), removed at the end,
# and the failure count (fail, failures).
if ! command -v tmux >/dev/null 2>&1; then
  echo "FAIL: tmux is missing (scripts/bootstrap.sh installs it)"
  exit 1
fi
work=$(mktemp -d)
sock=$work/tmux.sock
T() { tmux -S "$sock" "$@"; }
# A run that a failed case left behind may still write its files.
trap 'T kill-server >/dev/null 2>&1 || true; sleep 0.2; rm -rf "$work"' EXIT
failures=0
fail() { printf 'FAIL: %s\n' "$*"; failures=$((failures + 1)); }
