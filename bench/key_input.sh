#!/bin/sh
# Keys from standard input under load: an escape sequence three million
# bytes long (dropped at its limit, the rest are keys), and three million
# keys that GETKEY refuses before the one it waits for.  Prints the time
# and the peak memory of each run.  Goal: well under a second and a few
# megabytes each, whatever the length.
#
#   bench/key_input.sh [path/to/vesk]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
vesk=${1:-"$root/build/vesk"}
command -v python3 >/dev/null || { echo "key_input: python3 is needed" >&2; exit 1; }

# run INPUT-COMMAND STATEMENT: seconds and peak resident kilobytes of the
# program alone, with the input made beforehand in a file.
run() {
  input=$(mktemp)
  sh -c "$1" >"$input"
  python3 - "$vesk" "$2" "$input" <<'PY'
import os, resource, subprocess, sys, time
vesk, statement, path = sys.argv[1:4]
with open(path, 'rb') as f:
    data = f.read()
start = time.monotonic()
p = subprocess.Popen([vesk, '-n', statement], stdin=subprocess.PIPE,
                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                     start_new_session=True)  # no terminal: the keys are standard input
out, _ = p.communicate(data)
took = time.monotonic() - start
peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
print('%-28s %8.3f s %8d KiB  %s' % (statement, took, peak, out.decode().strip()))
PY
  rm -f "$input"
}

printf '%-28s %10s %12s  %s\n' "statement" "time" "peak memory" "result"
sequence="printf '\\033['; head -c 3000000 /dev/zero | tr '\\000' 1"
run "$sequence" "K = GETKEY()"
run "$sequence; printf x" "K = GETKEY('x')"
run "head -c 3000000 /dev/zero | tr '\\000' 1; printf x" "K = GETKEY('x')"
