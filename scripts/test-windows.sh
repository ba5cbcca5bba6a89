#!/bin/sh
# Builds the Windows program and its tests with mingw-w64 (build-windows/)
# and runs them under wine: every unit test over the fake platform, the
# Windows platform's own tests on real files, vesk.exe end to end, and
# plain vesk and vesk.cmd in batch files run by cmd.exe.
# Wine gets a prefix of its own in a temporary directory and one
# persistent wineserver for the whole run, stopped at the end.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build-windows.sh"
cmake --build "$root/build-windows" -j2

prefix=$(mktemp -d "${TMPDIR:-/tmp}/vesk-wine.XXXXXX")
WINEPREFIX="$prefix"
WINEDEBUG=-all
# No Mono or Gecko installers: nothing here needs them.
WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$prefix"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
wineserver -p
wineboot -i >/dev/null 2>&1
cd "$root/build-windows"
ctest --output-on-failure -j2
# Plain vesk, and vesk.cmd, in batch files run by wine's cmd.exe.
sh "$root/tests/windows/direct_test.sh" "$root/build-windows"
sh "$root/tests/windows/batch_test.sh" "$root/build-windows" "$root"
