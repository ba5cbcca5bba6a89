#!/bin/sh
# A disk-space guard: goes on only when drive D has at least the given
# number of megabytes free.  It fails closed: a drive that is not mapped
# (VESK_DRIVE_D unset or not a directory) stops the script too, since
# DISKFREE then answers "?" and no number is ever compared with it.
#   VESK_DRIVE_D=/var sh samples/diskguard.sh 100 && echo "go ahead"
set -eu
if [ -z "${VESK_SH:-}" ]; then
  VESK_SH=${0%/*}/../shell/vesk.sh
  if [ -z "${VESK_PROGRAM:-}" ] && [ -x "${0%/*}/../build/vesk" ]; then
    VESK_PROGRAM=${0%/*}/../build/vesk
    export VESK_PROGRAM
  fi
fi
. "$VESK_SH"

need=${1:-100}
# -e makes the truth value the exit code: 1 when it holds, 0 when not, 255
# for an error.  Only 1 lets the script go on.  The drive letter is quoted:
# a bare d would be a text too, but a bare e is Euler's number.
rc=0
vesk -n -e "OK = TYPE(DISKFREE('d')) ne 'String' and DISKFREE('d') / 1048576 ge $need" \
  >/dev/null || rc=$?
case $rc in
  1) echo "drive D: at least $need MB free" ;;
  *) echo "drive D: less than $need MB free, or not mapped: stopping" >&2
     exit 1 ;;
esac
