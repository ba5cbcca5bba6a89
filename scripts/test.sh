#!/bin/sh
# Builds everything and runs every test.  With --sanitize the build goes to
# build-asan/ with AddressSanitizer and UndefinedBehaviorSanitizer.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/bootstrap.sh"
dir="$root/build"
flags=""
if [ "${1:-}" = "--sanitize" ]; then
  dir="$root/build-asan"
  flags="-DVESK_SANITIZE=ON -DVESK_BENCH=OFF"
fi
# shellcheck disable=SC2086
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $flags >/dev/null
cmake --build "$dir"
cd "$dir"
ctest --output-on-failure -j2
