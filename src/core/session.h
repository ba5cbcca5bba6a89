// The state of one run that every layer shares: the platform, the messages
// (with the trace switch of -*), the statement being evaluated and the
// records of function calls.  It sits below the language, the functions and
// the environment so that each of them can reach it; the option flags stay
// with the driver (driver/options.h), which alone decides what they mean.
#ifndef VESK_CORE_SESSION_H_
#define VESK_CORE_SESSION_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "core/argument_stack.h"
#include "core/messages.h"
#include "core/text_pool.h"
#include "platform/platform.h"
#include "values/value.h"

namespace vesk {

// What happens to a statement's result: the driver's policy of -n, -p and
// -e, called by the assignment rules once the value is known.
class StatementEnd {
 public:
  virtual ~StatementEnd() = default;
  // Assigns `value` to the variable `target` (as the statement spells it);
  // an empty value deletes it.  Problems are warnings; the run goes on.
  virtual void AssignVariable(std::string_view target, std::string_view value) = 0;
};

struct Session {
  explicit Session(Platform& p)
      : platform(p), messages(p), codePage(p.SystemCodePage()) {}
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Platform& platform;
  Messages messages;
  // The code page of texts, asked once: the text utilities take it as a
  // plain argument.
  CodePage codePage;

  // The -* traces of operators and function calls are on.
  bool Tracing() const { return messages.DebugLines(); }

  std::string statementText;  // the statement the scanner reads
  int32_t lineNumber = 0;     // statement-file lines read so far

  ArgumentStack arguments;
  // The texts on the parser's value stack; reused from statement to
  // statement.
  TextPool parserTexts;
  // ArgFromEnd1 .. ArgFromEnd4 of the current function call.
  ArgumentRecords argFromEnd;

  // The pseudo-random generator shared by RANDOM and UNIQUE.
  uint32_t randomSeed = 0;

  // Where the assignment rules hand their result; set by the driver.
  StatementEnd* statementEnd = nullptr;

  // A statement of the run failed (a syntax error, an assignment that
  // could not be made): the run goes on, but ends with exit code 255.
  bool failed = false;

  void WarnInLine(std::string_view message) {
    messages.WarnInLine(message, lineNumber);
  }
  // WarnInLine for a statement that failed.
  void StatementFailed(std::string_view message) {
    failed = true;
    WarnInLine(message);
  }
  [[noreturn]] void Fail(std::string_view message) { messages.Fail(message); }
};

}  // namespace vesk

#endif  // VESK_CORE_SESSION_H_
