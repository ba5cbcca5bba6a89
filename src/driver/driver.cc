#include "driver/debug_report.h"
#include "driver/driver.h"

#include <string>

#include "driver/option_scanner.h"
#include "driver/screens.h"
#include "core/session.h"
#include "driver/options.h"
#include "driver/statement_end.h"
#include "lang/parser.h"
#include "lang/splitter.h"
#include "values/text.h"

namespace vesk {

namespace {

constexpr size_t kStatementLimit = 255;

// Handles the options in command-line order; a screen ends the program
// when its turn comes.
void HandleOptions(Session& s, Options& o, OptionScanner& scanner) {
  for (int i = 1; i <= scanner.OptionCount(); ++i) {
    char letter = scanner.OptionLetter(i);
    bool* flag = nullptr;
    switch (letter) {
      case 'e': flag = &o.optErrorLevel; break;
      case 'n': flag = &o.optNoSet; break;
      case 'p': flag = &o.optPrint; break;
      case 'r': flag = &o.optRepeat; break;
      case '*': flag = &o.optDebug; break;
      case 'f':
        o.optFile = true;
        o.statementFileName = scanner.OptionArgument();
        break;
      case 'h': ShowUsage(s.messages);
      case 'H': ShowNotes(s.messages);
      case 'v': ShowAbout(s.messages);
      default: break;  // the statement's own words, such as "-3"
    }
    if (flag != nullptr) {
      if (!scanner.OptionArgument().empty()) s.Fail("Combined options not allowed");
      *flag = true;
    }
  }
}

// Deletes the first "-x" and the first "/x" of each option that is set.
void RemoveOptionWords(const Options& o, Session& s) {
  const struct {
    bool set;
    const char* dash;
    const char* slash;
  } words[] = {
      {o.optDebug, "-*", "/*"},     {o.optNoSet, "-n", "/n"},
      {o.optPrint, "-p", "/p"},     {o.optRepeat, "-r", "/r"},
      {o.optErrorLevel, "-e", "/e"},
  };
  for (const auto& w : words) {
    if (!w.set) continue;
    ReplaceFirst(w.dash, "", &s.statementText, s.codePage);
    ReplaceFirst(w.slash, "", &s.statementText, s.codePage);
  }
}

// Drops the blanks a statement begins with.  Out of line, as is the echo:
// RunStatement calls them only when there is something to do, so that a
// statement that begins with its first word, as most do, reaches the
// parser without a call of the driver's own.
[[gnu::noinline]] void TrimLeadingBlanks(std::string* text) {
  text->erase(0, text->size() - TrimLeftChars(*text, kBlankChars).size());
}

// The -r echo of the statement.
[[gnu::noinline]] void EchoStatement(Session& s) {
  Channel& out = s.messages.Output();
  out.Write("> ");
  out.WriteLine(s.statementText);
}

void RunStatement(Session& s, const Options& o) {
  // The first byte tells whether there are blanks to drop; an empty text
  // shows its terminating NUL there, which is no blank.
  if (IsBlankChar(s.statementText[0])) TrimLeadingBlanks(&s.statementText);
  if (o.optRepeat) EchoStatement(s);
  yyparse(s);
}

void RunStatementFile(Session& s, const Options& o) {
  std::unique_ptr<TextReader> file = s.platform.OpenStatementFile(o.statementFileName);
  if (!file) s.Fail("Cannot open \"" + o.statementFileName + "\" for reading");
  for (;;) {
    // A character is at most 4 bytes: reading 3 more than the limit tells
    // whether the limit falls inside one, and the cut then ends before it.
    LineStatus status = file->ReadLine(&s.statementText, kStatementLimit + 3);
    if (s.statementText.size() > kStatementLimit) {
      s.statementText.resize(CutPoint(s.statementText, kStatementLimit, s.codePage));
    }
    if (status == LineStatus::kEnd) break;
    if (status == LineStatus::kError) {
      // A device that fails part-way: stop rather than repeat a statement,
      // and do not let the run pass for a success.
      s.Fail("Cannot read \"" + o.statementFileName + "\" any further");
    }
    ++s.lineNumber;
    s.arguments.Clear();
    RunStatement(s, o);
  }
}

}  // namespace

void RunProgram(Platform& platform) {
  Session s(platform);
  Options o;
  AssignmentEnd end(s, o);
  s.statementEnd = &end;
  CommandLine line;
  line.Split(platform.CommandTail(), platform.OwnPath());
  OptionScanner scanner;
  s.messages.Start(line.Argument(0));

  s.arguments.Clear();
  scanner.ScanOptions(kOptionSpec, line, s.messages);
  if (scanner.OptionCount() == 0 && scanner.NameCount() == 0) ShowUsage(s.messages);
  HandleOptions(s, o, scanner);

  if (o.optDebug) s.messages.EnableDebugLines();
  DebugDump(s, kOptionSpec, line, scanner);
  if (o.optFile && o.optErrorLevel) s.Fail("-f and -e are mutually exclusive");
  if (o.optNoSet && !o.optErrorLevel) o.optPrint = true;

  s.arguments.Clear();
  s.statementText = line.Tail();
  RemoveOptionWords(o, s);
  s.lineNumber = 0;
  end.exitLevel = 0;
  if (o.optFile) {
    RunStatementFile(s, o);
  } else {
    RunStatement(s, o);
  }
  s.messages.Terminate(end.exitLevel);
}

}  // namespace vesk
