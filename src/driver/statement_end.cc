#include "driver/statement_end.h"

#include <cstdlib>
#include <cstring>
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

void WriteAssignment(Channel& out, std::string_view name, std::string_view value) {
  out.Write(name);
  out.Write("=");
  out.WriteLine(value);
}

// Writes "NAME=value" with the target upper-cased.  This is the line every
// statement of a -n run prints, so it goes into the output buffer in one
// piece, the name upper-cased on its way there.
void WriteUpperCasedAssignment(Channel& out, std::string_view target, std::string_view value,
                               CodePage cp) {
  char* p = out.Claim(target.size() + value.size() + 2);
  if (p == nullptr) {  // longer than the whole buffer
    WriteAssignment(out, UpperCase(target, cp), value);
    return;
  }
  UpperCaseInto(target, p, cp);
  p += target.size();
  *p++ = '=';
  // An empty view may have no data at all, which memcpy must not see.
  if (!value.empty()) std::memcpy(p, value.data(), value.size());
  p[value.size()] = '\n';
}

}  // namespace

void AssignmentEnd::AssignVariable(std::string_view target, std::string_view value) {
  if (options_.optNoSet) {
    // Nothing to store: the name is needed for printing alone.
    if (options_.optPrint) {
      WriteUpperCasedAssignment(s_.messages.Output(), target, value, s_.codePage);
    }
  } else if (!StoreAndPrint(target, value)) {
    return;
  }
  if (options_.optErrorLevel) SetExitLevel(value);
}

bool AssignmentEnd::StoreAndPrint(std::string_view target, std::string_view value) {
  std::string name = UpperCase(target, s_.codePage);
  SetStatus status = StoreVariable(s_.platform, name, value);
  if (status == kSetSyntaxError) {
    s_.WarnInLine("Syntax error executing \"SET " + name + "=" + std::string(value) + "\"");
    return false;
  }
  if (status == kSetNoRoom) {
    s_.WarnInLine("Out of environment space");
    if (!masterHintGiven_) masterHintGiven_ = HintAtMissingMaster(s_);
    return false;
  }
  if (options_.optPrint) WriteAssignment(s_.messages.Output(), name, value);
  return true;
}

void AssignmentEnd::SetExitLevel(std::string_view value) {
  exitLevel = ExitLevelOf(value);
  if (options_.optPrint) {
    s_.messages.Output().WriteLine("ERRORLEVEL=" + std::to_string(exitLevel));
  }
}

}  // namespace vesk
