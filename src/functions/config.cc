// The CONFIG.SYS functions: the directives of the boot drive's CONFIG.SYS
// and their defaults.
#include "core/session.h"
#include "functions/function_table.h"

namespace vesk {

// This family's steps are not built yet: every code ends the program.
std::string EvaluateConfig(Session& s, int /*code*/) {
  UnknownFunctionCode(s);
}

}  // namespace vesk
