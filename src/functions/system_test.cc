/*
 * Checks the system functions by name against a fake platform whose version, drive, environment
 * and memory each test sets first. Call pushes the arguments, looks the name up and evaluates it,
 * so the lookup is tested along with the result. The function reads the platform at each call, so
 * a test can change a field between two calls.
 */
#include "functions/system.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "functions/test_support.h"
#include "env/master_environment.h"

namespace vesk {
namespace {

using testing::Call;
using testing::FakeSession;

class SystemFunctions : public ::testing::Test {
 protected:
  // Must stay the first member: the two references below bind to its parts. Each test gets a new
  // fixture, so no setting carries over.
  FakeSession fake;
  FakePlatform& platform = fake.platform;
  Session& s = fake.session;
};

TEST_F(SystemFunctions, BootDriveIsALetterAndAColonFromDos4On) {
  struct Case {
    DosVersion version;
    int drive;
    const char* expected;
  };
  // The version test compares major * 256 + minor with 1024: 4.0 gives 1024, 3.99 only 867. Drives
  // 0 and 27 give '@' and '[', just outside A to Z.
  const Case cases[] = {
      {{6, 22}, 3, "C:"},  {{4, 0}, 1, "A:"},   {{7, 10}, 26, "Z:"},
      {{3, 30}, 3, "?"},   {{3, 99}, 3, "?"},   // 3.99 is still before 4.0
      {{6, 22}, 0, "?"},   {{6, 22}, 27, "?"},  // no drive letter
  };
  for (const Case& c : cases) {
    platform.version = c.version;
    platform.bootDrive = c.drive;
    SCOPED_TRACE(std::to_string(c.version.major) + "." + std::to_string(c.version.minor) +
                 " drive " + std::to_string(c.drive));
    EXPECT_EQ(Call(s, "BOOTDRIVE", {}), c.expected);
    EXPECT_EQ(Call(s, "bootdrv", {}), c.expected);
  }
  // The drive is still 27 from the last row, but the version check comes first and answers '.'.
  platform.version = {3, 30};
  EXPECT_EQ(BootDriveLetter(platform), '.');
  platform.version = {5, 0};
  platform.bootDrive = 4;
  EXPECT_EQ(BootDriveLetter(platform), 'D');
}

TEST_F(SystemFunctions, DosVersionWritesTheMinorNumberAsItIs) {
  struct Case {
    DosVersion version;
    const char* expected;
  };
  const Case cases[] = {{{6, 22}, "6.22"}, {{3, 30}, "3.30"}, {{5, 0}, "5.0"}, {{7, 5}, "7.5"}};
  for (const Case& c : cases) {
    platform.version = c.version;
    EXPECT_EQ(Call(s, "DOSVER", {}), c.expected) << c.expected;
  }
}

TEST_F(SystemFunctions, EnvironmentCountIsTheProgramsOwnAndStaysThroughARun) {
  platform.environment = {"PATH=C:\\DOS", "PROMPT=$P$G", "COMSPEC=C:\\COMMAND.COM"};
  // The length is given because the text holds zeros: 11 characters and two zeros.
  platform.SetMasterEnvironment(std::string("PATH=C:\\DOS\0\0", 13), 256);
  EXPECT_EQ(Call(s, "ENVCNT", {}), "3");
  ASSERT_EQ(SetMasterVariable(platform, "X=1"), kSetDone);
  EXPECT_EQ(Call(s, "ENVCOUNT", {}), "3");
  platform.environment = {"A=1", "", "B=2"};  // the walk ends at the empty text
  EXPECT_EQ(Call(s, "ENVCNT", {}), "1");
  platform.environment.clear();
  EXPECT_EQ(Call(s, "ENVCNT", {}), "0");
}

TEST_F(SystemFunctions, EnvironmentUsedFollowsTheMasterEnvironment) {
  EXPECT_EQ(Call(s, "ENVUSED", {}), "0");  // none found
  platform.SetMasterEnvironment(std::string("A=1\0\0", 5), 64);
  EXPECT_EQ(Call(s, "ENVUSED", {}), "5");
  ASSERT_EQ(SetMasterVariable(platform, "NAME=value"), kSetDone);
  EXPECT_EQ(Call(s, "ENVUSED", {}), "16");  // grew by "NAME=value" and its zero
}

TEST_F(SystemFunctions, FreeMemoryIsTheTrueCountBeyond32Bits) {
  const struct {
    uint64_t bytes;
    const char* expected;
  } cases[] = {{500000, "500000"}, {0, "0"}, {24784125952ull, "24784125952"},
               {UINT64_MAX, "18446744073709551615"}};
  for (const auto& c : cases) {
    // The second figure matches no row, so returning it would fail.
    platform.memory = MemoryFigures{c.bytes, 1};
    EXPECT_EQ(Call(s, "RAMFREE", {}), c.expected);
    EXPECT_EQ(Call(s, "MEMFREE", {}), c.expected);
  }
}

TEST_F(SystemFunctions, AnArgumentIsRefused) {
  for (const char* name : {"BOOTDRIVE", "DOSVER", "ENVCNT", "ENVUSED", "RAMFREE"}) {
    EXPECT_EQ(Call(s, name, {"1"}), "?") << name;
    // Call leaves the stack uncleared.
    s.arguments.Clear();
  }
}

}  // namespace
}  // namespace vesk
