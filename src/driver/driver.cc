#include "driver/driver.h"

#include <string>

#include "driver/option_scanner.h"
#include "driver/screens.h"
#include "driver/session.h"
#include "lang/parser.h"
#include "lang/splitter.h"
#include "values/text.h"

namespace vesk {

namespace {

constexpr size_t kStatementLimit = 255;

// Handles the options in command-line order; a screen ends the program
// when its turn comes.
void HandleOptions(Session& s, OptionScanner& scanner) {
  for (int i = 1; i <= scanner.OptionCount(); ++i) {
    char letter = scanner.OptionLetter(i);
    bool* flag = nullptr;
    switch (letter) {
      case 'e': flag = &s.optErrorLevel; break;
      case 'n': flag = &s.optNoSet; break;
      case 'p': flag = &s.optPrint; break;
      case 'r': flag = &s.optRepeat; break;
      case '*': flag = &s.optDebug; break;
      case 'f':
        s.optFile = true;
        s.statementFileName = scanner.OptionArgument();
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
void RemoveOptionWords(Session& s) {
  const struct {
    bool set;
    const char* dash;
    const char* slash;
  } words[] = {
      {s.optDebug, "-*", "/*"},     {s.optNoSet, "-n", "/n"},
      {s.optPrint, "-p", "/p"},     {s.optRepeat, "-r", "/r"},
      {s.optErrorLevel, "-e", "/e"},
  };
  for (const auto& w : words) {
    if (!w.set) continue;
    ReplaceFirst(w.dash, "", &s.statementText);
    ReplaceFirst(w.slash, "", &s.statementText);
  }
}

void RunStatement(Session& s) {
  s.statementText.erase(
      0, s.statementText.size() - TrimLeftChars(s.statementText, kBlankChars).size());
  if (s.optRepeat) s.messages.Output().WriteLine("> " + s.statementText);
  yyparse(s);
}

void RunStatementFile(Session& s) {
  std::unique_ptr<TextReader> file = s.platform.OpenStatementFile(s.statementFileName);
  if (!file) s.Fail("Cannot open \"" + s.statementFileName + "\" for reading");
  for (;;) {
    LineStatus status = file->ReadLine(&s.statementText, kStatementLimit);
    if (status == LineStatus::kEnd) break;
    if (status == LineStatus::kError) {
      // A device that fails part-way: stop rather than repeat a statement,
      // and do not let the run pass for a success.
      s.Fail("Cannot read \"" + s.statementFileName + "\" any further");
    }
    ++s.lineNumber;
    s.arguments.Clear();
    RunStatement(s);
  }
}

}  // namespace

void RunProgram(Platform& platform) {
  Session s(platform);
  CommandLine line;
  line.Split(platform.CommandTail(), platform.OwnPath());
  OptionScanner scanner;
  s.messages.Start(line.Argument(0));

  s.arguments.Clear();
  scanner.ScanOptions(kOptionSpec, line, s.messages);
  if (scanner.OptionCount() == 0 && scanner.NameCount() == 0) ShowUsage(s.messages);
  HandleOptions(s, scanner);

  if (s.optDebug) s.messages.EnableDebugLines();
  DebugDump(s, kOptionSpec, line, scanner);
  if (s.optFile && s.optErrorLevel) s.Fail("-f and -e are mutually exclusive");
  if (s.optNoSet && !s.optErrorLevel) s.optPrint = true;

  s.arguments.Clear();
  s.statementText = line.Tail();
  RemoveOptionWords(s);
  s.lineNumber = 0;
  s.exitLevel = 0;
  if (s.optFile) {
    RunStatementFile(s);
  } else {
    RunStatement(s);
  }
  s.messages.Terminate(s.exitLevel);
}

}  // namespace vesk
