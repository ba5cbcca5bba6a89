// The program-wide state of one run: the option flags, the statement being
// processed, the exit level, the argument stack and the classified argument
// values.  Every subsystem reaches the platform and the messages through it.
#ifndef VESK_DRIVER_SESSION_H_
#define VESK_DRIVER_SESSION_H_

#include <cstdint>
#include <string>

#include "driver/messages.h"
#include "lang/argument_stack.h"
#include "lang/text_pool.h"
#include "platform/platform.h"
#include "values/value.h"

namespace vesk {

struct Session {
  explicit Session(Platform& p) : platform(p), messages(p) {}
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Platform& platform;
  Messages messages;

  // The option flags.
  bool optDebug = false;       // -*: traces and debug lines
  bool optNoSet = false;       // -n: leave the master environment alone
  bool optPrint = false;       // -p (or -n without -e): print results
  bool optRepeat = false;      // -r: echo each statement
  bool optErrorLevel = false;  // -e: results set the exit code
  bool optFile = false;        // -f: statements from a file

  std::string statementFileName;  // empty: standard input
  std::string statementText;      // the statement the scanner reads
  int32_t lineNumber = 0;         // statement-file lines read so far
  uint16_t exitLevel = 0;         // ExitLevel, 0..255

  ArgumentStack arguments;
  // The texts on the parser's value stack; reused from statement to
  // statement.
  TextPool parserTexts;
  // ArgFromEnd1 .. ArgFromEnd4 of the current function call: argFromEnd[0]
  // holds the last argument, argFromEnd[3] the fourth from the end.
  Value argFromEnd[4];

  // The pseudo-random generator shared by RANDOM and UNIQUE.
  uint32_t randomSeed = 0;

  void WarnInLine(std::string_view message) {
    messages.WarnInLine(message, lineNumber);
  }
  [[noreturn]] void Fail(std::string_view message) { messages.Fail(message); }
};

}  // namespace vesk

#endif  // VESK_DRIVER_SESSION_H_
