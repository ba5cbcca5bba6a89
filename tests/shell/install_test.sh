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

# Where a shell's module was built (build/vesk.so for bash, build/zsh/vesk.so
# for zsh), it is installed, stripped, and the installed integration uses
# it in that shell.  (A sanitizer build's modules load only into a shell
# given the sanitizer's runtime: tests/builtin.)
if ! grep -q '^VESK_SANITIZE:BOOL=ON$' "$build/CMakeCache.txt" 2>/dev/null; then
  for shell in bash zsh; do
    case $shell in
      bash) built=vesk.so kind='type -t vesk' ;;
      zsh) built=zsh/vesk.so kind='whence -w vesk | sed "s/^vesk: //"' ;;
    esac
    [ -f "$build/$built" ] || continue
    module=$(find "$prefix" -path "*/vesk/$built" | head -n 1)
    if [ -z "$module" ]; then
      fail "$built is not installed"
      continue
    fi
    if command -v readelf >/dev/null 2>&1; then
      readelf -S "$module" | grep -q '\.debug_' && fail "$built is not stripped"
    fi
    got=$(run $shell -c ". \"\$1/share/vesk/vesk.sh\"; vesk 'X = 1 + 2'; echo \"\$($kind) \$X\"" \
      "$shell" "$prefix" 2>&1) || true
    [ "$got" = "builtin 3" ] || fail "$shell: the installed module is not in use: [$got]"
  done
fi

[ "$failures" -eq 0 ] || exit 1
echo "install: all passed"
