#!/bin/sh
# The file functions in a directory of many entries: one run per question,
# and one statement file of 50 misses, timed as whole runs of the program
# (best of three, in seconds).  Goal: every single question under 0.05 s
# and the statement file under 1 s with 100,000 entries.
#
#   bench/large_dir.sh [ENTRIES] [PROGRAM]
#
# ENTRIES defaults to 100000; PROGRAM to build/vesk of this source tree.
# The directory is made in a fresh temporary directory ($TMPDIR applies)
# and removed at the end.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
entries=${1:-100000}
program=${2:-$root/build/vesk}
case $program in /*) ;; *) program=$PWD/$program ;; esac
[ -x "$program" ] || { echo "no program at $program (build it first)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/big"
(cd "$work/big" && seq -f 'f%06g.dat' 0 $((entries - 1)) | xargs touch)
middle=$(printf 'f%06d.dat' $((entries / 2)))
upper=$(printf 'F%06d.DAT' $((entries / 2)))
i=0
while [ "$i" -lt 50 ]; do
  echo "X$i = FILESIZE('nothere$i') + ISDIR('NOTHERE$i')"
  i=$((i + 1))
done >"$work/misses.vsk"
# A directory changed within the last second is listed afresh on every
# question (its change time could not yet tell a further change); the
# figures are those of a directory at rest.
sleep 2

# Seconds of the best of three runs of the program in the big directory.
best() {
  best_ns=0
  for round in 1 2 3; do
    start=$(date +%s%N)
    (cd "$work/big" && VESK_DRIVE_C=/ "$program" "$@" >/dev/null 2>&1 </dev/null) || true
    end=$(date +%s%N)
    ns=$((end - start))
    if [ "$best_ns" -eq 0 ] || [ "$ns" -lt "$best_ns" ]; then best_ns=$ns; fi
  done
  printf '%d.%03d' $((best_ns / 1000000000)) $((best_ns / 1000000 % 1000))
}

printf '%-44s %8s\n' "run ($entries entries)" seconds
for statement in \
    "X = FILESIZE('$middle')" \
    "X = FILESIZE('$upper')" \
    "X = FILESIZE('nothere')" \
    "X = ISDIR('NOTHERE')" \
    "X = FILEATTR('*.zzz')" \
    "X = FILESIZE('f*.dat')" \
    "X = UNIQUE('.')"; do
  printf '%-44s %8s\n' "$statement" "$(best -n "$statement")"
done
printf '%-44s %8s\n' "-f of 50 statements, 100 misses" "$(best -n "-f$work/misses.vsk")"
