#include "core/session.h"
#include "functions/function_table.h"

namespace vesk {

// This family's steps are not built yet: every code ends the program.
std::string EvaluateFiles(Session& s, int /*code*/) {
  s.Fail("Unknown function code. Contact Velmo");
}

}  // namespace vesk
