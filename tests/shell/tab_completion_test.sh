# Completion on a real terminal (tmux): bash and zsh, with the completions
# made in the build tree, complete the function name being typed and keep
# everything before it, inside single and double quotes too; a name that
# takes arguments gets its "(", and an open quote stays open.  Each row
# types a partial command line and Tab, and checks the whole line after.
# Run as: sh tab_completion_test.sh PATH-TO-VESK SOURCE-DIR
set -eu
build=$(cd "$(dirname "$1")" && pwd)
. "$(dirname "$0")/tmux_session.sh"

# shell|typed|expected; the shells: b (bash), z (zsh), bz (both).
cat >"$work/table" <<'TABLE'
bz|vesk -n 'X = LEN(FILEE|vesk -n 'X = LEN(FILEEXT(
bz|vesk -n "X = upc|vesk -n "X = UPCASE(
bz|vesk 'X = 1 + le|vesk 'X = 1 + LE
bz|vesk 'X = 1+fileex|vesk 'X = 1+FILEEXT(
bz|vesk 'X = toda|vesk 'X = TODAY
bz|vesk 'X = pi|vesk 'X = PI
bz|vesk "S = 'a b' + upc|vesk "S = 'a b' + UPCASE(
bz|vesk 'S = "a" + LEFT("b", le|vesk 'S = "a" + LEFT("b", LE
bz|vesk 'upc|vesk 'UPCASE(
bz|vesk -n X=SUBSTO|vesk -n X=SUBSTONE(
bz|vesk --vers|vesk --version
z|vesk X = 1 + LEN(le|vesk X = 1 + LEN(LE
z|vesk upc|vesk UPCASE(
TABLE

screen_line() { T capture-pane -p -t t | sed '/^$/d' | tail -n 1 | sed 's/ *$//'; }
wait_line() {  # wait_line TEXT: up to 10 seconds for the last line
  i=0
  until [ "$(screen_line)" = "$1" ]; do
    i=$((i + 1))
    [ $i -lt 100 ] || return 1
    sleep 0.1
  done
}

for shell in bash zsh; do
  if ! command -v $shell >/dev/null 2>&1; then
    fail "$shell is not installed"
    continue
  fi
  T kill-session -t t >/dev/null 2>&1 || true
  case $shell in
    bash)
      key=b
      env -i PATH="$PATH" HOME="$work" TERM=xterm LC_ALL=C tmux -S "$sock" -f /dev/null \
        new-session -d -x 160 -y 10 -s t "bash --norc --noprofile -i"
      setup="PS1='> '; . '$build/completion/vesk'; echo rea''dy" ;;
    zsh)
      key=z
      env -i PATH="$PATH" HOME="$work" TERM=xterm LC_ALL=C tmux -S "$sock" -f /dev/null \
        new-session -d -x 160 -y 10 -s t "zsh -f"
      setup="PS1='> '; fpath=('$build/completion' \$fpath); autoload -U compinit; compinit -u -D; echo rea''dy" ;;
  esac
  T set-option -g status off >/dev/null
  sleep 0.3
  T send-keys -t t -l "$setup"
  T send-keys -t t Enter
  if ! wait_line ">"; then
    fail "$shell: the completion was not loaded: [$(screen_line)]"
    continue
  fi
  while IFS='|' read -r shells typed expected; do
    case $shells in *$key*) ;; *) continue ;; esac
    T send-keys -t t -l "$typed"
    wait_line "> $typed" || { fail "$shell: [$typed] was not typed"; continue; }
    T send-keys -t t Tab
    if ! wait_line "> $expected"; then
      sleep 0.3
      fail "$shell: [$typed] + Tab gives [$(screen_line)], expected [> $expected]"
    fi
    # The line is dropped, and so is any list that Tab showed.
    T send-keys -t t C-u C-l
    wait_line ">" || fail "$shell: the line was not cleared"
  done <"$work/table"
done

[ "$failures" -eq 0 ] || exit 1
echo "tab completion: all passed"
