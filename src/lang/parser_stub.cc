#include "driver/session.h"
#include "lang/parser.h"

namespace vesk {

// Statements are not evaluated yet.
int yyparse(Session& /*s*/) { return 0; }

}  // namespace vesk
