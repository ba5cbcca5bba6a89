# The examples of the notes screen (-H) run as typed in dash and bash,
# through the shell integration, and do what the screen says.
# Run as: sh notes_screen_test.sh PATH-TO-VESK SOURCE-DIR
set -eu
VESK_PROGRAM=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
export VESK_PROGRAM
integration=$(cd "$2/shell" && pwd)/vesk.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { printf 'FAIL: %s\n' "$*"; failures=$((failures + 1)); }

rc=0
screen=$("$VESK_PROGRAM" -H) || rc=$?
[ "$rc" -eq 1 ] || fail "-H exits with $rc"
for gone in KORVAN TRAMUL '%' 'quick reference' 'PWD='; do
  case $screen in
    *"$gone"*) fail "the notes screen still speaks of $gone" ;;
  esac
done
# The example commands: the lines that start with the command (or pipe
# into it), as they would be typed; the comments after them are the
# shell's own comments.
printf '%s\n' "$screen" | grep -E '^   (printf .*\| )?vesk ' | sed 's/^   //' >"$work/examples"
[ "$(wc -l <"$work/examples")" -gt 0 ] || fail "no examples found"

# The files the examples name, as the screen describes them.
cd "$work"
printf '%s\n' "A := SIN(3*4-11)+COS(SIN(1))" "B = FEXPAND('.')" >default.set
for shell in dash bash; do
  got=$(env -i PATH=/usr/bin:/bin HOME="$work" VESK_PROGRAM="$VESK_PROGRAM" \
    Y=1 Z=2 $shell -c '
      export Y Z
      . "$1"
      set -e
      while IFS= read -r example; do
        eval "$example" >out 2>&1 </dev/null && rc=0 || rc=$?
        out=$(cat out)
        printf "%s => %s [%s]\n" "$example" "$rc" "$out" >>log
        [ "$rc" -eq 0 ] || echo "exit $rc: $example"
        [ -z "$out" ] || case $example in *" -n "*) ;; *) echo "output: $example: $out" ;; esac
      done <examples
      printf "%s\n" "BUF=$BUF A=$A B=$B X=$X HERE=$HERE"' "$shell" "$integration" 2>&1) ||
    fail "$shell: the examples end with $?"
  here="C:$(pwd -P | tr / '\\\\')"
  want="BUF=15 A=1.507838 B=$(printf '%s' "$here" | tr a-z A-Z) X=1.922075 HERE=$here"
  [ "$got" = "$want" ] || { fail "$shell: got [$got], expected [$want]"; cat log; }
  rm -f log
done

[ "$failures" -eq 0 ] || exit 1
echo "notes screen: every example works"
