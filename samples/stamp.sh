#!/bin/sh
# Date stamps and file ages: a stamp for today, and how old each file given
# on the command line is.
#   sh samples/stamp.sh README.md CMakeLists.txt
set -eu
# The shell integration: $VESK_SH, else the one of this source tree (which
# then runs build/vesk).
if [ -z "${VESK_SH:-}" ]; then
  VESK_SH=${0%/*}/../shell/vesk.sh
  if [ -z "${VESK_PROGRAM:-}" ] && [ -x "${0%/*}/../build/vesk" ]; then
    VESK_PROGRAM=${0%/*}/../build/vesk
    export VESK_PROGRAM
  fi
fi
. "$VESK_SH"

# YYYY-MM-DD, for names such as backup-2026-12-14.tar: DATE (MM/DD/YYYY)
# taken apart.  + joins texts but adds numbers, so the '-' between the
# pieces keeps them texts.
vesk "STAMP = RIGHT(DATE, 4) + '-' + LEFT(DATE, 2) + '-' + MID(DATE, 4, 2)"
echo "today: $STAMP"

for file in "$@"; do
  # A host path is a DOS path on drive C: (/) as well; the quotes of the
  # statement keep the name one text.  Days since the file's last change,
  # counting 365 days a year (give or take the leap days).
  vesk "CHANGED = FILEDATE('$file')"
  if [ "$CHANGED" = '?' ]; then
    echo "$file: not found"
    continue
  fi
  # The file's date arrives pasted in by the shell: a statement cannot read
  # the variable another one set.
  vesk "AGE = (YEAR - YEAR('$CHANGED')) * 365 + DOY - DOY('$CHANGED')"
  echo "$file: changed $AGE days ago ($CHANGED)"
done
