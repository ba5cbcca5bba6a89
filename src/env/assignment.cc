#include "env/assignment.h"

#include <cstdlib>
#include <string>

#include "driver/session.h"
#include "env/master_environment.h"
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

void AssignVariable(Session& s, std::string_view target, std::string_view value) {
  std::string name = UpperCase(target);
  SetStatus status = kSetDone;
  if (!s.optNoSet) {
    // Removing first puts a variable that is set again at the end of the
    // block; a deletion is the removal done twice.
    std::string text = name + "=";
    status = SetMasterVariable(s.platform, text);
    if (status == kSetDone) {
      text.append(value);
      status = SetMasterVariable(s.platform, text);
    }
  }
  if (status == kSetSyntaxError) {
    s.WarnInLine("Syntax error executing \"SET " + name + "=" + std::string(value) + "\"");
    return;
  }
  if (status == kSetNoRoom) {
    s.WarnInLine("Out of environment space");
    return;
  }
  if (s.optPrint) {
    std::string line = name;
    line += '=';
    line.append(value);
    s.messages.Output().WriteLine(line);
  }
  if (s.optErrorLevel) {
    s.exitLevel = ExitLevelOf(value);
    if (s.optPrint) {
      s.messages.Output().WriteLine("ERRORLEVEL=" + std::to_string(s.exitLevel));
    }
  }
}

}  // namespace vesk
