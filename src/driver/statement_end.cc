#include "driver/statement_end.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/diagnostics.h"
#include "env/assignment.h"
#include "env/master_hint.h"
#include "values/text.h"
#include "values/value.h"

namespace vesk {

namespace {

// The exit code a result text stands for: a String gives the code of its
// first character as ORD gives it (under UTF-8, a character outside code
// page 437 or a stray byte gives its first byte), a number its magnitude,
// at most 255.
uint16_t ExitLevelOf(std::string_view value, CodePage cp) {
  Value v;
  Classify(value, &v);
  if (v.kind == ValueKind::kString) {
    if (value.empty()) return 0;
    int code = Cp437Code(value, 0, cp);
    return static_cast<uint16_t>(code >= 0 ? code : static_cast<unsigned char>(value[0]));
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

template <typename Word>
inline void CopyWord(char* out, const char* in) {
  StoreWord(out, LoadWord<Word>(in));
}

constexpr size_t kShortValue = 16;

// Copies n bytes, at most kShortValue: the first and the last bytes go as
// two words of one width that may overlap, without a library call.
inline void CopyShort(char* out, const char* in, size_t n) {
  if (n >= 8) {
    CopyWord<uint64_t>(out, in);
    CopyWord<uint64_t>(out + n - 8, in + n - 8);
  } else if (n >= 4) {
    CopyWord<uint32_t>(out, in);
    CopyWord<uint32_t>(out + n - 4, in + n - 4);
  } else if (n >= 2) {
    CopyWord<uint16_t>(out, in);
    CopyWord<uint16_t>(out + n - 2, in + n - 2);
  } else if (n == 1) {
    *out = *in;
  }
}

// Fills the target.size() + value.size() + 2 bytes at `p` with
// "NAME=value" and the line end, the name upper-cased.  The name comes
// last, so that nothing waits for the call.
inline void FillAssignment(char* p, std::string_view target, std::string_view value,
                           CodePage cp) {
  char* equals = p + target.size();
  *equals = '=';
  if (value.size() <= kShortValue) {
    CopyShort(equals + 1, value.data(), value.size());
  } else {
    std::memcpy(equals + 1, value.data(), value.size());
  }
  equals[value.size() + 1] = '\n';
  UpperCaseInto(target, p, cp);
}

// WriteUpperCasedAssignment for the lines that do not go straight into
// what is left of the buffer.
[[gnu::noinline]] void WriteAssignmentOtherwise(Channel& out, std::string_view target,
                                                std::string_view value, CodePage cp) {
  size_t n = target.size() + value.size() + 2;
  char* p = out.Claim(n);
  if (p == nullptr && n <= Channel::kBufferSize) {
    out.Flush();
    p = out.Claim(n);
  }
  if (p == nullptr) {  // longer than the whole buffer
    WriteAssignment(out, UpperCase(target, cp), value);
    return;
  }
  FillAssignment(p, target, value, cp);
}

// Writes "NAME=value" with the target upper-cased.  This is the line every
// statement of a -n run prints, so it goes into the output buffer in one
// piece, the name upper-cased on its way there.  A short value in a buffer
// with room for the line, the usual case, takes no call but the one that
// upper-cases the name.
void WriteUpperCasedAssignment(Channel& out, std::string_view target, std::string_view value,
                               CodePage cp) {
  char* p = nullptr;
  if (value.size() <= kShortValue) p = out.Claim(target.size() + value.size() + 2);
  if (p == nullptr) {
    WriteAssignmentOtherwise(out, target, value, cp);
    return;
  }
  FillAssignment(p, target, value, cp);
}

}  // namespace

void AssignmentEnd::AssignVariable(std::string_view target, std::string_view value) {
  if (options_.optNoSet && options_.optPrint && !options_.optErrorLevel) {
    // Nothing to store: the name is needed for printing alone.
    WriteUpperCasedAssignment(s_.messages.Output(), target, value, s_.codePage);
    return;
  }
  AssignOtherwise(target, value);
}

void AssignmentEnd::AssignOtherwise(std::string_view target, std::string_view value) {
  if (options_.optNoSet) {
    if (options_.optPrint) {
      WriteUpperCasedAssignment(s_.messages.Output(), target, value, s_.codePage);
    }
  } else if (!StoreAndPrint(target, value) && !options_.optErrorLevel) {
    return;
  }
  // Under -e the result is the exit code even when it could not be stored:
  // the warning says so, and the script branches on what it asked.
  if (options_.optErrorLevel) SetExitLevel(value);
}

bool AssignmentEnd::StoreAndPrint(std::string_view target, std::string_view value) {
  std::string name = UpperCase(target, s_.codePage);
  SetStatus status = StoreVariable(s_.platform, name, value);
  if (status == kSetSyntaxError) {
    s_.StatementFailed(SyntaxErrorMessage(name, value));
    ExplainRefusedAssignment(s_, status, name, value);
    return false;
  }
  if (status == kSetBusy) {
    s_.StatementFailed("Block busy");
    return false;
  }
  if (status == kSetNoRoom) {
    s_.StatementFailed("Out of environment space");
    ExplainRefusedAssignment(s_, status, name, value);
    if (!masterHintGiven_) masterHintGiven_ = HintAtMissingMaster(s_);
    return false;
  }
  if (options_.optPrint) WriteAssignment(s_.messages.Output(), name, value);
  return true;
}

void AssignmentEnd::SetExitLevel(std::string_view value) {
  exitLevel = ExitLevelOf(value, s_.codePage);
  resultGiven = true;
  if (options_.optPrint) {
    s_.messages.Output().WriteLine("ERRORLEVEL=" + std::to_string(exitLevel));
  }
}

}  // namespace vesk
