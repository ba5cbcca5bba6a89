@if "!!"=="" (set "VESK_BATCH_DELAYED=1") else set "VESK_BATCH_DELAYED="
@set "VESK_BATCH_RC=0"
:vesk_name
@set /a VESK_BATCH_RC+=1 >nul
@set "VESK_BATCH_DIR=%TEMP%\vesk-%RANDOM%-%RANDOM%"
@if exist "%VESK_BATCH_DIR%" if %VESK_BATCH_RC% lss 20 goto vesk_name
@set "VESK_BATCH_FILE=%VESK_BATCH_DIR%\changes"
@setlocal DisableDelayedExpansion
@set "VESK_BATCH_ARGS=%*"
@"%~dp0vesk.exe"
@set "VESK_BATCH_RC=%ERRORLEVEL%"
@set "VESK_BATCH_LAST=-"
@if exist "%VESK_BATCH_FILE%" for /f "usebackq delims=" %%L in ("%VESK_BATCH_FILE%") do @set "VESK_BATCH_LAST=%%L"
@set "VESK_BATCH_LAST=%VESK_BATCH_LAST:"=%"
@if not "%VESK_BATCH_LAST%"=="=vesk: done" (set "VESK_BATCH_RC=255" & if exist "%VESK_BATCH_FILE%" del "%VESK_BATCH_FILE%")
@endlocal & set "VESK_BATCH_RC=%VESK_BATCH_RC%"
@(
  if exist "%VESK_BATCH_FILE%" for /f "usebackq eol=%% delims=" %%L in ("%VESK_BATCH_FILE%") do @set "%%L" 2>nul
  if exist "%VESK_BATCH_FILE%" del "%VESK_BATCH_FILE%"
  rd "%VESK_BATCH_DIR%" 2>nul
  set "VESK_BATCH_FILE=" & set "VESK_BATCH_DIR=" & set "VESK_BATCH_DELAYED=" & set "VESK_BATCH_RC="
  exit /b %VESK_BATCH_RC%
)

:: Nothing below is read: cmd reads a batch file line by line as it runs it,
:: so the notes of this file stand after its end and cost no time.
::
:: VESK for cmd.exe batch files, the fallback.  Run straight from a batch
:: line, vesk.exe sets its results in the cmd.exe that runs it; where it
:: cannot (some security software forbids it), this file does the work:
::
::   call vesk.cmd X := 2*PI gt 6
::   echo X is now %X%
::   call vesk.cmd -e N = 3 gt 2
::   if errorlevel 1 echo it holds
::
:: It runs the vesk.exe beside it once and sets what the run reports.
:: VESK_BATCH_FILE names a file for the changes, in a directory that the
:: program makes at the end of a run that completed (a name that is taken
:: is none of this call's, and a run stopped before, by Ctrl-C or killed,
:: leaves nothing in %TEMP%); VESK_BATCH_ARGS carries the statement (on a
:: command line of this file cmd would parse it once more);
:: VESK_BATCH_DELAYED says that the caller has delayed expansion on, under
:: which "set" would expand every "!".  The program takes its own
:: environment as the master environment and writes each change as a line
:: NAME=value (NAME= to remove), closed by the line "=vesk: done"; it never
:: writes a change of a VESK_BATCH_ variable.  Lines are set only when that
:: marker is the last one: a run that was stopped changes nothing and ends
:: this file with 255.  "for /f" gives each line to "set" as data, never as
:: a command; "set" refuses the marker, the one line that begins with "=".
:: (No line begins with "%", a character no name holds; the marker is not
:: skipped as a comment, because wine's cmd leaves the rest of a block
:: undone after a "for" that ran its body no time.)  The last block is read
:: whole before it runs: the file it deletes, the directory it removes and
:: the exit code it ends with are the values this file set, whatever the
:: lines set.  Its own variables are cleared.
:: See docs/windows.md.
