# The installed tree on its own: `cmake --install` into a temporary prefix,
# then, from a directory outside the source and build trees and with only
# the prefix on PATH, the program runs, its manual page renders, and the
# installed shell integration sets a variable in dash and in bash (in
# bash through the installed builtin, where it was built).
# Run as: sh install_test.sh PATH-TO-VESK SOURCE-DIR
set -eu
build=$(cd "$(dirname "$1")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
failures=0
fail() {
  printf 'FAIL: %s\n' "$1"
  failures=$((failures + 1))
}

cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; echo "FAIL: cmake --install"; exit 1; }
for f in bin/vesk share/man/man1/vesk.1 share/vesk/vesk.sh \
         share/bash-completion/completions/vesk share/zsh/site-functions/_vesk; do
  test -f "$prefix/$f" || fail "$f is not installed"
done
test -x "$prefix/bin/vesk" || fail "bin/vesk is not executable"
# Installed without its debug information (the build tree keeps it); a
# sanitizer build installs its program as it is.
if command -v readelf >/dev/null 2>&1 &&
   ! grep -q '^VESK_SANITIZE:BOOL=ON$' "$build/CMakeCache.txt" 2>/dev/null; then
  readelf -S "$prefix/bin/vesk" | grep -q '\.debug_' && fail "bin/vesk is not stripped"
  readelf -S "$1" | grep -q '\.debug_info' || echo "note: the build tree's vesk has no debug information"
fi

mkdir "$work/elsewhere"
cd "$work/elsewhere"
# A clean environment: nothing from the source tree, no master environment.
run() {
  env -i PATH="$prefix/bin:/usr/bin:/bin" HOME="$work" TMPDIR="$work" "$@"
}

out=$(run vesk -n 'X = 1 + 2') || fail "vesk -n exits with $?"
[ "$out" = "X=3" ] || fail "vesk -n printed [$out]"

# The page renders through man-db and groff without complaints.
page=$(run MANWIDTH=80 MANPAGER=cat PAGER=cat man -l "$prefix/share/man/man1/vesk.1" \
  2>"$work/man.err") || fail "man -l exits with $?"
[ -s "$work/man.err" ] && { cat "$work/man.err"; fail "man -l wrote to standard error"; }
for want in "NAME" "SYNOPSIS" "ENVIRONMENT" "VESK_SHELL_FD" "WDAYNAME" "EXIT STATUS"; do
  case $page in
    *"$want"*) ;;
    *) fail "the rendered page lacks $want" ;;
  esac
done

# The installed integration, sourced by its installed path, finds its
# program with the prefix not on PATH, in every shell.
for shell in dash bash "busybox ash"; do
  set -- $shell
  if ! command -v "$1" >/dev/null 2>&1; then
    fail "$shell is not installed"
    continue
  fi
  got=$(env -i PATH=/usr/bin:/bin HOME="$work" $shell -c \
    '. "$1/share/vesk/vesk.sh"; vesk "X = 1 + 2"; [ "$X" = 3 ] && echo set' \
    "$shell" "$prefix" 2>&1) || true
  [ "$got" = "set" ] || fail "$shell, prefix not on PATH: vesk.sh did not set X: [$got]"
done

# Without a master environment, the hint names the installed vesk.sh.
# (The hint is wrapped at 79 columns: its lines are joined first.)
got=$(run vesk 'X = 1' 2>&1 | tr '\n' ' ' | tr -s ' ') || true
case $got in
  *"source $(cd "$prefix/share/vesk" && pwd -P)/vesk.sh or set VESK_MASTER"*) ;;
  *) fail "the hint does not name the installed vesk.sh: [$got]" ;;
esac

# The installed integration, sourced by its installed path.
for shell in dash bash; do
  if ! command -v "$shell" >/dev/null 2>&1; then
    fail "$shell is not installed"
    continue
  fi
  got=$(run "$shell" -c '. "$1/share/vesk/vesk.sh"; vesk "X = 1 + 2"; [ "$X" = 3 ] && echo set' \
    "$shell" "$prefix" 2>&1) || true
  [ "$got" = "set" ] || fail "$shell: vesk.sh did not set X: [$got]"
done

# Where the bash builtin was built, it is installed, stripped, and the
# installed integration enables it in bash.  (A sanitizer build's builtin
# loads only into a bash given the sanitizer's runtime: tests/builtin.)
if [ -f "$build/vesk.so" ] &&
   ! grep -q '^VESK_SANITIZE:BOOL=ON$' "$build/CMakeCache.txt" 2>/dev/null; then
  module=$(find "$prefix" -name vesk.so -path '*/vesk/vesk.so' | head -n 1)
  if [ -z "$module" ]; then
    fail "vesk.so is not installed"
  else
    if command -v readelf >/dev/null 2>&1; then
      readelf -S "$module" | grep -q '\.debug_' && fail "vesk.so is not stripped"
    fi
    got=$(run bash -c '. "$1/share/vesk/vesk.sh"; vesk "X = 1 + 2"; echo "$(type -t vesk) $X"' \
      bash "$prefix" 2>&1) || true
    [ "$got" = "builtin 3" ] || fail "bash: the installed builtin is not in use: [$got]"
  fi
fi

# The same for the zsh module.
if [ -f "$build/zsh/vesk.so" ] &&
   ! grep -q '^VESK_SANITIZE:BOOL=ON$' "$build/CMakeCache.txt" 2>/dev/null; then
  module=$(find "$prefix" -name vesk.so -path '*/vesk/zsh/vesk.so' | head -n 1)
  if [ -z "$module" ]; then
    fail "zsh/vesk.so is not installed"
  else
    if command -v readelf >/dev/null 2>&1; then
      readelf -S "$module" | grep -q '\.debug_' && fail "zsh/vesk.so is not stripped"
    fi
    got=$(run zsh -f -c '. "$1/share/vesk/vesk.sh"; vesk "X = 1 + 2"; echo "$(whence -w vesk) $X"' \
      zsh "$prefix" 2>&1) || true
    [ "$got" = "vesk: builtin 3" ] || fail "zsh: the installed module is not in use: [$got]"
  fi
fi

[ "$failures" -eq 0 ] || exit 1
echo "install: all passed"
