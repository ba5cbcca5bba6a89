/*
 * Writes the help, notes and about texts to the output channel of Messages and then ends the
 * program. The three public functions keep one order: the banner, the lines of the screen, then
 * Terminate(1), so none comes back to its caller. ShowNotes chooses between two sets of notes: for
 * cmd.exe batch files it hands over to ShowBatchNotes, otherwise it goes on with the text for
 * shells. Both sets share the exit code line and the statement file example, so a change there
 * shows on both screens.
 */
#include "driver/screens.h"

#include <string>
#include <string_view>

#include "core/messages.h"
#include "functions/function_table.h"

namespace vesk {

namespace {

// "   NAME rest", the piece after the name padded with blanks to `width`,
// then a tab and the comment.
std::string Example(const std::string& name, std::string rest, size_t width,
                    const char* comment, const char* lead = "   ") {
  // The size test is needed because width - rest.size() is unsigned and would wrap for a longer
  // rest, which is left unpadded instead. With width 32, the 13 characters of " 'HERE = DIR'" get
  // 19 blanks, so the tab after them stands in the same column as in the other lines of that
  // width.
  if (rest.size() < width) rest.append(width - rest.size(), ' ');
  return lead + name + rest + "\t" + comment;
}

// What both notes screens say of exit codes and statement files.
constexpr std::string_view kExitCodesLine =
    "   Exit codes: 0 (or the result with -e), 1 for these screens, 255 for errors.";

// The command brings its own indent: both callers pass three blanks and the lower-case name. Only
// the first line uses it.
void WriteStatementFileExample(Channel& out, const std::string& command) {
  out.WriteLine(command + " -fdefault.set");
  out.WriteLine("      Reads default.set and sets the variables appropriately. The file is");
  out.WriteLine("      expected to contain lines like \"A := SIN(3*4-11)+COS(SIN(1))\"");
  out.WriteLine("      or \"B = FEXPAND('.')\".");
}

}  // namespace

void ShowUsage(Messages& m, const std::string& reference) {
  const std::string& n = m.ProgramName();
  m.ShowBanner();
  Channel& out = m.Output();
  out.WriteLine("");
  out.WriteLine("Usage:");
  out.WriteLine("   " + n + " [-ef:hHnprv*] [target {=|:=} expression]");
  out.WriteLine("");
  out.WriteLine("Options (Combined options are not allowed; -e and -f are mutually exclusive):");
  out.WriteLine("   -e       Set the ERRORLEVEL according to the result");
  out.WriteLine("   -f[file] Read a list of statements from file rather than the command line;");
  out.WriteLine("            if file is omitted, standard input is read");
  out.WriteLine("   -h       Display this help screen");
  out.WriteLine("   -H       Display another help screen with notes and examples");
  out.WriteLine("   -n       Do not SET anything (if not -e, -n implies -p)");
  out.WriteLine("   -p       Print the result on stdout (default is quiet operation)");
  out.WriteLine("   -r       Repeat the assignment on stdout (default is quiet operation)");
  out.WriteLine("   -v       Display version info and information about the author");
  out.WriteLine("   -*       Display internal information (for debugging purposes)");
  out.WriteLine("");
  out.WriteLine("Expressions: texts, numbers, operators and " + std::to_string(kFunctionCount) +
                " function names (in any case).");
  // An empty reference leaves the line out, rather than ending it without a path.
  if (!reference.empty()) out.WriteLine("The functions are described in " + reference);
  // The exit code 1 is also stated in kExitCodesLine, so the two have to change together.
  m.Terminate(1);
}

namespace {

// The notes for cmd.exe batch files, where the program stores results in
// the cmd.exe that runs it (or vesk.cmd does, where it cannot).
[[noreturn]] void ShowBatchNotes(Messages& m, const std::string& n, const std::string& c,
                                 const std::string& reference) {
  // The banner is already out: ShowNotes writes it before it calls this function.
  Channel& out = m.Output();
  out.WriteLine("");
  out.WriteLine("Notes:");
  out.WriteLine("   " + n + " is a powerful tool for batch files. Run from a batch file, it");
  out.WriteLine("   stores results in the variables of the cmd.exe that runs it; where it");
  out.WriteLine("   cannot, \"call " + c + ".cmd\" does. Please note that " + n +
                " does not accept");
  out.WriteLine("   combined options, ie. -en is not allowed. You must use -e -n instead.");
  out.WriteLine("   cmd reads % ^ & | < > and double quotes in a statement before " + n);
  out.WriteLine("   does: write ^& for &, CHR(n), or put the statements in a file.");
  if (!reference.empty()) out.WriteLine("   The functions are described in " + reference);
  out.WriteLine(kExitCodesLine);
  out.WriteLine("");
  out.WriteLine("Examples:");
  out.WriteLine("   " + c + " BUF = BUFFERS");
  out.WriteLine("      Assigns the value of the BUFFERS directive in CONFIG.SYS to the");
  out.WriteLine("      variable BUF. Use %BUF% to access the value in your batch file.");
  WriteStatementFileExample(out, "   " + c);
  // cmd replaces %Y% and %Z% before the program starts, so the formula arrives with their values
  // in it.
  out.WriteLine("   " + c + " X := SIN(%Y%) + %Z%*COS(%Y%)");
  out.WriteLine("      Assigns X the result of a formula.");
  out.WriteLine("   " + c + " -n -f < default.set");
  out.WriteLine("      Prints what the file would set.");
  // With -e beside -n nothing is stored and -p is not implied, so the exit code alone carries the
  // answer. The test "if errorlevel 1" is met by any code from 1 up.
  out.WriteLine("   " + c + " -e -n X := BUFFERS gt 20");
  out.WriteLine("      Sets the ERRORLEVEL to 1 if it holds: if errorlevel 1 ...");
  out.WriteLine("   " + c + " HERE = DIR");
  out.WriteLine("      Assigns HERE the current directory.");
  m.Terminate(1);
}

}  // namespace

void ShowNotes(Messages& m, Platform::ScriptLanguage language, const std::string& reference) {
  const std::string& n = m.ProgramName();
  // The examples are written as they are typed in a script: the command in
  // lower case.
  std::string c = n;
  // Only A to Z change, by the fixed ASCII distance of 32: V (86) becomes v (118). Other bytes
  // stay as they are. The loop works on a copy, so n keeps its spelling for the running text.
  for (char& ch : c) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch + 32);
  }
  m.ShowBanner();
  // ShowBatchNotes does not return, so no else is needed: the lines below are reached for the
  // other script languages only.
  if (language == Platform::ScriptLanguage::kCmdBatch) ShowBatchNotes(m, n, c, reference);
  Channel& out = m.Output();
  out.WriteLine("");
  out.WriteLine("Notes:");
  out.WriteLine("   " + n + " is a powerful tool for shell scripts and batch files. Sourced into a");
  out.WriteLine("   shell, vesk.sh (in the share/vesk directory of the installation) defines the");
  out.WriteLine("   function vesk, which stores results in the shell's own variables. \"man vesk\"");
  out.WriteLine("   describes each function. Please note that " + n + " does not accept combined");
  out.WriteLine("   options, ie. -en is not allowed. You must use -e -n instead. Give the");
  out.WriteLine("   statement in single quotes, so that the shell leaves * ? $ and quotes alone.");
  out.WriteLine(kExitCodesLine);
  out.WriteLine("");
  out.WriteLine("Examples:");
  out.WriteLine("   " + c + " 'BUF = BUFFERS'");
  out.WriteLine("      Assigns the value of the BUFFERS directive in CONFIG.SYS to the shell");
  out.WriteLine("      variable BUF. Use $BUF to access the value in your script.");
  WriteStatementFileExample(out, "   " + c);
  // Double quotes here, unlike the single quotes the notes advise, because the shell has to put in
  // the values of $Y and $Z before the program gets the statement.
  out.WriteLine(Example(c, " \"X := SIN($Y) + $Z*COS($Y)\"", 32,
                        "# assign X the result of a formula"));
  out.WriteLine(Example(c, " -n -f < default.set", 32, "# print what the file would set"));
  out.WriteLine(Example(c, " -e -n 'X := BUFFERS gt 20'", 32, "# exit code 1, if it holds"));
  out.WriteLine(Example(c, " 'HERE = DIR'", 32, "# assign HERE the current directory"));
  // The lead takes the place of the usual indent, so that the name follows the pipe sign. The rest
  // is exactly 6 characters long, so width 6 adds no blanks. The doubled backslashes show \n as
  // two characters, for printf to turn into line ends.
  out.WriteLine(Example(c, " -n -f", 6, "# print the results of a pipe",
                        "   printf 'A = 1\\nB = 2\\n' | "));
  m.Terminate(1);
}

// Takes neither a reference nor a script language, as the lines written here depend on neither.
void ShowAbout(Messages& m) {
  m.ShowBanner();
  Channel& out = m.Output();
  out.WriteLine("");
  m.IdentificationLine();
  out.WriteLine("");
  out.WriteLine("The VESK project: a statement evaluator for batch files and shell scripts.");
  out.WriteLine("Report problems and ideas in the project's issue tracker, together with");
  out.WriteLine("the command line, the statement file if any, and what VESK printed.");
  m.Terminate(1);
}

}  // namespace vesk
