#include "env/assignment.h"

#include <string>

namespace vesk {

SetStatus StoreVariable(Platform& platform, std::string_view name, std::string_view value) {
  // Removing first puts a variable that is set again at the end of the
  // block; a deletion is the removal done twice.
  std::string text(name);
  text += '=';
  SetStatus status = SetMasterVariable(platform, text);
  if (status != kSetDone) return status;
  text.append(value);
  return SetMasterVariable(platform, text);
}

}  // namespace vesk
