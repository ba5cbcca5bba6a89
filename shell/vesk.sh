# VESK for POSIX shells (sh, dash, bash, zsh, busybox ash).
#
#   . /usr/local/share/vesk/vesk.sh
#   vesk 'X := 2*PI gt 6'        # X is now exported as 1
#   vesk -e 'N = FILES'; echo $?
#
# Sourcing this file defines the function `vesk`.  It runs the program once
# with VESK_SHELL_FD=9: the program takes the shell's exported variables as
# its master environment and, when it ends, writes what the statements
# changed to descriptor 9 as shell commands, one a line (a variable set or
# changed is exported with its new value, a variable removed is unset),
# closed by a marker line.  The function captures descriptor 9 alone,
# applies the commands only when the capture ends with the marker line (a
# run killed before its end, even in the middle of writing, changes
# nothing), and returns the program's exit code.  The program quotes every
# value, so values are applied as data, never as code; it writes a line
# feed inside a value as '"$_vesk_nl"', so that no line of the commands
# but the program's own last one can be the marker; it skips names that
# are not valid shell names with a warning.
#
# In bash, the builtin vesk.so takes the function's place where it is
# installed with this file or built beside it (build/vesk.so of a source
# tree), unless VESK_PROGRAM is set when this file is sourced: a call then
# runs inside the shell, with no process, and does the same.  In zsh, the
# module zsh/vesk.so (build/zsh/vesk.so of a source tree) does, loaded with
# zmodload.
#
# The program is VESK_PROGRAM when set; else the vesk installed with this
# file (its path is written in below at install time); else, when the shell
# can tell where this file is (bash and zsh can), PREFIX/bin/vesk for
# PREFIX/share/vesk/vesk.sh or build/vesk beside the shell/ directory of a
# source tree; else vesk on PATH.  VESK_ENVSIZE sets
# the size of the environment block.  See docs/shell.md.
#
# Every command word below is written with a backslash, so that aliases of
# the same names (which the shell expands while reading this file) cannot
# change what the function does.

\unalias vesk _vesk_locate _vesk_search _vesk_attributes _vesk_refuse >/dev/null 2>&1 || \:

# The program installed with this file, and the bash builtin and the zsh
# module installed with it: `cmake --install` writes their paths here, so
# that the installed file finds them in every shell.
_vesk_installed=''
_vesk_builtin=''
_vesk_zsh_module=''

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

# Sets _vesk_program, or says that it is missing and fails.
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
  elif \test -n "$_vesk_installed" && \test -f "$_vesk_installed" &&
       \test -x "$_vesk_installed"; then
    _vesk_program=$_vesk_installed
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
}

# Sets _vesk_attr to what makes the shell evaluate a value assigned to the
# variable $1, or assign it elsewhere: "i" for a number (bash's and zsh's
# integers, zsh's floats), "n" for a name reference, else nothing.  sh,
# dash and busybox ash have no such attributes.
if \test -n "${ZSH_VERSION:-}"; then
  \eval '_vesk_attributes() {
    case ${(Pt)1} in
      *nameref*) _vesk_attr=n ;;
      integer* | float*) _vesk_attr=i ;;
      *) _vesk_attr= ;;
    esac
  }'
elif \test -n "${BASH_VERSION:-}"; then
  # A name reference that is set answers -R; its attributes would be its
  # target's.  A variable that is declared but not set (declare -n R,
  # declare -i N) is asked with typeset -p.
  \eval '_vesk_attributes() {
    _vesk_attr=
    if [[ -R $1 ]]; then
      _vesk_attr=n
    elif [[ -v $1 ]]; then
      \eval "_vesk_attr=\${$1@a}"
    elif \typeset -p -- "$1" >/dev/null 2>&1; then
      _vesk_attr=$(\typeset -p -- "$1" 2>/dev/null)
      _vesk_attr=${_vesk_attr#* -}
      _vesk_attr=${_vesk_attr%% *}
    fi
    case $_vesk_attr in
      *n*) _vesk_attr=n ;;
      *i*) _vesk_attr=i ;;
      *) _vesk_attr= ;;
    esac
  }'
else
  _vesk_attributes() { _vesk_attr=; }
fi

