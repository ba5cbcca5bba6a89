#include "env/master_environment.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/env_block.h"
#include "platform/fake/fake_platform.h"

namespace vesk {
namespace {

using namespace std::string_literals;

constexpr uint16_t kShell = 0x1000;
constexpr uint16_t kEnvSegment = 0x0F00;
// The block right after the interpreter's own 4096-byte block.
constexpr uint16_t kFollowing = kShell + 4096 / 16 + 1;

class MasterEnvironmentTest : public ::testing::Test {
 protected:
  // The usual chain with a block of `size` bytes holding `contents`.
  void Master(const std::string& contents, uint32_t size = 256) {
    p.SetMasterEnvironment(contents, size, kShell, kEnvSegment);
  }
  // The block's contents up to and including the first double zero.
  std::string Contents() {
    std::string bytes = p.MasterBytes();
    size_t end = bytes.find("\0\0"s);
    return end == std::string::npos ? bytes : bytes.substr(0, end + 2);
  }
  // A chain in which the interpreter sits `levels` above the program.
  void Chain(int levels) {
    for (int i = 0; i < levels; ++i) {
      p.processes[static_cast<uint16_t>(0x2000 + i)] = {static_cast<uint16_t>(0x2000 + i + 1), 0};
    }
    uint16_t shell = static_cast<uint16_t>(0x2000 + levels);
    p.processes[shell] = {shell, 0};
  }

