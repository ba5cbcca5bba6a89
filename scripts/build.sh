#!/bin/sh
# Builds the program into build/ (build/vesk), and the bash builtin
# (build/vesk.so) where bash's headers are installed.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/bootstrap.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" --target programs
