#!/bin/sh
# Plain `vesk` in batch files under wine's cmd.exe: vesk.exe sets its
# results in the cmd.exe that runs the batch file.  cmd parses each line
# once, so a statement's text is what the program reads, never a command;
# where the parent cannot take the changes (cmd /c vesk, another program),
# nothing changes and the run ends with 255.  Run by scripts/test-windows.sh
# (WINEPREFIX set) as: direct_test.sh BUILD_DIR
set -u
build=$1
kind=direct
. "$(dirname "$0")/cmd_session.sh"
cmd_session "$build/vesk.exe" "$build/vesk_probe.exe"

# --- the everyday uses: set, replace, remove; a counter loop; setlocal;
# delayed expansion; nested calls of batch files and of labels; -e.
crlf inner.cmd <<'CMD'
@vesk INNER = 'from ' + '%~n0'
@vesk DEPTH = %DEPTH% + 1
CMD
crlf everyday.cmd <<'CMD'
@echo off
vesk X := 17 + 25
echo set %X%
vesk X = %X% + 1
echo replaced %X%
vesk X =
if not defined X echo removed
set N=0
:count
vesk N = %N% + 1
if %N% lss 200 goto count
echo counted %N%
set R=outer
setlocal
vesk R = 'inner'
echo inside %R%
endlocal
echo restored %R%
setlocal EnableDelayedExpansion
for %%i in (1 2 3) do (
  vesk D = %%i * %%i
  echo delayed !D!
)
endlocal
set DEPTH=0
call inner.cmd
call inner.cmd
echo %INNER% %DEPTH%
call :sub 6
echo sub %SUB%
vesk -e T := 3 gt 2
if errorlevel 1 echo holds %T%
vesk TB = 'x' & echo after %TB%
echo then %TB%
goto :eof
:sub
vesk SUB = %1 * 7
goto :eof
CMD
run everyday
expect "everyday batch files" everyday.out "set 42
replaced 43
removed
counted 200
inside inner
restored outer
delayed 1
delayed 4
delayed 9
from inner 2
sub 42
holds 1
after 
then x"

# --- what cmd leaves of a line is the statement, as the program reads it:
# the value is that text, and no part of it ever runs.  The first two are
# the lines that ran commands through vesk.cmd: the double quotes are
# characters of the statement (a syntax error, and a comparison).
echo victim > victim.txt
crlf hostile.cmd <<'CMD'
@echo off
set ZQ=held
vesk ZQ = "Tom & Jerry"
if errorlevel 255 echo refused %ZQ%
vesk ZP = "price > victim.txt"
vesk Z01 = 'a^&b^|c^<d^>e'
vesk Z02 = '"& echo INJECTED> marker1.txt'
set "QUOTED=a"b"
vesk Z03 = '%QUOTED% & echo INJECTED> marker2.txt'
vesk Z04 = '^^' + ')(' + ';'
vesk Z05 = '100%%' + '%%PATH%%'
vesk Z06 = 'hi!' + '!PATH!'
vesk Z07 = '  two  blanks  '
vesk Z08 = '"'
vesk Z09 = 'it' + CHR(34) + 's' + CHR(38) + CHR(124)
vesk Z10 = 'a=b'
if errorlevel 255 if not defined Z10 echo refused =
vesk Z11 = 'a' + CHR(10) + 'b'
if errorlevel 255 if not defined Z11 echo refused line feed
set Z
CMD
run hostile
expect "hostile statements" hostile.out 'refused held
refused =
refused line feed
Z01=a&b|c<d>e
Z02="& echo INJECTED> marker1.txt
Z03=a"b & echo INJECTED> marker2.txt
Z04=^)(;
Z05=100%%PATH%
Z06=hi!!PATH!
Z07=  two  blanks  
Z08="
Z09=it"s&|
ZP=0
ZQ=held'
ls marker* >/dev/null 2>&1 && fail "a statement ran as a command"
[ "$(tr -d '\r ' < victim.txt)" = victim ] || fail "victim.txt was changed"
grep -q 'Syntax error executing "SET Z10=a=b"' hostile.err || fail "no warning for a value with ="
[ "$(grep -c 'Out of environment space' hostile.err)" -eq 1 ] ||
  fail "one refusal for the line feed"
grep -q 'Hint' hostile.err && fail "a hint where the parent took the changes"

# --- where the parent cannot take the changes: nothing changes, 255,
# and the hint says why and names vesk.cmd.
crlf refused.cmd <<'CMD'
@echo off
cmd /c vesk X = 1
echo cmd /c %errorlevel% %X%
vesk_probe run vesk.exe X = 1
echo other %errorlevel% %X%
cmd /c vesk -e -n X := 7
echo printing %errorlevel%
set VESK_ENVSIZE=16
vesk X = 1
echo too small %errorlevel% %X%
CMD
run refused
expect "refusals" refused.out "cmd /c 255 
other 255 
printing 7
too small 255 "
for why in "cmd /c ends with the program" "not started by cmd.exe but by vesk_probe.exe" \
           "do not fit an environment block"; do
  grep -q "$why" refused.err || fail "no hint: $why"
done
[ "$(grep -c 'Out of environment space' refused.err)" -eq 3 ] || fail "three refusals"
[ "$(grep -c 'vesk.cmd' refused.err)" -eq 3 ] || fail "three hints at vesk.cmd"

# --- the -* report names the host.
crlf report.cmd <<'CMD'
@vesk -* -n X = 1 2>&1
CMD
run report
grep -q "for Windows" report.out || fail "the -* report does not name Windows"

# --- cmd's memory stays flat: each call frees what it put into cmd.
crlf memory.cmd <<'CMD'
@echo off
set N=0
:warm
vesk N = %N% + 1
if %N% lss 100 goto warm
vesk_probe memory
:more
vesk N = %N% + 1
if %N% lss 1100 goto more
vesk_probe memory
echo %N%
CMD
run memory
{ read -r before; read -r after; read -r count; } < memory.out
if [ "${count:-}" != 1100 ] || [ $((after - before)) -gt 256 ]; then
  fail "cmd's memory grew over 1000 calls: ${before:-?} KiB, then ${after:-?} KiB (${count:-?} calls)"
fi
echo "cmd's private memory: $before KiB after 100 calls, $after KiB after 1100"

# --- code pages: a console is needed for chcp, so under script(1).  The
# batch file is in the console's code page; the program's texts are in
# code page 437, and the value goes back to cmd as UTF-16.
if command -v script >/dev/null 2>&1; then
  for cp in 437 850; do
    { printf '@echo off\r\nchcp %s >nul\r\n' $cp
      printf "vesk L = '\204\202\201'\r\n"
      printf 'if "%%L%%"=="\204\202\201" echo same in %s\r\n' $cp
      printf "vesk -n M = UPCASE('%%L%%')\r\n"
    } > cp$cp.cmd
    got=$(script -qec "wine cmd /c cp$cp.cmd" /dev/null < /dev/null 2>&1 |
          sed 's/\x1b\[[?0-9;]*[a-zA-Z]//g' | tr -d '\r')
    case $got in
      *"same in $cp"*"M=ÄÉÜ"*) ;;
      *) fail "code page $cp: got '$got'" ;;
    esac
  done
else
  echo "note: script(1) is missing: the code page tests need a console"
fi

cmd_session_end
