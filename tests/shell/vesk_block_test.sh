# The block helper vesk-block on its own: block sizes, what it shows, and
# what it refuses.  Run as: sh vesk_block_test.sh PATH-TO-VESK SOURCE-DIR
set -eu
tool=$(cd "$(dirname "$1")" && pwd)/vesk-block
work=$(mktemp -d)
trap 'chmod -R u+rwx "$work"; rm -rf "$work"' EXIT
cd "$work"
failures=0
expect() {  # expect WHAT ACTUAL EXPECTED
  if [ "$2" != "$3" ]; then
    printf 'FAIL: %s: got [%s], expected [%s]\n' "$1" "$2" "$3"
    failures=$((failures + 1))
  fi
}
size() { wc -c <"$1" | tr -d ' '; }

# "A=1\0B=x y\0\0" takes 11 bytes; the default adds 4096 free ones.
env -i A=1 'B=x y' "$tool" create default.env
expect "default size" "$(size default.env)" 4107
expect "entries" "$(env -i A=1 'B=x y' "$tool" show default.env)" "$(printf 'A=1\nB=x y')"
env -i A=1 "$tool" create sized.env 64
expect "given size" "$(size sized.env)" 64
expect "exact fit" "$(env -i A=1 "$tool" create exact.env 5 && size exact.env)" 5
rc=0; env -i A=1 "$tool" create small.env 4 2>err || rc=$?
expect "too small" "$rc/$(test -e small.env && echo made)" 1/
grep -q 'more than the block size of 4' err || { echo "FAIL: no message for a small block"; failures=$((failures + 1)); }
env -i A=1 "$tool" create bad.env 70000 2>err
expect "size out of range" "$(size bad.env)" 4101
grep -q 'is not a number from 1 to 65535' err || { echo "FAIL: no warning for 70000"; failures=$((failures + 1)); }
rc=0; env -i A=1 "$tool" create default.env 2>/dev/null || rc=$?
expect "never overwrites" "$rc/$(size default.env)" 1/4107

# A variable longer than the default free space gets 512 bytes beyond it.
long=$(head -c 5000 /dev/zero | tr '\0' v)
env -i "L=$long" "$tool" create long.env
expect "room for a long variable" "$(size long.env)" "$((5004 + 5002 + 512))"

# Control characters and high bytes are shown escaped.
env -i "$(printf 'E=a\tb\\\377')" "$tool" create esc.env
expect "escapes" "$("$tool" show esc.env)" 'E=a\x09b\\\xFF'

# apply removes only a private directory of its own kind.
mkdir -m 700 notours
: >notours/keep
rc=0; "$tool" apply notours 2>/dev/null || rc=$?
expect "foreign directory" "$rc/$(ls notours)" 1/keep
dir=$(env -i A=1 TMPDIR="$work" "$tool" new)
expect "private directory" "$(stat -c %a "$dir")/$(ls "$dir" | tr '\n' ' ')" "700/block original "
expect "nothing changed" "$("$tool" apply "$dir")" ""
expect "directory removed" "$(test -e "$dir" && echo left)" ""

exit "$failures"
