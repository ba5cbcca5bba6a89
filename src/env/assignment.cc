#include "env/assignment.h"

#include "platform/visible_bytes.h"

namespace vesk {

SetStatus StoreVariable(Platform& platform, std::string_view name, std::string_view value) {
  // Removing first puts a variable that is set again at the end of the
  // block; a deletion is the removal done twice.  Both steps are one change
  // of the block, which no other run sees half done.
  return ReplaceMasterVariable(platform, name, value);
}

std::string SyntaxErrorMessage(std::string_view name, std::string_view value) {
  return "Syntax error executing \"SET " + VisibleBytes(name) + "=" + VisibleBytes(value) + "\"";
}

}  // namespace vesk
