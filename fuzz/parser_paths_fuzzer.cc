// The parser's two paths side by side: every statement must leave the same
// traces, warnings with their explanations, output, master environment and
// argument records whether it goes through the whole parser (fast path
// first) or the tables alone.  Without traces every console line, the
// explanations' included, fits 79 columns, and a warning comes with an
// explanation.
//
// Input: one flag byte (1 traces on, 2 -n, 4 -e, 8 a master environment
// with little room, the rest seeds the random generator), then the
// statement.
#include "driver/statement_end.h"
#include "fuzz/fuzz_support.h"
#include "lang/parser.h"

using namespace vesk;

namespace {

std::string RunWith(int (*parse)(Session&), uint8_t flags, std::string_view statement) {
  FakePlatform p;
  fuzz::SetUpMachine(p, statement);
  p.SetMasterEnvironment(std::string_view("PATH=C:\\DOS\0PROMPT=$P$G\0\0", 26),
                         (flags & 8) != 0 ? 40 : 256);
  Session s(p);
  s.messages.Start("C:\\VESK.EXE");
  if (flags & 1) s.messages.EnableDebugLines();
  Options options;
  options.optPrint = true;
  options.optNoSet = (flags & 2) != 0;
  options.optErrorLevel = (flags & 4) != 0;
  AssignmentEnd end(s, options);
  s.statementEnd = &end;
  s.randomSeed = flags >> 4;
  s.statementText = std::string(statement);
  std::string outcome;
  try {
    outcome = "returned " + std::to_string(parse(s));
  } catch (const FakeExit& e) {
    outcome = "exit " + std::to_string(e.code);
  }
  s.messages.Console().Flush();
  s.messages.Output().Flush();
  outcome += "\nconsole " + p.console + "\noutput " + p.output + "\nmaster " + p.MasterBytes();
  for (int k = 0; k < 4; ++k) {
    outcome += "\narg ";
    outcome += s.argFromEnd[k].text;
  }
  outcome += "\npending " + std::to_string(s.arguments.Pending());
  outcome += "\nlevel " + std::to_string(end.exitLevel) + " seed " + std::to_string(s.randomSeed);
  return outcome;
}

// The console part of an outcome.
std::string_view ConsoleOf(std::string_view outcome) {
  size_t begin = outcome.find("\nconsole ") + 9;
  return outcome.substr(begin, outcome.find("\noutput ") - begin);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 400) return 0;
  std::string_view statement = fuzz::AsText(data + 1, size - 1);
  std::string outcome = RunWith(yyparse, data[0], statement);
  fuzz::Expect(outcome == RunWith(ParseWithTables, data[0], statement),
               "both parser paths evaluate and explain a statement alike");
  if ((data[0] & 1) == 0 && outcome.starts_with("returned")) {
    std::string_view console = ConsoleOf(outcome);
    for (size_t at = 0; at < console.size();) {
      size_t end = console.find('\n', at);
      if (end == std::string_view::npos) end = console.size();
      fuzz::Expect(end - at <= 79, "every console line fits 79 columns");
      std::string_view line = console.substr(at, end - at);
      // A warning's explanation follows it; a long warning may wrap first.
      if (line.find(": Warning: ") != std::string_view::npos) {
        fuzz::Expect(console.find("\n  ", end) != std::string_view::npos,
                     "a warning comes with an explanation");
      }
      at = end + 1;
    }
  }
  return 0;
}
