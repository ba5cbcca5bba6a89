#!/bin/sh
# Builds the Windows program with mingw-w64 into build-windows/
# (build-windows/vesk.exe, statically linked and stripped, and its function
# reference vesk.html, made from the manual page).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/bootstrap.sh" windows
cmake -S "$root" -B "$root/build-windows" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DVESK_BENCH=OFF >/dev/null
cmake --build "$root/build-windows" --target programs -j2
x86_64-w64-mingw32-strip "$root/build-windows/vesk.exe"
# The fallback vesk.cmd lies beside the program, where it looks for it.
cp "$root/shell/vesk.cmd" "$root/build-windows/vesk.cmd"
