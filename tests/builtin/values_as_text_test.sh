# A value is stored only as text: a variable under which the shell would
# evaluate what is assigned (an integer, a float in zsh) takes only a plain
# decimal integer, and a name reference takes nothing; everything else is
# refused with a warning, and the call ends with 255.  Each case runs
# through the module and through the function of shell/vesk.sh, in the
# shell under test; the command substitution in a subscript must never run.
# Run as: sh values_as_text_test.sh PATH-TO-VESK SOURCE-DIR PATH-TO-MODULE bash|zsh
set -eu
. "$(dirname "$0")/in_shell.sh"
private_directory
cd "$work"
printf 'a[$(touch pwned)]\n' >subscript.txt
numeric="numeric variable and the value is not a plain decimal integer"

# One case a line: declaration | statement | exit code | value after ("-":
# not looked at) | warning (numeric, reference or none)
{
  cat <<'CASES'
typeset -i N=1|N = LINE(1, 'subscript.txt')|255|1|numeric
typeset -i N=1|N = '1+1'|255|1|numeric
typeset -i N=1|N = '010'|255|1|numeric
typeset -i N=1|N = '1e300'|255|1|numeric
typeset -i N=1|N = 'D:\'|255|1|numeric
typeset -i N=1|N = '?'|255|1|numeric
typeset -i N=1|N = '99999999999999999999'|255|1|numeric
typeset -i N=1|N = 42|0|42|
typeset -i N=1|N = -7|0|-7|
typeset -i N=1|N = 0|0|0|
typeset -i N=1; export N|N =|0|unset|
typeset -i N=1|-e N = 'x'|255|1|numeric
typeset -l N=a|N = 'ABC'|0|abc|
N=1|N = LINE(1, 'subscript.txt')|0|-|
CASES
  case $shell in
    bash) cat <<'CASES'
typeset -i N|N = 'abc'|255|unset|numeric
declare -n N='a[$(touch pwned)]'|N = 1|255|-|reference
declare -n N|N = LINE(1, 'subscript.txt')|255|-|reference
declare -ai N=(1)|N = 'x'|255|1|numeric
CASES
    ;;
    zsh) cat <<'CASES'
typeset -F N=1|N = 'x'|255|1.0000000000|numeric
typeset -F N=1|N = 2|0|2.0000000000|
typeset -E N=1|N = LINE(1, 'subscript.txt')|255|1.000000000e+00|numeric
integer N=1|N = 'x'|255|1|numeric
CASES
    ;;
  esac
} >cases

failures=0
while IFS='|' read -r declaration statement want_rc want_value want_warning; do
  for mode in builtin function; do
    if [ "$mode" = function ]; then
      setup='. "$SOURCE_DIR/shell/vesk.sh"'
    else
      setup="unset VESK_PROGRAM; $load"
    fi
    # The statement as words: an option first, when there is one.
    case $statement in
      -e\ *) call="vesk -e '$(printf '%s' "${statement#-e }" | sed "s/'/'\\\\''/g")'" ;;
      *) call="vesk '$(printf '%s' "$statement" | sed "s/'/'\\\\''/g")'" ;;
    esac
    got=$(env -i PATH="$PATH" HOME="$work" LC_ALL=C ${LD_PRELOAD:+LD_PRELOAD="$LD_PRELOAD"} \
            ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS"} VESK_PROGRAM="$program" \
            SOURCE_DIR="$source_dir" MODULE="$module" $shell_cmd -c "
      $setup || exit 99
      $declaration
      $call 2>err
      rc=\$?
      case $want_value in -) v=- ;; *) v=\${N-unset} ;; esac
      printf '%s|%s|%s' \"\$rc\" \"\$v\" \"\$(cat err)\"" 2>&1) || :
    case $want_warning in
      numeric) warning="vesk: warning: \"N\" is a $numeric: not applied" ;;
      reference) warning='vesk: warning: "N" is a name reference: not applied' ;;
      *) warning= ;;
    esac
    if [ "$got" != "$want_rc|$want_value|$warning" ]; then
      echo "FAIL ($mode): $declaration; $statement:"
      echo "  got  [$got]"
      echo "  want [$want_rc|$want_value|$warning]"
      failures=$((failures + 1))
    fi
    if [ -e pwned ]; then
      echo "FAIL ($mode): $declaration; $statement: the subscript ran"
      failures=$((failures + 1))
      rm -f pwned
    fi
  done
done <cases
[ "$failures" -ne 0 ] || echo "all cases pass"
exit $((failures > 0))
