#!/bin/sh
# A yes/no question and a number.  On a terminal the keys are typed; without
# one (a pipe, cron, CI) they are the bytes of standard input:
#   printf 'y\b\b7\r' | sh samples/ask.sh
# answers y, deletes the 30 of the number field and types 7.
set -eu
if [ -z "${VESK_SH:-}" ]; then
  VESK_SH=${0%/*}/../shell/vesk.sh
  if [ -z "${VESK_PROGRAM:-}" ] && [ -x "${0%/*}/../build/vesk" ]; then
    VESK_PROGRAM=${0%/*}/../build/vesk
    export VESK_PROGRAM
  fi
fi
. "$VESK_SH"

printf 'Remove old logs (y/n)? '
vesk "ANSWER = UPCASE(GETKEY('yYnN'))"      # waits for y, Y, n or N
echo "$ANSWER"
printf 'Keep how many days? '
vesk 'DAYS = ROUND(GETNUM(3, 30))'           # a field of 3 showing 30
echo
if [ "$ANSWER" = Y ]; then
  echo "would remove the logs older than $DAYS days"
else
  echo "keeping every log"
fi
