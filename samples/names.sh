#!/bin/sh
# The pieces of a file name, by the DOS rules (a name of at most 8
# characters, an extension of at most 3), and a backup name made of them.
#   sh samples/names.sh 'C:\DOS\FORMAT.COM'
set -eu
if [ -z "${VESK_SH:-}" ]; then
  VESK_SH=${0%/*}/../shell/vesk.sh
  if [ -z "${VESK_PROGRAM:-}" ] && [ -x "${0%/*}/../build/vesk" ]; then
    VESK_PROGRAM=${0%/*}/../build/vesk
    export VESK_PROGRAM
  fi
fi
. "$VESK_SH"

name=${1:-'C:\DOS\FORMAT.COM'}
# The name is pasted into each statement by the shell, inside VESK's quotes
# (a quote inside the name would end them: refuse it).
case $name in *"'"*) echo "names.sh: the name holds a quote" >&2; exit 1 ;; esac
vesk "DRIVE = FILEDRIVE('$name')"
vesk "FOLDER = FILEDIR('$name')"
vesk "BASE = FILENAME('$name')"
vesk "EXT = FILEEXT('$name')"
# BASE in a statement is the text BASE, not the variable: the pieces are
# computed again where they are needed.
vesk "BACKUP = FILEPATH('$name') + FILENAME('$name') + '.BAK'"
printf 'drive %s, directory %s, name %s, extension %s\n' "$DRIVE" "$FOLDER" "$BASE" "$EXT"
echo "backup: $BACKUP"
