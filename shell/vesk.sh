# VESK for POSIX shells (sh, dash, bash, zsh, busybox ash).
#
#   . /usr/local/share/vesk/vesk.sh
#   vesk 'X := 2*PI gt 6'        # X is now exported as 1
#   vesk -e 'N = FILES'; echo $?
#
# Sourcing this file defines the function `vesk`.  It puts the shell's
# exported variables into a master environment block (a file in a private
# temporary directory), runs the program on it, and carries what the
# statements changed back into the shell: a variable set or changed is
# exported with its new value, a variable removed is unset.  It returns the
# program's exit code.  Values are applied as data, never as code; names
# that are not valid shell names are skipped with a warning.
#
# The program is VESK_PROGRAM when set; else the vesk installed with this
# file (PREFIX/bin/vesk for PREFIX/share/vesk/vesk.sh, or build/vesk beside
# the shell/ directory of a source tree), when the shell can tell where
# this file is (bash and zsh can); else vesk on PATH.  Its helper
# vesk-block is taken from the program's directory, else from PATH.
# VESK_ENVSIZE sets the size of the block.  See docs/shell.md.
#
# Every command word below is written with a backslash, so that aliases of
# the same names (which the shell expands while reading this file) cannot
# change what the function does.

\unalias vesk _vesk_locate _vesk_search >/dev/null 2>&1 || \:

# The directory of this file, made absolute now, since the working
# directory may change before vesk is called.
_vesk_home=${BASH_SOURCE:-}
if \test -z "$_vesk_home" && \test -n "${ZSH_VERSION:-}"; then
  \eval '_vesk_home=${(%):-%x}'
fi
case $_vesk_home in
  */*) _vesk_home=${_vesk_home%/*} ;;
  '') ;;
  *) _vesk_home=. ;;
esac
if \test -n "$_vesk_home"; then
  _vesk_home=$(CDPATH='' \cd -P -- "$_vesk_home" 2>/dev/null && \pwd -P) ||
    _vesk_home=
fi

# Sets _vesk_found to the first executable file $1 along PATH (always a
# path with a "/", so no function or alias can stand in for it).
_vesk_search() {
  _vesk_found=
  _vesk_rest=${PATH:-}:
  while \test -n "$_vesk_rest"; do
    _vesk_entry=${_vesk_rest%%:*}
    _vesk_rest=${_vesk_rest#*:}
    \test -n "$_vesk_entry" || _vesk_entry=.
    if \test -f "$_vesk_entry/$1" && \test -x "$_vesk_entry/$1"; then
      _vesk_found=$_vesk_entry/$1
      \return 0
    fi
  done
  \return 1
}

# Sets _vesk_program and _vesk_tool, or says what is missing and fails.
_vesk_locate() {
  _vesk_program=
  if \test -n "${VESK_PROGRAM:-}"; then
    case $VESK_PROGRAM in
      */*) _vesk_program=$VESK_PROGRAM ;;
      *) _vesk_search "$VESK_PROGRAM" && _vesk_program=$_vesk_found ;;
    esac
    if \test -z "$_vesk_program" || ! \test -f "$_vesk_program" ||
       ! \test -x "$_vesk_program"; then
      \printf 'vesk: VESK_PROGRAM=%s is not an executable file\n' \
        "$VESK_PROGRAM" >&2
      \return 1
    fi
  elif \test -n "$_vesk_home" && \test -f "$_vesk_home/../../bin/vesk" &&
       \test -x "$_vesk_home/../../bin/vesk"; then
    _vesk_program=$_vesk_home/../../bin/vesk
  elif \test -n "$_vesk_home" && \test -f "$_vesk_home/../build/vesk" &&
       \test -x "$_vesk_home/../build/vesk"; then
    _vesk_program=$_vesk_home/../build/vesk
  elif _vesk_search vesk; then
    _vesk_program=$_vesk_found
  else
    \printf 'vesk: the program vesk is not found (set VESK_PROGRAM)\n' >&2
    \return 1
  fi
  _vesk_tool=${_vesk_program%/*}/vesk-block
  if \test -f "$_vesk_tool" && \test -x "$_vesk_tool"; then
    \return 0
  fi
  if _vesk_search vesk-block; then
    _vesk_tool=$_vesk_found
    \return 0
  fi
  \printf 'vesk: the helper vesk-block is not found beside %s or on PATH\n' \
    "$_vesk_program" >&2
  \return 1
}

vesk() {
  if \test -n "${ZSH_VERSION:-}"; then
    \emulate -L sh
  fi
  \local _vesk_program='' _vesk_tool='' _vesk_found='' _vesk_rest='' \
    _vesk_entry='' _vesk_dir='' _vesk_changes='' _vesk_rc=0
  # Nothing is made, run or applied unless program and helper are there.
  _vesk_locate || \return 127
  _vesk_dir=$("$_vesk_tool" new "${VESK_ENVSIZE:-}") || \return 255
  VESK_MASTER=$_vesk_dir/block "$_vesk_program" "$@" || _vesk_rc=$?
  # The helper removes the directory and prints the changes as commands
  # that quote every value; a block it cannot read gives no commands.
  _vesk_changes=$("$_vesk_tool" apply "$_vesk_dir") || _vesk_changes=''
  \eval "$_vesk_changes"
  \return "$_vesk_rc"
}
