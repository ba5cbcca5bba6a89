// The program's command line, screens, messages and statement sources, run
// through the built binary.
#include <gtest/gtest.h>

#include "e2e_util.h"

namespace vesk::e2e {
namespace {

TEST(Driver, EmptyCommandLineShowsUsage) {
  RunResult r = RunVesk({});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out.rfind("VESK v1.0 -- ", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("\nUsage:\n"), std::string::npos);
}

}  // namespace
}  // namespace vesk::e2e
