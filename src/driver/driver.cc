#include "driver/debug_report.h"
#include "driver/driver.h"

#include <string>
#include <utility>
#include <vector>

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
constexpr const char* kTooLongMessage = "Statement longer than 255 characters";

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
      case 'h': ShowUsage(s.messages, s.platform.ReferencePath());
      case 'H': ShowNotes(s.messages, s.platform.Scripts(), s.platform.ReferencePath());
      case 'v': ShowAbout(s.messages);
      default: break;  // the statement's own words, such as "-3"
    }
    if (flag != nullptr) {
      if (!scanner.OptionArgument().empty()) s.Fail("Combined options not allowed");
      *flag = true;
    }
  }
}

// The option letters whose first word the statement loses: the words that
// are options of the run and no part of its statement.
constexpr char kRemovedOptions[] = {'*', 'n', 'p', 'r', 'e'};

// The statement on the command line: the tail without the first word that
// gave each option the run acts on.  Only a word of its own ("-n", "/n")
// goes, never text inside another word or inside quotes, so "'/etc/passwd'"
// and "A-n" stay whole; a word that only looks like an option ("-3" in
// "X = 5 -3") stays too.
std::string CommandStatement(const CommandLine& line, OptionScanner& scanner) {
  std::vector<int> words;
  for (char letter : kRemovedOptions) {
    for (int i = 1; i <= scanner.OptionCount(); ++i) {
      if (scanner.OptionLetter(i) != letter) continue;
      int word = scanner.OptionWord(i);
      if (line.Argument(word).size() == 2) words.push_back(word);
      break;
    }
  }
  return line.TailWithout(std::move(words));
}

// Whether the text is a comment and nothing else: "#" first after the
// blanks, and no line feed after it, behind which a statement could stand.
bool CommentOnly(std::string_view text) {
  std::string_view t = TrimLeftChars(text, kBlankChars);
  return !t.empty() && t[0] == '#' && t.find('\n') == std::string_view::npos;
}

// Whether the text holds more than a statement may: 255 bytes, as a value
// (under UTF-8 a character may take several).  A comment is skipped
// whatever its length.
bool TooLong(std::string_view text) {
  return text.size() > kStatementLimit && !CommentOnly(text);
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
    // One byte beyond the limit tells a line that is too long.
    LineStatus status = file->ReadLine(&s.statementText, kStatementLimit + 1);
    if (status == LineStatus::kEnd) break;
    if (status == LineStatus::kError) {
      // A device that fails part-way: stop rather than repeat a statement,
      // and do not let the run pass for a success.
      s.Fail("Cannot read \"" + o.statementFileName + "\" any further");
    }
    ++s.lineNumber;
    if (TooLong(s.statementText)) {
      // Never a cut statement: its end may be what makes it mean anything.
      s.StatementFailed(kTooLongMessage);
      continue;
    }
    s.arguments.Clear();
    RunStatement(s, o);
  }
}

// A run in which a statement failed ends with 255, so that a script can
// tell; under -e a result, when the statement gave one, is the code.
int ExitCode(const Session& s, const Options& o, const AssignmentEnd& end) {
  if (o.optErrorLevel && end.resultGiven) return end.exitLevel;
  return s.failed ? 255 : end.exitLevel;
}

// The run; at the end of the statements it exits through Terminate when
// `exit`, without taking the session down first (the process is ending:
// freeing its memory would only cost time), else it returns the code.
int Run(Platform& platform, bool exit) {
  Session s(platform);
  Options o;
  AssignmentEnd end(s, o);
  s.statementEnd = &end;
  CommandLine line;
  line.Split(platform.CommandTail(), platform.OwnPath(), platform.CommandTailPieces());
  OptionScanner scanner;
  s.messages.Start(line.Argument(0));

  s.arguments.Clear();
  scanner.ScanOptions(kOptionSpec, line, s.messages);
  if (scanner.OptionCount() == 0 && scanner.NameCount() == 0)
    ShowUsage(s.messages, platform.ReferencePath());
  HandleOptions(s, o, scanner);

  if (o.optDebug) s.messages.EnableDebugLines();
  DebugDump(s, kOptionSpec, line, scanner);
  if (o.optFile && o.optErrorLevel) s.Fail("-f and -e are mutually exclusive");
  if (o.optNoSet && !o.optErrorLevel) o.optPrint = true;

  s.arguments.Clear();
  s.lineNumber = 0;
  end.exitLevel = 0;
  if (o.optFile) {
    RunStatementFile(s, o);
  } else {
    s.statementText = CommandStatement(line, scanner);
    if (TooLong(s.statementText)) s.Fail(kTooLongMessage);
    RunStatement(s, o);
  }
  int code = ExitCode(s, o, end);
  if (exit) s.messages.Terminate(code);
  s.messages.Close(code);
  return code;
}

}  // namespace

void RunProgram(Platform& platform) {
  Run(platform, true);
  __builtin_unreachable();  // Run exits
}

int RunStatements(Platform& platform) { return Run(platform, false); }

}  // namespace vesk
