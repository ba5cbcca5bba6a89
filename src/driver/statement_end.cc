#include "driver/statement_end.h"

#include <cstdlib>
#include <string>

#include "env/assignment.h"
#include "env/master_hint.h"
#include "values/text.h"
#include "values/value.h"

namespace vesk {

namespace {

// The exit code a result text stands for: a String gives the code of its
// first character, a number its magnitude, at most 255.
uint16_t ExitLevelOf(std::string_view value) {
  Value v;
  Classify(value, &v);
  if (v.kind == ValueKind::kString) {
    return value.empty() ? 0 : static_cast<unsigned char>(value[0]);
  }
  // In 64 bits, so that the most negative integer has a magnitude too.
  int64_t magnitude = std::llabs(static_cast<int64_t>(v.intValue));
  return magnitude > 255 ? 255 : static_cast<uint16_t>(magnitude);
}

}  // namespace

void AssignmentEnd::AssignVariable(std::string_view target, std::string_view value) {
  std::string name = UpperCase(target, s_.codePage);
  SetStatus status = options_.optNoSet ? kSetDone : StoreVariable(s_.platform, name, value);
  if (status == kSetSyntaxError) {
    s_.WarnInLine("Syntax error executing \"SET " + name + "=" + std::string(value) + "\"");
    return;
  }
  if (status == kSetNoRoom) {
    s_.WarnInLine("Out of environment space");
    if (!masterHintGiven_) masterHintGiven_ = HintAtMissingMaster(s_);
    return;
  }
  if (options_.optPrint) {
    Channel& out = s_.messages.Output();
    out.Write(name);
    out.Write("=");
    out.WriteLine(value);
  }
  if (options_.optErrorLevel) {
    exitLevel = ExitLevelOf(value);
    if (options_.optPrint) {
      s_.messages.Output().WriteLine("ERRORLEVEL=" + std::to_string(exitLevel));
    }
  }
}

}  // namespace vesk
