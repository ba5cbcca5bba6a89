// The end of every assignment: store the result in the master environment
// (unless -n), print it (-p), and turn it into the exit code (-e).
#ifndef VESK_ENV_ASSIGNMENT_H_
#define VESK_ENV_ASSIGNMENT_H_

#include <string_view>

namespace vesk {

struct Session;

// Assigns `value` to the variable `target` (as the statement spells it);
// an empty value deletes it.  Problems are warnings; the run goes on.
void AssignVariable(Session& s, std::string_view target, std::string_view value);

}  // namespace vesk

#endif  // VESK_ENV_ASSIGNMENT_H_
