// Compile-time checks of the name look-up in function_table.h, made once
// here rather than in every file that includes it.
#include "functions/function_table.h"

namespace vesk::name_lookup {

static_assert(kFunctionCount < 256, "codes must fit the slots");
static_assert(kNameSlots.longestProbe == 1, "two names share a slot: widen the slots");

}  // namespace vesk::name_lookup
