#!/bin/sh
# Several variables at once from a statement file, then used by the shell.
#   sh samples/statements.sh
set -eu
if [ -z "${VESK_SH:-}" ]; then
  VESK_SH=${0%/*}/../shell/vesk.sh
  if [ -z "${VESK_PROGRAM:-}" ] && [ -x "${0%/*}/../build/vesk" ]; then
    VESK_PROGRAM=${0%/*}/../build/vesk
    export VESK_PROGRAM
  fi
fi
. "$VESK_SH"

vesk -f"${0%/*}/settings.vsk"
echo "$TITLE ($PROJECT $RELEASE), $TODAY"
[ "$WEEKEND" = 1 ] && echo "it is the weekend" || echo "it is a working day"
# A value computed from another: the shell pastes the first result in.
vesk "NEXT = $RELEASE + 0.1"
echo "next release: $NEXT"
