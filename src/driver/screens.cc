#include "driver/screens.h"

#include <string>

#include "core/messages.h"

namespace vesk {

namespace {

// "   NAME rest", the piece after the name padded with blanks to `width`,
// then a tab and the comment.
std::string Example(const std::string& name, std::string rest, size_t width,
                    const char* comment, const char* lead = "   ") {
  if (rest.size() < width) rest.append(width - rest.size(), ' ');
  return lead + name + rest + "\t" + comment;
}

}  // namespace

void ShowUsage(Messages& m) {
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
  m.Terminate(1);
}

void ShowNotes(Messages& m) {
  const std::string& n = m.ProgramName();
  m.ShowBanner();
  Channel& out = m.Output();
  out.WriteLine("");
  out.WriteLine("Notes:");
  out.WriteLine("   " + n + " is a powerful tool for batch files. Refer to the manual or the");
  out.WriteLine("   quick reference for details about each function. Please note that " + n + ",");
  out.WriteLine("   unlike the other KORVAN programs, does not accept combined options, ie.");
  out.WriteLine("   -en is not allowed. You must use -e -n instead.");
  out.WriteLine("");
  out.WriteLine("Examples:");
  out.WriteLine("   " + n + " BUF = BUFFERS");
  out.WriteLine("      Assigns the value of the BUFFERS directive in CONFIG.SYS to the shell");
  out.WriteLine("      variable BUF. Use %BUF% to access the value in your batch file.");
  out.WriteLine("   " + n + " /fDEFAULT.SET");
  out.WriteLine("      Reads DEFAULT.SET and sets the environment variables appropriately. The");
  out.WriteLine("      file is expected to contain lines like \"A := SIN(3*4-11)+COS(SIN(1))\"");
  out.WriteLine("      or \"B = FEXPAND('.')\".");
  out.WriteLine(Example(n, " X:=SIN(%Y%)+%Z%*COS(%Y%)", 25,
                        "/* assign X the result of a formula */"));
  out.WriteLine(Example(n, " -n -f", 25, "/* read assignments from stdin */"));
  out.WriteLine(Example(n, " -e -n X:=BUFFERS gt 20", 25,
                        "/* ERRORLEVEL 1, if condition holds */"));
  out.WriteLine(Example(n, " -p PWD=DIR", 25, "/* assign PWD the current directory */"));
  out.WriteLine(Example(n, " -f", 16, "/* process TRAMUL's output */", "   TRAMUL | "));
  m.Terminate(1);
}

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
