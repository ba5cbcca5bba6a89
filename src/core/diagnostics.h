// Explanations of failures.  A warning's message line stays as it is (a
// script may look for it); under it comes, on the console, the statement
// as it was read, cut to fit 79 columns around the place, a caret under
// the token where reading stopped, and one plain sentence of what was wrong
// and what to write instead:
//
//   VESK: Warning: syntax error!
//     X = LOWCASE('a')
//         ^ LOWCASE is not a function; did you mean LOCASE or LOWER?
//
// Nothing here runs before a statement has failed, and nothing here
// changes a result, an exit code or standard output.  The explanation of a
// syntax error depends on the statement's text and the place of the token
// the parser stopped at alone, so every parser of the grammar explains a
// statement alike.
#ifndef VESK_CORE_DIAGNOSTICS_H_
#define VESK_CORE_DIAGNOSTICS_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/code_page.h"

namespace vesk {

struct Session;
class Messages;

// Where the caret goes (a byte offset into the statement; its length for
// the end) and the sentence under it.
struct Explanation {
  size_t at = 0;
  std::string sentence;
};

// The explanation of the syntax error found at the token that ends at
// `end` in s.statementText (the scanner's position when the parser gave
// up).
Explanation DiagnoseSyntaxError(Session& s, size_t end);
// DiagnoseSyntaxError, written under the warning.
void ExplainSyntaxError(Session& s, size_t end);

// Why the assignment of `value` to `name` (upper-cased) was refused with
// the status of the master environment (env/master_environment.h): a name
// or value SET cannot take, or no room (no master environment at all, or a
// full one).
Explanation DiagnoseRefusedAssignment(Session& s, int status, std::string_view name,
                                      std::string_view value);
// DiagnoseRefusedAssignment, written under the warning.
void ExplainRefusedAssignment(Session& s, int status, std::string_view name,
                              std::string_view value);

// Writes the statement (cut around the caret to fit the line width) and
// the caret line with the sentence on the console.
void WriteExplanation(Messages& m, CodePage cp, std::string_view statement,
                      const Explanation& e);

// The function names nearest to `word` (any case): at most three, the
// nearest first, each within a few edits of it or sharing its first three
// letters.  Read from the function table, so every name it holds counts.
std::vector<std::string> NearestFunctionNames(std::string_view word);

}  // namespace vesk

#endif  // VESK_CORE_DIAGNOSTICS_H_
