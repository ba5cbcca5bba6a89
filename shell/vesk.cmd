@if "!!"=="" (set "VESK_BATCH_DELAYED=1") else set "VESK_BATCH_DELAYED="
@set "VESK_BATCH_RC=0"
:vesk_name
@set /a VESK_BATCH_RC+=1 >nul
@set "VESK_BATCH_DIR=%TEMP%\vesk-%RANDOM%-%RANDOM%"
@md "%VESK_BATCH_DIR%" 2>nul
@if errorlevel 1 if %VESK_BATCH_RC% lss 20 goto vesk_name
@set "VESK_BATCH_FILE=%VESK_BATCH_DIR%\changes"
@setlocal DisableDelayedExpansion
@set "VESK_BATCH_ARGS=%*"
@set "VESK_BATCH_PROGRAM=%~dp0vesk.exe"
@if not exist "%VESK_BATCH_PROGRAM%" set "VESK_BATCH_PROGRAM=%~dp0..\libexec\vesk\vesk.exe"
@"%VESK_BATCH_PROGRAM%"
@set "VESK_BATCH_RC=%ERRORLEVEL%"
@set "VESK_BATCH_LAST=-"
@if exist "%VESK_BATCH_FILE%" for /f "usebackq delims=" %%L in ("%VESK_BATCH_FILE%") do @set "VESK_BATCH_LAST=%%L"
@set "VESK_BATCH_LAST=%VESK_BATCH_LAST:"=%"
@if not "%VESK_BATCH_LAST%"=="=vesk: done" if exist "%VESK_BATCH_FILE%" del "%VESK_BATCH_FILE%"
@endlocal & set "VESK_BATCH_RC=%VESK_BATCH_RC%"
@if exist "%VESK_BATCH_FILE%" for /f "usebackq eol== delims=" %%L in ("%VESK_BATCH_FILE%") do @set "%%L"
@if exist "%VESK_BATCH_FILE%" del "%VESK_BATCH_FILE%"
@rd "%VESK_BATCH_DIR%" 2>nul
@set "VESK_BATCH_FILE=" & set "VESK_BATCH_DIR=" & set "VESK_BATCH_DELAYED=" & set "VESK_BATCH_RC=" & exit /b %VESK_BATCH_RC%

:: Nothing below is read: cmd reads a batch file line by line as it runs it,
:: so the notes of this file stand after its end and cost no time.
::
:: VESK for cmd.exe batch files.  An installation has vesk.cmd in PREFIX\bin,
:: which goes on PATH, and vesk.exe in PREFIX\libexec\vesk, where this file
:: finds it when vesk.exe is not beside it; so plain "vesk" is this file:
::
::   call vesk X := 2*PI gt 6
::   echo X is now set
::   call vesk -e N = 3 gt 2
::   if errorlevel 1 echo it holds
::
:: Where vesk.exe lies beside vesk.cmd (the build tree), plain "vesk" finds
:: vesk.exe first (PATHEXT lists .EXE before .CMD): call vesk.cmd there.
::
:: A program cannot change the environment of the cmd.exe that runs it, so
:: this file runs vesk.exe once and sets what it reports.  VESK_BATCH_FILE
:: names a new file for the changes, in a directory of its own that this
:: call made (md fails on a name that is taken, so two calls that run at
:: once never share one; "set" in a .cmd file clears the errorlevel that
:: md leaves alone when it succeeds); VESK_BATCH_ARGS carries the statement
:: (on a command line of this file cmd would parse it once more);
:: VESK_BATCH_DELAYED says that the caller has delayed expansion on, under
:: which "set" would expand every "!".  The program takes its own
:: environment as the master environment and writes each change as a line
:: NAME=value (NAME= to remove), closed by the line "=vesk: done".  Lines
:: are set only when that marker is the last one: a run that was stopped
:: changes nothing.  "for /f" gives each line to "set" as data, never as a
:: command, and skips the marker, the one line that begins with "=".
:: The program's exit code is this file's; its own variables are cleared.
:: See docs/windows.md.
