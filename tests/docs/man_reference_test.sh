# The manual page's function reference: every name of the one function
# list has an entry, and every example it prints ("EXPRESSION -> RESULT",
# as the page renders) gives that result with the built program, on the
# drive the page describes.
# Run as: sh man_reference_test.sh PATH-TO-VESK SOURCE-DIR
set -eu
vesk=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
page=$2/man/vesk.1
list=$2/src/functions/function_list.h
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { printf 'FAIL: %s\n' "$*"; failures=$((failures + 1)); }

# Every name has an entry: an item of the reference that names it.
names=$(sed -n 's/^ *F(\([A-Z][A-Z0-9]*\),.*/\1/p' "$list")
[ "$(printf '%s\n' "$names" | wc -l)" -eq 161 ] || fail "161 names expected in $list"
entries=$(sed -n 's/^\.It Li \(.*\)/\1/p' "$page" | sed 's/ Ns .*//' | tr -c 'A-Z0-9\n' '\n')
for name in $names; do
  printf '%s\n' "$entries" | grep -qx "$name" || fail "no reference entry for $name"
done

# The drive of the examples: C:\WORK holds LETTER.TXT, C:\CONFIG.SYS has
# FILES=40 and a HIMEM line; the keys are 7 and Enter.
mkdir -p "$work/c/work"
printf 'DEVICE=C:\\DOS\\HIMEM.SYS\r\nFILES=40\r\n' >"$work/c/config.sys"
{ printf 'first line\nsecond line\n'; head -c 1211 /dev/zero | tr '\0' x; } >"$work/c/work/letter.txt"
TZ=UTC touch -d '1995-12-24 10:30:00' "$work/c/work/letter.txt"
printf '7\r' >"$work/keys"

examples=$(MANWIDTH=200 mandoc -T ascii -O width=200 "$page" | col -bx |
  sed -n '/^ *Function reference/,/^SHELL INTEGRATION/p' |
  sed -n 's/^ *\(.*[^ ]\) -> \(.*\)$/\1|\2/p')
count=$(printf '%s\n' "$examples" | grep -c '|' || :)
[ "$count" -gt 0 ] || fail "no examples found in the page"
printf '%s\n' "$examples" >"$work/examples"
cd "$work/c/work"
while IFS='|' read -r expression result; do
  got=$(env -i PATH=/usr/bin:/bin TZ=UTC VESK_DRIVE_C="$work/c" VESK_LABEL_C=SYSTEM \
    setsid "$vesk" -n "X = $expression" <"$work/keys" 2>&1) || true
  [ "$got" = "X=$result" ] || fail "$expression: got [$got], the page says [$result]"
done <"$work/examples"

[ "$failures" -eq 0 ] || exit 1
echo "man reference: $count examples, all names"
