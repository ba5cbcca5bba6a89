#!/bin/sh
# Builds the libFuzzer targets (fuzz/*_fuzzer.cc) with clang, ASan and UBSan
# in build-fuzz/ and runs each in turn for the given number of seconds
# (default 60).  Names after the seconds pick targets ("program value");
# without them every target runs.
#
# Each target starts from its seed corpus in the repository (fuzz/corpus/T)
# and from what earlier runs here found (build-fuzz/corpus/T, where new
# inputs go).  The seeds include every input that once broke the program,
# so a fault found once stays found.  A crash, a sanitizer report or a hang
# (10 s for one input) stops the script with a non-zero code; the input is
# kept in build-fuzz/crashes/.  Turn it into a unit test and a seed.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
[ $# -gt 0 ] && shift
"$root/scripts/bootstrap.sh"
dir="$root/build-fuzz"
launcher=""
command -v ccache >/dev/null 2>&1 && launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
# shellcheck disable=SC2086
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DVESK_FUZZ=ON $launcher >/dev/null

if [ $# -gt 0 ]; then
  targets="$*"
else
  targets=$(cd "$root/fuzz" && ls ./*_fuzzer.cc | sed 's|^\./||; s|_fuzzer\.cc$||')
fi
build=""
for t in $targets; do build="$build --target ${t}_fuzzer"; done
# shellcheck disable=SC2086
cmake --build "$dir" $build

mkdir -p "$dir/crashes"
for t in $targets; do
  mkdir -p "$dir/corpus/$t"
  set -- -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
         -artifact_prefix="$dir/crashes/$t-"
  # The statement language's words help where statements or values are read.
  case $t in
    program|evaluator|splitter|value|parser_paths) set -- "$@" -dict="$root/fuzz/language.dict" ;;
    *) [ -f "$root/fuzz/$t.dict" ] && set -- "$@" -dict="$root/fuzz/$t.dict" ;;
  esac
  echo "fuzz: $t for ${seconds}s" >&2
  "$dir/${t}_fuzzer" "$@" "$dir/corpus/$t" "$root/fuzz/corpus/$t" 2>"$dir/$t.log" || {
    tail -n 60 "$dir/$t.log" >&2
    echo "fuzz: $t FAILED; the input is in $dir/crashes/" >&2
    exit 1
  }
  grep -E 'DONE|stat::number_of_executed_units' "$dir/$t.log" >&2 || true
done
