# Sourced by the batch-file tests under wine: a private directory to work
# in, and the helpers every such test uses.  Needs: kind (what the tests
# are called in the summary), and the files to copy in as arguments of
# cmd_session.  Leaves the shell in the directory, with failures=0.

# cmd_session FILE...: the directory, with the files copied in.
cmd_session() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/vesk-$kind.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  cp "$@" "$work/"
  cd "$work" || exit 1
  failures=0
}

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# crlf NAME: standard input as a batch file with CR LF line ends.
crlf() { sed 's/$/\r/' > "$1"; }

# run NAME: NAME.cmd's standard output in NAME.out (CR removed), its
# errors in NAME.err.
run() {
  wine cmd /c "$1.cmd" < /dev/null 2> "$1.err" | tr -d '\r' > "$1.out"
}

# expect WHAT FILE EXPECTED-TEXT: FILE must hold the text; else the
# failure shows both, and the errors of the batch file.
expect() {
  if [ "$(cat "$2")" != "$3" ]; then
    fail "$1"
    printf '  expected:\n%s\n  got:\n%s\n' "$3" "$(cat "$2")"
    sed 's/^/  stderr: /' "${2%.*}.err" 2>/dev/null
  fi
}

# cmd_session_end: the summary, and the exit code.
cmd_session_end() {
  if [ "$failures" -gt 0 ]; then
    echo "$failures $kind test(s) failed"
    exit 1
  fi
  echo "all $kind tests passed"
}