# Leaves out of _vesk_changes each command that the shell would not apply
# as text, with a warning, and sets _vesk_rc to 255 then.  A number takes
# only a plain decimal integer (an optional "-", up to 18 digits, no
# leading 0), which the shell stores as it stands.
_vesk_refuse() {
  _vesk_rest=$_vesk_changes$_vesk_nl
  _vesk_changes=
  while \test -n "$_vesk_rest"; do
    _vesk_line=${_vesk_rest%%"$_vesk_nl"*}
    _vesk_rest=${_vesk_rest#*"$_vesk_nl"}
    _vesk_name=
    case $_vesk_line in
      '\export '*=*)
        _vesk_name=${_vesk_line#'\export '}
        _vesk_name=${_vesk_name%%=*} ;;
      '\unset -v '*)
        _vesk_name=${_vesk_line#'\unset -v '} ;;
    esac
    _vesk_attr=
    \test -z "$_vesk_name" || _vesk_attributes "$_vesk_name"
    if \test "$_vesk_attr" = i; then
      case $_vesk_line in
        '\unset -v '*) _vesk_attr= ;;
        *)
          _vesk_entry=${_vesk_line#*=\'}
          _vesk_entry=${_vesk_entry%\'}
          _vesk_entry=${_vesk_entry#-}
          case $_vesk_entry in
            0 | [1-9] | [1-9]*[0-9])
              case $_vesk_entry in
                *[!0-9]*) ;;
                *) \test "${#_vesk_entry}" -gt 18 || _vesk_attr= ;;
              esac ;;
          esac ;;
      esac
    fi
    case $_vesk_attr in
      i) \printf 'vesk: warning: "%s" is a numeric variable and the value is not a plain decimal integer: not applied\n' "$_vesk_name" >&2
         _vesk_rc=255 ;;
      n) \printf 'vesk: warning: "%s" is a name reference: not applied\n' "$_vesk_name" >&2
         _vesk_rc=255 ;;
      *) _vesk_changes=$_vesk_changes$_vesk_line$_vesk_nl ;;
    esac
  done
}

vesk() {
  # Options of the caller's script that would change what the commands
  # below mean last only until the function returns: zsh's emulation, and
  # elsewhere `local -`.  -k would make the words NAME=value of `local`
  # and `export` assignments to their environment; -a would export the
  # function's own variables to the program.
  if \test -n "${ZSH_VERSION:-}"; then
    \emulate -L sh
  else
    \local -
    case $- in *k*) \set +k ;; esac
    \set +a
  fi
  \local _vesk_program='' _vesk_found='' _vesk_rest='' _vesk_entry='' \
    _vesk_changes='' _vesk_rc=0 _vesk_nl='' _vesk_line='' _vesk_name='' \
    _vesk_attr='' _vesk_in=''
  _vesk_locate || \return 127
  # Descriptor 9 goes to the capture; the program's standard output is the
  # caller's, passed through descriptor 8 (closed again for the program),
  # unless the caller's is closed: then it stays closed.  So does a closed
  # standard input (bash gives the capture's pipe descriptor 0 then).
  { { \:; } 7<&0; } 2>/dev/null || _vesk_in='<&-'
  if { { \:; } 8>&1; } 2>/dev/null; then
    { _vesk_changes=$(\eval 'VESK_ENVSIZE=${VESK_ENVSIZE:-} VESK_SHELL_FD=9 \
        "$_vesk_program" "$@" 9>&1 1>&8 8>&- '"$_vesk_in") || _vesk_rc=$?; } 8>&1
  else
    _vesk_changes=$(\eval 'VESK_ENVSIZE=${VESK_ENVSIZE:-} VESK_SHELL_FD=9 \
        "$_vesk_program" "$@" 9>&1 1>&- '"$_vesk_in") || _vesk_rc=$?
  fi
  # Only the program's own commands, and only when they are complete: the
  # marker alone on the last line (the capture has lost the line feed after
  # it).  A line feed in a value comes as $_vesk_nl, so no value can put
  # the marker at the start of a line.
  _vesk_nl='
'
  case $_vesk_changes in
    '# vesk: done' | *"$_vesk_nl# vesk: done")
      if \test -n "${BASH_VERSION:-}${ZSH_VERSION:-}"; then _vesk_refuse; fi
      \eval "$_vesk_changes" ;;
  esac
  \return "$_vesk_rc"
}

# In bash, the builtin answers calls of vesk in place of the function.
if \test -n "${BASH_VERSION:-}" && \test -z "${VESK_PROGRAM:-}"; then
  if \test -z "$_vesk_builtin" && \test -n "$_vesk_home"; then
    _vesk_builtin=$_vesk_home/../build/vesk.so
  fi
  if \test -f "$_vesk_builtin" && \enable -f "$_vesk_builtin" vesk 2>/dev/null; then
    \unset -f vesk
  fi
fi
# In zsh, the module's builtin does: zmodload finds it by name along
# module_path, so its directory goes there, once.
if \test -n "${ZSH_VERSION:-}" && \test -z "${VESK_PROGRAM:-}"; then
  if \test -z "$_vesk_zsh_module" && \test -n "$_vesk_home"; then
    _vesk_zsh_module=$_vesk_home/../build/zsh/vesk.so
  fi
  if \test -f "$_vesk_zsh_module"; then
    \eval '
      if (( ! ${module_path[(Ie)${_vesk_zsh_module%/*}]} )); then
        module_path+=("${_vesk_zsh_module%/*}")
      fi
      if \zmodload vesk 2>/dev/null; then
        \unfunction vesk
      fi'
  fi
fi
