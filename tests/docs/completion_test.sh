# The completions of bash and zsh (made in the build tree from the one
# function list) offer the options and every function name, in any case,
# inside a quoted statement.
# Run as: sh completion_test.sh PATH-TO-VESK SOURCE-DIR
set -eu
build=$(cd "$(dirname "$1")" && pwd)
list=$2/src/functions/function_list.h
failures=0
fail() { printf 'FAIL: %s\n' "$*"; failures=$((failures + 1)); }
names=$(sed -n 's/^ *F(\([A-Z][A-Z0-9]*\),.*/\1/p' "$list" | sort)

# bash: what _vesk offers for the word under the cursor.
offer() {  # offer WORD...: the words of the command line, the last completed
  bash -c '. "$1"; shift; COMP_WORDS=(vesk "$@"); COMP_CWORD=$#; _vesk
           printf "%s\n" "${COMPREPLY[@]}"' bash "$build/completion/vesk" "$@"
}
got=$(offer "'X = " | sed "s/^'X = //; s/($//" | sort)
[ "$got" = "$names" ] || fail "bash: the names offered differ from the list"
# What the command line becomes is tested on a terminal
# (tests/shell/tab_completion_test.sh); here the names and their "(".
[ "$(offer "X=upc")" = "X=UPCASE(" ] || fail "bash: upc gives [$(offer "X=upc")]"
[ "$(offer "X=SUBST" | sort | tr '\n' ' ')" = "X=SUBST( X=SUBSTALL( X=SUBSTONE( " ] ||
  fail "bash: SUBST gives [$(offer "X=SUBST")]"
[ "$(offer "X=TODA")" = "X=TODAY" ] || fail "bash: TODA gives [$(offer "X=TODA")]"
[ "$(offer -v)" = "-v" ] || fail "bash: -v gives [$(offer -v)]"
[ "$(offer --v)" = "--version" ] || fail "bash: --v gives [$(offer --v)]"
[ "$(offer "--he")" = "--help" ] || fail "bash: --he gives [$(offer --he)]"

# zsh: the completion function parses, and the names it offers are the list.
if command -v zsh >/dev/null 2>&1; then
  zsh -n "$build/completion/_vesk" || fail "zsh: the completion does not parse"
  got=$(zsh -fc 'eval "$(grep "^_vesk_[a-z_]*=" "$1")"
                 print -l $_vesk_with_arguments $_vesk_without_arguments' zsh \
    "$build/completion/_vesk" | sort)
  [ "$got" = "$names" ] || fail "zsh: the names offered differ from the list"
else
  fail "zsh is not installed"
fi

[ "$failures" -eq 0 ] || exit 1
echo "completion: all names"
