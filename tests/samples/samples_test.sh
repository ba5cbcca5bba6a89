# Every script of samples/ runs as its comments say, in dash and in bash,
# with the shell integration of the source tree and the built program.
# Run as: sh samples_test.sh PATH-TO-VESK SOURCE-DIR
set -eu
VESK_PROGRAM=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
samples=$(cd "$2/samples" && pwd)
export VESK_PROGRAM
VESK_SH=$(cd "$2/shell" && pwd)/vesk.sh
export VESK_SH
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { printf 'FAIL (%s): %s\n' "$shell" "$*"; failures=$((failures + 1)); }
# check WHAT OUTPUT PATTERN: the output matches the shell pattern.
check() {
  case $2 in
    $3) ;;
    *) fail "$1: got [$2]" ;;
  esac
}

cd "$work"
printf 'x\n' >young.txt
TZ=UTC touch -d "$(date -u +%Y)-01-01 12:00:00" young.txt
mkdir disk
for shell in dash bash; do
  if ! command -v "$shell" >/dev/null 2>&1; then
    fail "$shell is not installed"
    continue
  fi
  # Without a terminal the keys come from standard input (setsid drops the
  # controlling terminal a test run may have).
  out=$(TZ=UTC $shell "$samples/stamp.sh" young.txt missing.txt 2>&1) || fail "stamp.sh exits with $?"
  check stamp.sh "$out" "today: $(date +%Y-%m-%d)
young.txt: changed * days ago (01/01/$(date -u +%Y))
missing.txt: not found"

  out=$(VESK_DRIVE_D=$work/disk $shell "$samples/diskguard.sh" 1 2>&1) ||
    fail "diskguard.sh on a mapped drive exits with $?"
  check "diskguard.sh, mapped" "$out" "drive D: at least 1 MB free"
  rc=0; out=$(env -u VESK_DRIVE_D $shell "$samples/diskguard.sh" 1 2>&1) || rc=$?
  check "diskguard.sh, not mapped" "$rc: $out" "1: drive D: less than 1 MB free, or not mapped: stopping"
  rc=0; out=$(VESK_DRIVE_D=$work/disk $shell "$samples/diskguard.sh" 999999999 2>&1) || rc=$?
  check "diskguard.sh, too little" "$rc" 1

  out=$(printf 'y\b\b7\r' | setsid -w $shell "$samples/ask.sh" 2>&1) || fail "ask.sh exits with $?"
  check ask.sh "$out" "Remove old logs (y/n)? Y
Keep how many days? 
would remove the logs older than 7 days"
  out=$(printf 'xN\r' | setsid -w $shell "$samples/ask.sh" 2>&1) || fail "ask.sh (no) exits with $?"
  check "ask.sh, no" "$out" "*keeping every log"

  out=$($shell "$samples/names.sh" 'C:\DOS\FORMAT.COM' 2>&1) || fail "names.sh exits with $?"
  # (backslashes doubled: the pattern is a case pattern)
  check names.sh "$out" 'drive C:, directory DOS, name FORMAT, extension .COM
backup: C:\\DOS\\FORMAT.BAK'

  out=$($shell "$samples/statements.sh" 2>&1) || fail "statements.sh exits with $?"
  check statements.sh "$out" "VESK 1.1 (vesk 1.1), $(date +%m/%d/%Y)
it is *
next release: 1.2"

  # The Quick start's statement file.
  out=$("$VESK_PROGRAM" -n -f"$samples/demo.vsk" 2>&1) || fail "demo.vsk exits with $?"
  check demo.vsk "$out" "X=1
GREETING=Hello, world
*"
done

[ "$failures" -eq 0 ] || exit 1
echo "samples: all ran"
