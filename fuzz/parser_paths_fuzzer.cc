// The parser's two paths side by side: every statement must leave the same
// traces, output, master environment and argument records whether it goes
// through the whole parser (fast path first) or the tables alone.
//
// Input: one flag byte (1 traces on, 2 -n, 4 -e, the rest seeds the random
// generator), then the statement.
#include "driver/statement_end.h"
#include "fuzz/fuzz_support.h"
#include "lang/parser.h"

using namespace vesk;

namespace {

std::string RunWith(int (*parse)(Session&), uint8_t flags, std::string_view statement) {
  FakePlatform p;
  fuzz::SetUpMachine(p, statement);
  p.SetMasterEnvironment(std::string_view("PATH=C:\\DOS\0PROMPT=$P$G\0\0", 26), 256);
  Session s(p);
  s.messages.Start("C:\\VESK.EXE");
  if (flags & 1) s.messages.EnableDebugLines();
  Options options;
  options.optPrint = true;
  options.optNoSet = (flags & 2) != 0;
  options.optErrorLevel = (flags & 4) != 0;
  AssignmentEnd end(s, options);
  s.statementEnd = &end;
  s.randomSeed = flags >> 3;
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 400) return 0;
  std::string_view statement = fuzz::AsText(data + 1, size - 1);
  fuzz::Expect(RunWith(yyparse, data[0], statement) == RunWith(ParseWithTables, data[0], statement),
               "both parser paths evaluate a statement alike");
  return 0;
}