  FakePlatform p;
};

TEST_F(MasterEnvironmentTest, ShellAtMostEightLevelsUp) {
  p.ownPsp = 0x2000;
  for (int levels : {0, 1, 8}) {
    p.processes.clear();
    Chain(levels);
    EXPECT_EQ(FindShellProcess(p), 0x2000 + levels) << levels;
  }
  p.processes.clear();
  Chain(9);
  EXPECT_EQ(FindShellProcess(p), std::nullopt);
}

TEST_F(MasterEnvironmentTest, BrokenChainsFindNoShell) {
  // The parent is no process at all.
  p.processes[0x2000] = {0x3000, 0};
  EXPECT_EQ(FindShellProcess(p), std::nullopt);
  // Two processes naming each other.
  p.processes[0x3000] = {0x2000, 0};
  EXPECT_EQ(FindShellProcess(p), std::nullopt);
  // A chain that runs into segment 0.
  p.processes[0x2000] = {0, 0};
  EXPECT_EQ(FindShellProcess(p), std::nullopt);
  EXPECT_EQ(MasterEnvironmentSize(p), 0u);
  EXPECT_EQ(SetMasterVariable(p, "X=1"), kSetNoRoom);
}

TEST_F(MasterEnvironmentTest, SizeOfTheInterpretersBlock) {
  Master("PATH=C:\\DOS\0"s, 256);
  uint16_t segment = 0;
  EXPECT_EQ(MasterEnvironmentSize(p, &segment), 256u);
  EXPECT_EQ(segment, kEnvSegment);
  // A block that belongs to another process is not the master environment.
  p.blocks[kEnvSegment].owner = 0x4444;
  EXPECT_EQ(MasterEnvironmentSize(p), 0u);
  EXPECT_EQ(MasterEnvironmentUsed(p), 0u);
  EXPECT_EQ(SetMasterVariable(p, "X=1"), kSetNoRoom);
  EXPECT_EQ(p.writeBlockCalls, 0);
}

TEST_F(MasterEnvironmentTest, DosThreeTwentyTakesTheFollowingBlock) {
  Master("A=1\0"s, 256);
  p.blocks[kFollowing] = {kShell, 160, std::string(160, '\0')};
  const struct {
    int major, minor;
    uint32_t size;
  } cases[] = {{3, 19, 256}, {3, 20, 160}, {3, 29, 160}, {3, 30, 256}, {6, 22, 256}};
  for (const auto& c : cases) {
    p.version = {c.major, c.minor};
    uint16_t segment = 0;
    EXPECT_EQ(MasterEnvironmentSize(p, &segment), c.size) << c.major << "." << c.minor;
    EXPECT_EQ(segment, c.size == 160 ? kFollowing : kEnvSegment);
  }
  // A PSP that names no environment also leads to the following block.
  p.version = {6, 22};
  p.processes[kShell].environment = 0;
  EXPECT_EQ(MasterEnvironmentSize(p), 160u);
  // ... which must belong to the interpreter as well.
  p.blocks[kFollowing].owner = 0x4444;
  EXPECT_EQ(MasterEnvironmentSize(p), 0u);
}

TEST_F(MasterEnvironmentTest, BytesInUse) {
  Master("PATH=C:\\DOS\0PROMPT=$P$G\0"s, 256);
  EXPECT_EQ(MasterEnvironmentUsed(p), 25u);
  Master(""s, 256);
  EXPECT_EQ(MasterEnvironmentUsed(p), 2u);
  Master(std::string(16, 'x'), 16);  // no closing zeros inside the block
  EXPECT_EQ(MasterEnvironmentUsed(p), 18u);
  Master("A=1\0"s + std::string(11, 'x'), 16);  // a lone zero at the very end
  EXPECT_EQ(MasterEnvironmentUsed(p), 18u);
  p.processes.clear();
  EXPECT_EQ(MasterEnvironmentUsed(p), 0u);
}

TEST_F(MasterEnvironmentTest, SplitAssignment) {
  const struct {
    const char* text;
    const char* name;
    const char* value;
  } cases[] = {
      {"x=1", "X", "1"},       {"Path=C:\\DOS", "PATH", "C:\\DOS"},
      {"X=", "X", ""},         {" a b = c ", " A B ", " c "},
      {"=5", "", ""},          {"A=B=C", "", ""},
      {"ABC", "", ""},         {"", "", ""},
      {"\x84x=1", "\x8EX", "1"},  // the national letters upper-cased too
  };
  for (const auto& c : cases) {
    Assignment a = SplitAssignment(c.text, CodePage::k437);
    EXPECT_EQ(a.name, c.name) << c.text;
    EXPECT_EQ(a.value, c.value) << c.text;
  }
  // A 0 byte would end the entry inside the value.
  EXPECT_EQ(SplitAssignment("X=a\0b c"s, CodePage::k437).name, "");
}

TEST_F(MasterEnvironmentTest, SetReplaceRemove) {
  const struct {
    std::string before;
    const char* text;
    std::string after;
  } cases[] = {
      {"PATH=C:\\DOS\0PROMPT=$P$G\0"s, "X=1", "PATH=C:\\DOS\0PROMPT=$P$G\0X=1\0\0"s},
      {"A=1\0X=5\0B=2\0"s, "X=7", "A=1\0X=7\0B=2\0\0"s},           // in its place
      {"A=1\0X=5\0B=2\0"s, "X=", "A=1\0B=2\0\0"s},                 // later ones move down
      {"A=1\0B=2\0"s, "X=", "A=1\0B=2\0\0"s},                      // nothing to remove
      {"A=1\0x=5\0"s, "X=9", "A=1\0X=9\0\0"s},                     // names compare upper-cased
      {"A=1\0x=5\0"s, "x=", "A=1\0\0"s},
      {"odd\0A=1\0=b\0"s, "A=2", "odd\0A=2\0=b\0\0"s},             // unsplittable entries stay
      // An entry names the variable before its first "=".
      {"Q=a=b\0A=1\0"s, "Q=new", "Q=new\0A=1\0\0"s},
      {"A=1\0q=a=b\0"s, "Q=", "A=1\0\0"s},
      {""s, "X=1", "X=1\0\0"s},
      // Removing the last variable leaves two zeros, not stale bytes behind
      // a single one.
      {"X=1\0"s, "X=", "\0\0"s},
      // A block that starts with its closing zero is empty, whatever lies
      // behind it.
      {"\0A=1\0"s, "X=1", "X=1\0\0"s},
  };
  for (const auto& c : cases) {
    Master(c.before, 256);
    EXPECT_EQ(SetMasterVariable(p, c.text), kSetDone) << c.text;
    EXPECT_EQ(Contents(), c.after) << c.text;
    EXPECT_EQ(p.openLocks, 0);
  }
}

// Under UTF-8 names match case-insensitively by the UTF-8 case pairs; the
// entries that are not replaced keep their bytes.
TEST_F(MasterEnvironmentTest, Utf8NamesMatchByTheirCase) {
  p.codePage = CodePage::kUtf8;
  Assignment a = SplitAssignment("m\xC3\xBCller=\xC3\xA4", CodePage::kUtf8);
  EXPECT_EQ(a.name, "M\xC3\x9CLLER");
  EXPECT_EQ(a.value, "\xC3\xA4");
  Master("m\xC3\xBCller=1\0caf\xC3\xA9=\xE2\x82\xAC\0"s, 256);
  EXPECT_EQ(SetMasterVariable(p, "M\xC3\x9CLLER=2"), kSetDone);
  EXPECT_EQ(Contents(), "M\xC3\x9CLLER=2\0caf\xC3\xA9=\xE2\x82\xAC\0\0"s);
}

TEST_F(MasterEnvironmentTest, InvalidTextsChangeNothing) {
  for (std::string text : {"=5"s, "A=B=C"s, "ABC"s, "X=a\0b c"s}) {
    Master("A=1\0"s, 64);
    EXPECT_EQ(SetMasterVariable(p, text), kSetSyntaxError) << text;
    EXPECT_EQ(p.writeBlockCalls, 0);
  }
}

TEST_F(MasterEnvironmentTest, RoomCheckExactFitAndOneOver) {
  // "A=1\0\0" uses 5 bytes; "X=" + value needs used + 1 + length + 4.
  for (uint32_t size : {13u, 12u}) {
    Master("A=1\0"s, size);
    std::string before = p.MasterBytes();
    SetStatus status = SetMasterVariable(p, "X=123");  // 5 + 1 + 3 + 4 = 13
    if (size == 13) {
      EXPECT_EQ(status, kSetDone);
      EXPECT_EQ(Contents(), "A=1\0X=123\0\0"s);
    } else {
      EXPECT_EQ(status, kSetNoRoom);
      EXPECT_EQ(p.MasterBytes(), before);
    }
  }
  // A removal needs room for its name and four bytes too (and the entry
  // A=1 for its own name and value: 5 + 2 + 4 = 11).
  Master("A=1\0"s, 11);
  EXPECT_EQ(SetMasterVariable(p, "A="), kSetDone);
  Master("A=1\0"s, 11);
  EXPECT_EQ(SetMasterVariable(p, "ABC="), kSetNoRoom);
}

TEST_F(MasterEnvironmentTest, EveryEntryMustFitAgain) {
  // An entry longer than the free room blocks every change, its own
  // replacement included.
  std::string big = "LONGVAR=" + std::string(200, 'v');
  Master(big + "\0A=1\0"s, 320);  // 215 bytes in use, 105 free
  std::string before = p.MasterBytes();
  EXPECT_EQ(SetMasterVariable(p, "X=1"), kSetNoRoom);
  EXPECT_EQ(SetMasterVariable(p, "A="), kSetNoRoom);
  EXPECT_EQ(p.MasterBytes(), before);
  EXPECT_EQ(p.writeBlockCalls, 0);
}

TEST_F(MasterEnvironmentTest, FailedWriteChangesNothing) {
  Master("A=1\0"s, 64);
  std::string before = p.MasterBytes();
  p.failBlockWrites = true;
  EXPECT_EQ(SetMasterVariable(p, "X=1"), kSetNoRoom);
  EXPECT_EQ(p.MasterBytes(), before);
  EXPECT_EQ(p.openLocks, 0);
}

TEST_F(MasterEnvironmentTest, ReplaceRemovesAndSetsInOneWrite) {
  const struct {
    const char* what;
    std::string before;
    uint32_t size;
    const char* name;
    const char* value;
    SetStatus status;
    std::string after;
    int writes;
  } cases[] = {
      {"moves to the end", "A=1\0X=5\0B=2\0"s, 64, "X", "7", kSetDone, "A=1\0B=2\0X=7\0\0"s, 1},
      {"new", "A=1\0"s, 64, "X", "7", kSetDone, "A=1\0X=7\0\0"s, 1},
      {"deletion", "A=1\0X=5\0"s, 64, "X", "", kSetDone, "A=1\0\0"s, 1},
      // The removal stands when the set is refused.
      {"value with =", "X=5\0A=1\0"s, 64, "X", "a=b", kSetSyntaxError, "A=1\0\0"s, 1},
      {"no room for the set", "X=5\0A=1\0"s, 15, "X", "123456", kSetNoRoom, "A=1\0\0"s, 1},
      // Nothing is written when even the removal does not fit.
      {"no room for the removal", "X=5\0A=1\0"s, 10, "X", "1", kSetNoRoom, "X=5\0A=1\0\0"s, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Master(c.before, c.size);
    p.writeBlockCalls = 0;
    EXPECT_EQ(ReplaceMasterVariable(p, c.name, c.value), c.status);
    EXPECT_EQ(Contents(), c.after);
    EXPECT_EQ(p.writeBlockCalls, c.writes);
    EXPECT_EQ(p.openLocks, 0);
  }
}

TEST_F(MasterEnvironmentTest, BytesBehindTheNewEndStay) {
  Master("A=1\0B=2\0"s, 32);
  p.blocks[kEnvSegment].bytes[20] = 'z';
  ASSERT_EQ(SetMasterVariable(p, "B="), kSetDone);
  std::string bytes = p.MasterBytes();
  EXPECT_EQ(bytes.substr(0, 5), "A=1\0\0"s);
  EXPECT_EQ(bytes.substr(5, 4), "=2\0\0"s);
  EXPECT_EQ(bytes[20], 'z');
  EXPECT_EQ(MasterEnvironmentUsed(p), 5u);
}

// A host that lends its block as a list of entries gets the same changes,
// statuses and bytes in use as one that is read and written as bytes:
// random blocks (names in both cases and given twice, entries without a
// name, blocks without their closing zeros or starting with one) and
// random sets, removals and replacements, some too large for the block.
TEST_F(MasterEnvironmentTest, ListedBlocksChangeAsBlocksOfBytes) {
  std::mt19937 random(7);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const char* const entries[] = {"A=1", "a=2", "X=5", "x=a=b", "odd", "=v", "B=", "LONG=" "0123456789012345678901234567"};
  const char* const names[] = {"A", "X", "B", "LONG", "NEW"};
  const char* const values[] = {"", "1", "a longer value", "0123456789012345678901234567890123456789"};
  FakePlatform listed;
  listed.listBlocks = true;
  for (int round = 0; round < 3000; ++round) {
    std::string contents;
    if (pick(8) == 0) contents += '\0';
    for (int k = pick(6); k > 0; --k) (contents += entries[pick(8)]) += '\0';
    uint32_t size = static_cast<uint32_t>(std::max<size_t>(contents.size(), 1) + pick(60));
    if (pick(8) == 0) {  // full, without the zero that closes the list
      contents.resize(size, 'z');
      contents.back() = pick(2) ? '\0' : 'z';
    }
    Master(contents, size);
    listed.SetMasterEnvironment(contents, size, kShell, kEnvSegment);
    SCOPED_TRACE(::testing::PrintToString(contents) + " in " + std::to_string(size));
    for (int step = 0; step < 4; ++step) {
      std::string name = names[pick(5)];
      std::string value = values[pick(4)];
      SCOPED_TRACE(name + "=" + value);
      bool replace = pick(2) == 0;
      SetStatus bytes = replace ? ReplaceMasterVariable(p, name, value)
                                : SetMasterVariable(p, name + "=" + value);
      SetStatus lent = replace ? ReplaceMasterVariable(listed, name, value)
                               : SetMasterVariable(listed, name + "=" + value);
      ASSERT_EQ(bytes, lent);
      ASSERT_EQ(MasterEnvironmentUsed(p), MasterEnvironmentUsed(listed));
      ASSERT_EQ(BlockEntries(p.MasterBytes()), BlockEntries(listed.MasterBytes()));
    }
  }
  EXPECT_EQ(listed.writeBlockCalls, 0);
}

}  // namespace
}  // namespace vesk
