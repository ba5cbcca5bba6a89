// The file and directory functions: drives and disks, file entries and
// their attributes, sizes and time stamps, the pieces of file names, full
// paths and temporary names.
#include "core/session.h"
#include "functions/function_table.h"

namespace vesk {

// This family's steps are not built yet: every code ends the program.
std::string EvaluateFiles(Session& s, int /*code*/) {
  UnknownFunctionCode(s);
}

}  // namespace vesk
