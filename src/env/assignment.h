// Storing a variable in the master environment, as SET does.
#ifndef VESK_ENV_ASSIGNMENT_H_
#define VESK_ENV_ASSIGNMENT_H_

#include <string>
#include <string_view>

#include "env/master_environment.h"

namespace vesk {

class Platform;

// Stores `value` under `name` (already upper-cased); an empty value deletes
// the variable.  The variable is removed first, so one that is set again
// moves to the end of the block.  kSetDone, or the status of the step that
// failed (the block is then as that step left it).
SetStatus StoreVariable(Platform& platform, std::string_view name, std::string_view value);

// The warning for an assignment that SET refuses as a syntax error:
// Syntax error executing "SET NAME=value", with the bytes of name and value
// that could drive the terminal spelt out (VisibleBytes).
std::string SyntaxErrorMessage(std::string_view name, std::string_view value);

}  // namespace vesk

#endif  // VESK_ENV_ASSIGNMENT_H_
