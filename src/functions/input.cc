// The interactive input functions: keys, edit fields and lines of text
// files or standard input.
#include "core/session.h"
#include "functions/function_table.h"

namespace vesk {

// This family's steps are not built yet: every code ends the program.
std::string EvaluateInput(Session& s, int /*code*/) {
  UnknownFunctionCode(s);
}

}  // namespace vesk
