#!/bin/sh
# vesk.cmd under wine's cmd.exe: batch files of the kind users write, with
# a table of values that cmd treats specially as data.  Every value comes
# back as it was or is refused with a warning, no injected command runs,
# no variable of vesk.cmd is left behind.  Run by scripts/test-windows.sh
# (WINEPREFIX set) as: batch_test.sh BUILD_DIR SOURCE_DIR
set -u
build=$1
source=$2
kind=batch
. "$(dirname "$0")/cmd_session.sh"
cmd_session "$build/vesk.exe" "$source/shell/vesk.cmd"

# left NAME: whether NAME.cmd's environment at its end holds a variable
# of vesk.cmd.
left() {
  tr -d '\r' < "$1.env" | grep '^VESK_' && fail "$1: a variable of vesk.cmd is left"
}

# --- the values: the statement file sets V01..V20; each value must come
# back byte for byte.  Two would run a command that makes a file if cmd
# ever parsed a value.
cat > values.txt <<'VALUES'
V01=%
V02=%PATH%
V03=%%x %~dp0
V04=!
V05=!PATH!
V06=^
V07=^^
V08=&echo INJECTED>injected1.txt
V09=|
V10=<
V11=>
V12="
V13=a"b"c
V14=a"&echo INJ>injected2.txt&"
V15=)(
V16=  lead and trail  
V17=;semicolon
V18=hi!
V19=a^b!c^!d
V20=/A
VALUES
sed "s/^\([^=]*\)=\(.*\)$/\1 = '\2'/" values.txt | tr -d '\r' | sed 's/$/\r/' > values.vsk
with_bang() { grep -v '!' values.txt; }

crlf table.cmd <<'CMD'
@echo off
call vesk.cmd -f values.vsk
echo rc=%errorlevel%
set V
set > %~n0.env
CMD
run table
left table
printf 'rc=0\n%s\n' "$(cat values.txt)" > expected.out
expect "the values round-trip" table.out "$(cat expected.out)"

# Delayed expansion on in the caller: values with "!" are refused with a
# warning; the others arrive unchanged.
crlf delayed.cmd <<'CMD'
@echo off
setlocal EnableDelayedExpansion
call vesk.cmd -f values.vsk
echo rc=!errorlevel!
set V
set > %~n0.env
CMD
run delayed
left delayed
printf 'rc=1\n%s\n' "$(with_bang)" > expected.out
expect "delayed expansion: the values without !" delayed.out "$(cat expected.out)"
for v in V04 V05 V18 V19; do
  grep -q "Out of environment space" delayed.err || fail "delayed expansion: no warning for $v"
done
[ "$(grep -c 'Out of environment space' delayed.err)" -eq 4 ] ||
  fail "delayed expansion: one warning per value with !"
ls injected* >/dev/null 2>&1 && fail "a value ran as a command"

# --- statements on the command line: cmd's own escapes (^, %%) apply
# before vesk.cmd runs; what is left reaches the program unchanged.
crlf line.cmd <<'CMD'
@echo off
call vesk.cmd ZC1 = 'a^&b^|c^<d^>e'
call vesk.cmd ZC2 = 'x!PATH!y'
call vesk.cmd ZC3 = '^^' + ')(' + ';'
call vesk.cmd ZC4 = '  two  blanks  '
call vesk.cmd ZC5 = '%%%%' 'x'
call vesk.cmd ZC6 = 'it' + CHR(34) + 's' + CHR(38)
set ZC
CMD
run line
expect "statements on the command line" line.out "ZC1=a&b|c<d>e
ZC2=x!PATH!y
ZC3=^)(;
ZC4=  two  blanks  
ZC5=%x
ZC6=it\"s&"
ls injected* >/dev/null 2>&1 && fail "a statement ran as a command"

# --- batch files of everyday kinds.
crlf everyday.cmd <<'CMD'
@echo off
call vesk.cmd X := 2*PI gt 6
echo X=%X%
call vesk.cmd -e N = 3 gt 2
if errorlevel 1 echo holds
call vesk.cmd -e N = 3 lt 2
if not errorlevel 1 echo does not hold
for %%i in (1 2 3) do call vesk.cmd SQ%%i = %%i * %%i
echo squares %SQ1% %SQ2% %SQ3%
call vesk.cmd F = 6 * 7
call vesk.cmd G = %F% + 1
echo G=%G%
set "OLD=something"
call vesk.cmd OLD =
if not defined OLD echo removed
setlocal
call vesk.cmd LOCAL = 1
echo inside %LOCAL%
endlocal
if not defined LOCAL echo gone after endlocal
setlocal EnableDelayedExpansion
for %%i in (4 5) do (
  call vesk.cmd D = %%i + 1
  echo delayed !D!
)
endlocal
call vesk.cmd -n -p P = UPCASE('printed')
call vesk.cmd K = GETKEY < keys.txt
echo K=%K%
call vesk.cmd BAD = 'a' + CHR(10)
if errorlevel 1 echo refused
if not defined BAD echo not set
set > %~n0.env
CMD
printf 'y' > keys.txt
run everyday
left everyday
expect "everyday batch files" everyday.out "X=1
holds
does not hold
squares 1 4 9
G=43
removed
inside 1
gone after endlocal
delayed 5
delayed 6
P=PRINTED
K=y
refused
not set"
grep -q "Out of environment space" everyday.err || fail "a line feed in a value: no warning"

# --- exit codes: exact through cmd /c (wine's "call other.cmd" gives 1
# for every code that is not 0); /q, as wine's cmd echoes labels.  cmd by
# its path in %ComSpec%: wine once failed to find it by name under load.
crlf codes.cmd <<'CMD'
@echo off
"%ComSpec%" /q /c vesk.cmd -e -n X := 7
echo %errorlevel%
"%ComSpec%" /q /c vesk.cmd -e X := 255
echo %errorlevel%
"%ComSpec%" /q /c vesk.cmd -e X := 5 lt 3
echo %errorlevel%
"%ComSpec%" /q /c vesk.cmd X = (1
echo %errorlevel%
CMD
run codes
expect "exit codes through cmd /c" codes.out "7
255
0
255"

# --- a run that was stopped: the lines without the marker change nothing,
# and vesk.cmd ends with 255 even where the run's code says 0 (wine reports
# 0 for a killed process).  A stand-in for the program writes the lines.
sed 's/^@"%~dp0vesk.exe"/@call "%~dp0stand-in.cmd"/' vesk.cmd > partial.cmd
grep -q stand-in.cmd partial.cmd || fail "the partial wrapper was not made"
crlf stand-in.cmd <<'CMD'
@echo off
for %%F in ("%VESK_BATCH_FILE%") do md "%%~dpF"
>"%VESK_BATCH_FILE%" echo STOPPED=1
exit /b 0
CMD
crlf stop.cmd <<'CMD'
@echo off
"%ComSpec%" /q /c partial.cmd S = 1
echo %errorlevel%
call partial.cmd S = 1
if not defined STOPPED echo nothing applied
set > %~n0.env
CMD
run stop
left stop
expect "a stopped run changes nothing and ends with 255" stop.out "255
nothing applied"

# --- the wrapper's own variables: a statement that sets them is refused,
# and lines that would set them (a stand-in writes them, with the marker)
# change neither the file vesk.cmd deletes, nor the directory it removes,
# nor its exit code.
mkdir keepdir
echo keep > keep.txt
crlf forged-run.cmd <<'CMD'
@echo off
for %%F in ("%VESK_BATCH_FILE%") do md "%%~dpF"
>"%VESK_BATCH_FILE%" echo VESK_BATCH_FILE=%~dp0keep.txt
>>"%VESK_BATCH_FILE%" echo VESK_BATCH_DIR=%~dp0keepdir
>>"%VESK_BATCH_FILE%" echo VESK_BATCH_RC=0
>>"%VESK_BATCH_FILE%" echo =vesk: done
exit /b 7
CMD
sed 's/^@"%~dp0vesk.exe"/@call "%~dp0forged-run.cmd"/' vesk.cmd > forged.cmd
crlf own.cmd <<'CMD'
@echo off
call vesk.cmd VESK_BATCH_FILE = '%~dp0keep.txt'
call vesk.cmd VESK_BATCH_DIR = '%~dp0keepdir'
call vesk.cmd vesk_batch_rc = 0
"%ComSpec%" /q /c forged.cmd X = 1
echo %errorlevel%
set > %~n0.env
CMD
run own
left own
# (Wine's "call" gives 1 for the stand-in's 7; the forged line says 0.)
expect "the wrapper's own variables" own.out "1"
[ -f keep.txt ] && [ -d keepdir ] || fail "vesk.cmd deleted a file or directory a statement named"
[ "$(grep -c 'belongs to vesk.cmd' own.err)" -eq 3 ] ||
  fail "a warning for each statement that sets a variable of vesk.cmd"

# --- a run killed part-way (as Ctrl-C or a crash ends it): nothing is
# applied, vesk.cmd ends with 255, and nothing is left in %TEMP%.  The
# program waits for input on a pipe that stays open while a second cmd
# kills it.
crlf killed.cmd <<'CMD'
@echo off
start "" /b "%ComSpec%" /q /c "ping -n 3 127.0.0.1 >nul & taskkill /f /im vesk.exe >nul"
"%ComSpec%" /q /c vesk.cmd -f
echo %errorlevel%
if not defined KILLED echo nothing applied
CMD
rm -f hold.fifo
mkfifo hold.fifo
sleep 60 > hold.fifo &
holder=$!
wine cmd /c killed.cmd < hold.fifo 2> killed.err | tr -d '\r' > killed.out
kill "$holder" 2>/dev/null
expect "a killed run" killed.out "255
nothing applied"
[ -z "$(ls "$WINEPREFIX"/drive_c/users/*/Temp 2>/dev/null | grep vesk-)" ] ||
  fail "a directory of vesk.cmd is left in TEMP"

# --- code pages: a console is needed for chcp, so under script(1).  The
# run's texts are in code page 437 (UTF-8 under chcp 65001); wine's cmd
# reads the changes in the ANSI code page whatever chcp says, which holds
# the letters but no box-drawing character: that value is refused.
if command -v script >/dev/null 2>&1; then
  printf 'L = '"'"'\204\202\201'"'"'\r\nB = '"'"'\315'"'"'\r\n' > u437.vsk
  printf 'L = '"'"'\303\244\303\251\303\274'"'"'\r\nB = '"'"'\342\225\220'"'"'\r\n' > u8.vsk
  for cp in 437 850 65001; do
    file=u437.vsk
    [ $cp = 65001 ] && file=u8.vsk
    crlf cp$cp.cmd <<CMD
@echo off
chcp $cp >nul
call vesk.cmd -f $file
if defined B echo box set
set VESK_CODEPAGE=UTF-8
vesk.exe L
CMD
    got=$(script -qec "wine cmd /c cp$cp.cmd" /dev/null < /dev/null 2>&1 |
          sed 's/\x1b\[[?0-9;]*[a-zA-Z]//g' | tr -d '\r')
    case $got in
      *"box set"*) fail "code page $cp: a character cmd cannot read was set" ;;
    esac
    case $got in
      *"Out of environment space"*"L=äéü"*) ;;
      *) fail "code page $cp: got '$got'" ;;
    esac
  done
else
  echo "note: script(1) is missing: the code page tests need a console"
fi

# --- an installation: with PREFIX\bin on PATH, plain "vesk" is vesk.exe
# and "call vesk.cmd" the fallback beside it; the function reference is in
# PREFIX\share\doc\vesk, and -h names it.  (From a directory of its own:
# cmd looks in the current directory first.)
if cmake --install "$build" --prefix "$work/prefix" > install.log 2>&1; then
  mkdir inst
  crlf inst/installed.cmd <<'CMD'
@echo off
set "PATH=%~dp0..\prefix\bin;%PATH%"
vesk X := 2*PI gt 6
echo X=%X%
call vesk.cmd -e N = 3 gt 2
if errorlevel 1 echo holds %N%
vesk -h | find "vesk.html"
CMD
  (cd inst && run installed)
  expect "an installation: vesk and call vesk.cmd" inst/installed.out 'X=1
holds 1
The functions are described in Z:'"$(echo "$work" | tr / '\\')"'\prefix\share\doc\vesk\vesk.html'
  grep -q 'GETKEY' "$work/prefix/share/doc/vesk/vesk.html" ||
    fail "no function reference installed"
else
  cat install.log
  fail "cmake --install of the Windows build"
fi

cmd_session_end
