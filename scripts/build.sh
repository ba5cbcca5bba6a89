#!/bin/sh
# Builds the program into build/ (build/vesk and its helper tools).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/bootstrap.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" --target vesk $(ls "$root"/src/tools/*.cc 2>/dev/null |
  sed 's#.*/##; s#\.cc$##; s#_#-#g')
