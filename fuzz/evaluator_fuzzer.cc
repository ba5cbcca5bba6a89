// The function evaluator with random arguments.
//
// Input: the function code (byte 0, taken modulo the table), a flag byte
// (1 traces on, the rest seeds the random generator), then the arguments
// separated by the byte 0x1F, pushed as the parser pushes them (at most
// 64: the stack's limit).  With byte 0 at kFunctionCount or above, the
// first of them belongs to a call around this one, which must find it left
// as it was.
// The drives hold a CONFIG.SYS made of the last argument.
#include "core/session.h"
#include "functions/function_table.h"
#include "fuzz/fuzz_support.h"

using namespace vesk;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  int code = 1 + data[0] % kFunctionCount;
  uint8_t flags = data[1];
  std::vector<std::string_view> args =
      fuzz::SplitAt(fuzz::AsText(data + 2, size - 2), '\x1f', ArgumentStack::kMaxArguments);

  FakePlatform p;
  fuzz::SetUpMachine(p, args.back());
  p.SetMasterEnvironment(std::string_view("PATH=C:\\DOS\0PROMPT=$P$G\0\0", 26), 256);
  Session s(p);
  s.messages.Start("C:\\VESK.EXE");
  if (flags & 1) s.messages.EnableDebugLines();
  s.randomSeed = flags >> 1;
  if (size == 2) args.clear();  // a call without arguments
  for (std::string_view a : args) s.arguments.Push(a.substr(0, kMaxText));
  int around = data[0] >= kFunctionCount && !args.empty() ? 1 : 0;
  std::string first(s.arguments.Text(1));
  try {
    std::string result = EvaluateFunction(s, code, static_cast<int>(args.size()) - around);
    fuzz::Expect(result.size() <= kMaxText, "a function result is at most 255 characters");
    fuzz::Expect(s.arguments.Pending() == around, "the call takes its own arguments, and only those");
    fuzz::Expect(around == 0 || s.arguments.Text(1) == first, "the call around keeps its argument");
  } catch (const FakeExit& e) {
    fuzz::Expect(e.code == 255, "a function ends the run only through Fail");
  }
  return 0;
}
