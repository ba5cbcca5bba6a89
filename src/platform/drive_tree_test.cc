// The DOS file services of DriveTree, run on the in-memory tree.
#include "platform/drive_tree.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/fake/fake_drive_tree.h"

namespace vesk {
namespace {

// GoogleTest builds a new fixture for each test, so a test may add, erase or alter nodes and read
// the list counter from its start without disturbing the others. Paths without a drive or a
// leading backslash start at C:\Work.
class DriveTreeTest : public ::testing::Test {
 protected:
  // These names also decide the wildcard tests, which expect the first match in byte order. A
  // plain file in C:\Work that sorts before "Letter.TXT", say "A.TXT", would change the answer to
  // "*.*".
  void SetUp() override {
    tree.AddFile("C:\\AUTOEXEC.BAT", "@ECHO OFF\r\n");
    // This name and the next differ in case alone, so a test can tell an exact hit from a match
    // without case. "L" (0x4C) sorts before "l" (0x6C), so "Letter.TXT" is the first of the two.
    tree.AddFile("C:\\Work\\letter.txt", "Dear");
    tree.AddFile("C:\\Work\\Letter.TXT", "Other");
    tree.AddFile("C:\\Work\\.hidden", "h");
    // The cleared owner's write bit is what the read-only attribute is expected to come from.
    tree.AddFile("C:\\Work\\b.dat", "123").info.ownerWrite = false;
    tree.AddDirectory("C:\\Work\\Sub");
    tree.AddSpecial("C:\\Work\\fifo", HostNode::Kind::kFifo);
    tree.AddSpecial("C:\\Work\\sock", HostNode::Kind::kSocket);
    tree.AddLink("C:\\Work\\dangling", "C:\\nowhere");
    // Each of the two links leads to the other, so following either one never reaches a node.
    tree.AddLink("C:\\Work\\loop1", "C:\\Work\\loop2");
    tree.AddLink("C:\\Work\\loop2", "C:\\Work\\loop1");
    tree.AddLink("C:\\Work\\tosub", "C:\\Work\\Sub");
    tree.AddFile("C:\\Work\\Sub\\deep.txt", "x");
    tree.MapDrive('D');
    // Labels are indexed by drive number - 1. Ten characters are more than the eight before the
    // ".", so the entry name becomes "MY_DISK1.23".
    tree.labels()[2] = "MY_DISK123";  // drive C
    // Indexed by the drive number itself (3 is C), unlike the labels, and written without drive or
    // leading backslash.
    tree.currentDirectories[3] = "Work";
  }
  FakeDriveTree tree;
};

TEST_F(DriveTreeTest, ResolvesPathsWithoutCaseAndWithinTheDrive) {
  struct Case {
    std::string path;
    int code;
    const char* name;  // of the entry found
  };
  // The path with four ".." starts at C:\Work\sub: the first drops "sub", the second drops "Work",
  // and the other two stay at the root, where AUTOEXEC.BAT lies. A missing last component gives
  // code 2, but a missing directory, a file used as one, or a wildcard before the last component
  // gives 3. D: is mapped but empty, so its missing file is 2 and not 15.
  const Case cases[] = {
      {"letter.txt", kDosOk, "letter.txt"},
      {"LETTER.TXT", kDosOk, "Letter.TXT"},  // exact beats a case match
      {"LeTTeR.tXt", kDosOk, "Letter.TXT"},  // first in name order
      {"C:\\WORK\\SUB\\DEEP.TXT", kDosOk, "deep.txt"},
      {"c:/work/sub/deep.txt", kDosOk, "deep.txt"},
      {"sub\\..\\..\\..\\..\\AUTOEXEC.BAT", kDosOk, "AUTOEXEC.BAT"},
      {"tosub\\deep.txt", kDosOk, "deep.txt"},
      {"\\AUTOEXEC.BAT", kDosOk, "AUTOEXEC.BAT"},
      {"C:.\\b.dat", kDosOk, "b.dat"},
      {"nothing.txt", kDosFileNotFound, ""},
      {"nodir\\x.txt", kDosPathNotFound, ""},
      {"letter.txt\\x", kDosPathNotFound, ""},
      {"S*\\deep.txt", kDosPathNotFound, ""},
      {"dangling", kDosFileNotFound, ""},
      {"loop1", kDosFileNotFound, ""},
      {"Q:\\X", kDosInvalidDrive, ""},
      {"D:\\X", kDosFileNotFound, ""},
      {"let\x01ter.txt", kDosFileNotFound, ""},
      {"\x01\\x", kDosPathNotFound, ""},
  };
  for (const Case& c : cases) {
    DirEntry e;
    // 0x3F sets all six attribute bits, so no entry is passed over for being hidden, system or a
    // directory, and a failure comes from the path itself.
    EXPECT_EQ(tree.FindFirst(c.path, 0x3F, &e), c.code) << c.path;
    if (c.code == kDosOk) {
      EXPECT_EQ(e.name, c.name) << c.path;
    }
  }
}

TEST_F(DriveTreeTest, ExactNamesAreAnsweredWithoutListing) {
  DirEntry e;
  ASSERT_EQ(tree.FindFirst("C:\\Work\\Sub\\deep.txt", 0x3F, &e), kDosOk);
  uint8_t a;
  ASSERT_EQ(tree.GetAttributes("letter.txt", &a), kDosOk);
  ASSERT_EQ(tree.TryOpen("b.dat", false), kDosOk);
  // The three paths are spelled exactly as added, directories included, so metadata alone must
  // answer them.
  EXPECT_EQ(tree.listCalls, 0);
}

// A name that is not there exactly, or a pattern, lists the directory once
// for as long as the directory stays unchanged; an exact name, or a new
// file's name tested for a temporary name, never lists.
TEST_F(DriveTreeTest, ListsADirectoryOnceWhileItIsUnchanged) {
  DirEntry e;
  uint8_t a;
  // "LETTER.txt" does exist in other spellings, but not exactly, so it needs the names of the
  // directory just as the missing names and the patterns do.
  const char* misses[] = {"nothing.txt", "NOTHING.TXT", "LETTER.txt", "*.zzz", "l*.t?t"};
  for (int round = 0; round < 3; ++round)
    for (const char* path : misses) {
      tree.FindFirst(path, 0x3F, &e);
      tree.GetAttributes(path, &a);
      tree.TryOpen(path, false);
    }
  // Three rounds of five names and three services make 45 questions about C:\Work, answered from a
  // single listing.
  EXPECT_EQ(tree.listCalls, 1);
  EXPECT_EQ(tree.TryOpen("C:\\Work\\Sub\\12345678.TMP", true), kDosFileNotFound);
  EXPECT_EQ(tree.listCalls, 1);

  // A new entry changes the directory: it is listed again, once.
  tree.AddFile("C:\\Work\\Nothing.TXT", "new");
  // This search makes the second listing, and the pattern after it must reuse that one, which is
  // why the count below is 2 and not 3.
  ASSERT_EQ(tree.FindFirst("nothing.txt", 0x3F, &e), kDosOk);
  EXPECT_EQ(e.name, "Nothing.TXT");
  ASSERT_EQ(tree.FindFirst("n*.*", 0x3F, &e), kDosOk);
  EXPECT_EQ(tree.listCalls, 2);
  // A removed one is no longer found, though the listing still names it.
  tree.nodes.erase("/C/Work/Nothing.TXT");
  // Neither question uses the exact spelling, so both go through the names: this one by comparing
  // without case, the next by pattern. A name taken from the listing must therefore still be
  // checked against the host.
  EXPECT_EQ(tree.FindFirst("NOTHING.TXT", 0x3F, &e), kDosFileNotFound);
  EXPECT_EQ(tree.FindFirst("n*.*", 0x3F, &e), kDosFileNotFound);
}

// The first name in name order among several that match, whatever order
// the host lists them in; names that lead nowhere are passed over.
TEST_F(DriveTreeTest, FirstMatchInNameOrderWithoutSortingTheDirectory) {
  // In byte order the spellings run "LETTER.txt", "Letter.TXT", "lETTER.TXT", "letter.txt". With
  // the first one dangling, "Letter.TXT" is the answer.
  tree.AddLink("C:\\Work\\LETTER.txt", "C:\\nowhere");  // first, but dangling
  tree.AddFile("C:\\Work\\lETTER.TXT", "third");
  tree.AddFile("C:\\Work\\a1.log");
  tree.AddFile("C:\\Work\\A2.log");
  tree.AddLink("C:\\Work\\A0.log", "C:\\nowhere");
  struct Case {
    const char* pattern;
    uint8_t attributes;
    const char* name;
  };
  // Capitals sort before small letters, so the log files run "A0.log", "A2.log", "a1.log", and the
  // dangling first one leaves "A2.log".
  const Case cases[] = {
      {"LeTTeR.tXt", 0x3F, "Letter.TXT"},
      {"*.LOG", 0x3F, "A2.log"},
      {"a?.*", 0x3F, "A2.log"},
      {"*.*", 0x00, "A2.log"},  // past "." and ".hidden", and the dangling "A0.log"
      {"*.*", kAttrDirectory, "."},
  };
  for (const Case& c : cases) {
    DirEntry e;
    ASSERT_EQ(tree.FindFirst(c.pattern, c.attributes, &e), kDosOk) << c.pattern;
    EXPECT_EQ(e.name, c.name) << c.pattern;
  }
  // The search for a new file's name takes the name exactly.
  EXPECT_EQ(tree.TryOpen("LETTER.TXT", false), kDosOk);
  // No entry is spelled exactly "LETTER.TXT", so the read-write test finds nothing where the read
  // test above accepted another case.
  EXPECT_EQ(tree.TryOpen("LETTER.TXT", true), kDosFileNotFound);
  EXPECT_EQ(tree.TryOpen("Letter.TXT", true), kDosOk);
}

// In a large directory the other spellings of a short name are asked for
// in name order instead of listing it; the answers are the same.
TEST_F(DriveTreeTest, LargeDirectoriesAreAskedForEachSpellingOfAShortName) {
  tree.AddLink("C:\\Work\\LETTER.txt", "C:\\nowhere");  // first, but dangling
  tree.AddFile("C:\\Work\\lETTER.TXT", "third");
  // Just the reported size grows, to 4,194,304 bytes or about 32 for each supposed entry; the
  // directory still holds its few nodes. The size is what the choice between listing and trying
  // spellings depends on.
  tree.nodes["/C/Work"].info.size = 1 << 22;  // as if of some 130,000 entries
  struct Case {
    const char* path;
    int code;
    const char* name;
  };
  // "LeTTeR.tXt" has nine letters, so it has 2^9 = 512 spellings to try. "DANGLING" has 256, and
  // the one that exists is a link to nowhere, so it counts as not found.
  const Case cases[] = {
      {"LeTTeR.tXt", kDosOk, "Letter.TXT"},
      {"letter.TXT", kDosOk, "Letter.TXT"},
      {"letter.txt", kDosOk, "letter.txt"},
      {"B.DAT", kDosOk, "b.dat"},
      {"SUB", kDosOk, "Sub"},
      {"NOTHING.TXT", kDosFileNotFound, ""},
      {"DANGLING", kDosFileNotFound, ""},
  };
  for (const Case& c : cases) {
    DirEntry e;
    EXPECT_EQ(tree.FindFirst(c.path, 0x3F, &e), c.code) << c.path;
    if (c.code == kDosOk) {
      EXPECT_EQ(e.name, c.name) << c.path;
    }
  }
  EXPECT_EQ(tree.listCalls, 0);
  // A name of many letters lists, once.
  DirEntry e;
  // 26 letters have 2^26 = 67,108,864 spellings, far more than the directory has bytes, so listing
  // is cheaper. The 27-letter name after it must use the kept listing.
  EXPECT_EQ(tree.FindFirst("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 0x3F, &e), kDosFileNotFound);
  EXPECT_EQ(tree.FindFirst("ABCDEFGHIJKLMNOPQRSTUVWXYZA", 0x3F, &e), kDosFileNotFound);
  EXPECT_EQ(tree.listCalls, 1);
}

// A last "." or ".." is an entry of the directory before it, which must
// exist and must not be a root.
TEST_F(DriveTreeTest, DotEntriesLieInTheDirectoryBeforeThem) {
  tree.AddDirectory("C:\\Work\\Sub\\Deeper");
  struct Case {
    const char* path;
    int code;
    const char* name;  // the entry of the directory the dots lead to
  };
  // "Sub\Deeper\..\.." first reduces to Sub, whose ".." entry is Work. "..\.." reaches the root
  // first, and a root has no ".." entry. Cancelling "b.dat\.." as text would wrongly lead to
  // C:\Work; the part before the dots must be a directory, so the code is 3.
  const Case cases[] = {
      {"..", kDosOk, ""},  // from C:\Work: the root's own attributes
      {"C:\\Work\\..", kDosOk, ""},
      {"\\WORK\\..", kDosOk, ""},
      {"Sub\\..", kDosOk, "Work"},
      {"Sub\\Deeper\\..", kDosOk, "Sub"},
      {"Sub\\.", kDosOk, "Sub"},
      {"Sub\\Deeper\\..\\..", kDosOk, "Work"},
      {"C:\\..", kDosFileNotFound, ""},
      {"C:\\.", kDosFileNotFound, ""},
      {"..\\..", kDosFileNotFound, ""},
      {"nodir\\..", kDosPathNotFound, ""},
      {"b.dat\\..", kDosPathNotFound, ""},
  };
  for (const Case& c : cases) {
    DirEntry e;
    EXPECT_EQ(tree.FindFirst(c.path, 0x3F, &e), c.code) << c.path;
    if (c.code == kDosOk) {
      EXPECT_EQ(e.name, c.name) << c.path;
      EXPECT_EQ(e.attributes, kAttrDirectory) << c.path;
    }
  }
  // The attribute service must agree with the search on dot entries, both in the failure code and
  // in the attribute.
  uint8_t a = 0;
  EXPECT_EQ(tree.GetAttributes("nodir\\..", &a), kDosPathNotFound);
  EXPECT_EQ(tree.GetAttributes("Sub\\..", &a), kDosOk);
  EXPECT_EQ(a, kAttrDirectory);
}

// "?" is one character of the tree's code page.
TEST_F(DriveTreeTest, WildcardsFollowTheCodePage) {
  // The name before ".txt" is one character in UTF-8 but two bytes. Under the initial code page
  // 437 each byte is a character, so a single "?" does not cover it.
  tree.AddFile("C:\\Work\\\xc3\xbc.txt", "u");
  DirEntry e;
  EXPECT_EQ(tree.FindFirst("?.txt", 0x3F, &e), kDosFileNotFound);
  // The accessor returns a reference, so the change holds from the next search on.
  tree.codePage() = CodePage::kUtf8;
  ASSERT_EQ(tree.FindFirst("?.txt", 0x3F, &e), kDosOk);
  EXPECT_EQ(e.name, "\xc3\xbc.txt");
}

TEST_F(DriveTreeTest, SearchListsDotsFirstThenNameOrder) {
  struct Case {
    const char* pattern;
    uint8_t attributes;
    int code;
    const char* name;
  };
  // The attribute byte adds kinds of entries to the plain files: 0x00 gives neither directories
  // nor hidden or system entries. 0x37 is 0x3F without the label bit 0x08, which is why the root
  // search then starts at AUTOEXEC.BAT. "*" has no extension part, so "Letter.TXT" and "b.dat" do
  // not match it and "fifo" comes first.
  const Case cases[] = {
      {"*.*", 0x3F, kDosOk, "."},
      {"*.*", 0x00, kDosOk, "Letter.TXT"},  // byte order; no directories
      {"*.*", kAttrHidden, kDosOk, ".hidden"},
      {"*.TXT", 0x3F, kDosOk, "Letter.TXT"},
      {"l*.txt", 0x3F, kDosOk, "Letter.TXT"},
      {"t*", 0x00, kDosFileNotFound, ""},  // a directory, through a link
      {"t*", kAttrDirectory, kDosOk, "tosub"},
      {"*", kAttrSystem, kDosOk, "fifo"},  // past "dangling" and the loops
      {"s*", 0x00, kDosFileNotFound, ""},  // system: only when asked for
      {"s*", kAttrSystem, kDosOk, "sock"},
      {"f*", 0x00, kDosFileNotFound, ""},
      {"f*", kAttrSystem, kDosOk, "fifo"},
      {"*.ZZZ", 0x3F, kDosFileNotFound, ""},
      {"C:\\*.*", 0x3F, kDosOk, "MY_DISK1.23"},  // the label leads the root
      {"C:\\*.*", 0x37, kDosOk, "AUTOEXEC.BAT"},
      {"C:\\*.*", kAttrVolumeLabel, kDosOk, "MY_DISK1.23"},
      {"D:\\*.*", kAttrVolumeLabel, kDosFileNotFound, ""},
      {"*.*", kAttrVolumeLabel, kDosFileNotFound, ""},  // not a root
      {"Sub\\*.*", 0x00, kDosOk, "deep.txt"},
      {"Sub\\..", 0x3F, kDosOk, "Work"},
  };
  for (const Case& c : cases) {
    DirEntry e;
    int code = tree.FindFirst(c.pattern, c.attributes, &e);
    // Without the cast the stream would print the uint8_t as a character, not as a number.
    EXPECT_EQ(code, c.code) << c.pattern << " " << int(c.attributes);
    // EXPECT_EQ goes on after a mismatch, so the name is compared just when the search really
    // succeeded.
    if (code == kDosOk && c.code == kDosOk) {
      EXPECT_EQ(e.name, c.name) << c.pattern;
    }
  }
}

TEST_F(DriveTreeTest, EntriesCarryAttributesSizeAndStamp) {
  // DOS dates begin in 1980, so this earlier time must come out as the first moment of that year.
  tree.AddFile("C:\\Work\\old.txt").info.modified = LocalTime{1970, 1, 1, 0, 0, 0};
  // DOS keeps seconds in steps of two, so 7 is stored as 3 steps and read back as 6.
  tree.AddFile("C:\\Work\\odd.txt").info.modified = LocalTime{2001, 2, 3, 4, 5, 7};
  struct Case {
    const char* path;
    uint8_t attributes;
    uint64_t size;
    LocalTime stamp;
  };
  const Case cases[] = {
      {"letter.txt", kAttrArchive, 4, {1994, 6, 21, 14, 7, 58}},
      {"b.dat", kAttrArchive | kAttrReadOnly, 3, {1994, 6, 21, 14, 7, 58}},
      {".hidden", kAttrArchive | kAttrHidden, 1, {1994, 6, 21, 14, 7, 58}},
      {"Sub", kAttrDirectory, 0, {1994, 6, 21, 14, 7, 58}},
      {"fifo", kAttrSystem, 0, {1994, 6, 21, 14, 7, 58}},
      {"old.txt", kAttrArchive, 0, {1980, 1, 1, 0, 0, 0}},
      {"odd.txt", kAttrArchive, 0, {2001, 2, 3, 4, 5, 6}},
  };
  for (const Case& c : cases) {
    DirEntry e;
    ASSERT_EQ(tree.FindFirst(c.path, 0x3F, &e), kDosOk) << c.path;
    EXPECT_EQ(e.attributes, c.attributes) << c.path;
    EXPECT_EQ(e.size, c.size) << c.path;
    LocalTime t = UnpackDosStamp({e.date, e.time});
    // The date is folded into one number, 1994-06-21 into 19940621, so one comparison covers year,
    // month and day. The time below is folded the same way.
    EXPECT_EQ(t.year * 10000 + t.month * 100 + t.day,
              c.stamp.year * 10000 + c.stamp.month * 100 + c.stamp.day) << c.path;
    EXPECT_EQ(t.hour * 10000 + t.minute * 100 + t.second,
              c.stamp.hour * 10000 + c.stamp.minute * 100 + c.stamp.second) << c.path;
  }
  // The year field has 7 bits, so the last year is 1980 + 127 = 2107. Later times are held at the
  // end of the range, whose last even second is 58.
  LocalTime late = UnpackDosStamp(PackDosStamp({2150, 5, 5, 5, 5, 5}));
  EXPECT_EQ(late.year, 2107);
  EXPECT_EQ(late.second, 58);
}

TEST_F(DriveTreeTest, OpenTestsAndAttributesOfPaths) {
  tree.AddFile("C:\\Work\\secret").readable = false;
  tree.AddFile("C:\\Work\\ro").writable = false;
  // The file added next exists, but its directory may not be searched, so the answer is access
  // denied and not file not found.
  tree.AddDirectory("C:\\Work\\closed").searchable = false;
  tree.AddFile("C:\\Work\\closed\\inside");
  struct Case {
    const char* path;
    int read;
    int readWrite;
  };
  // "C:" names the current directory of that drive, so it is refused like any directory. A pattern
  // is not expanded by an open test: "*.txt" is not found although text files exist.
  const Case cases[] = {
      {"letter.txt", kDosOk, kDosOk},
      {"secret", kDosAccessDenied, kDosAccessDenied},
      {"ro", kDosOk, kDosAccessDenied},
      {"Sub", kDosAccessDenied, kDosAccessDenied},
      {"C:\\", kDosAccessDenied, kDosAccessDenied},
      {"C:", kDosAccessDenied, kDosAccessDenied},
      {"fifo", kDosOk, kDosOk},
      {"sock", kDosAccessDenied, kDosAccessDenied},
      {"missing", kDosFileNotFound, kDosFileNotFound},
      {"nodir\\missing", kDosPathNotFound, kDosPathNotFound},
      {"closed\\inside", kDosAccessDenied, kDosAccessDenied},
      {"*.txt", kDosFileNotFound, kDosFileNotFound},
      {"Q:\\x", kDosInvalidDrive, kDosInvalidDrive},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tree.TryOpen(c.path, false), c.read) << c.path;
    EXPECT_EQ(tree.TryOpen(c.path, true), c.readWrite) << c.path;
  }
  uint8_t a = 0;
  EXPECT_EQ(tree.GetAttributes("C:\\", &a), kDosOk);
  EXPECT_EQ(a, kAttrDirectory);
  // A trailing backslash still names the directory itself, and the case need not match.
  EXPECT_EQ(tree.GetAttributes("SUB\\", &a), kDosOk);
  EXPECT_EQ(a, kAttrDirectory);
  EXPECT_EQ(tree.GetAttributes("*.txt", &a), kDosFileNotFound);
}

TEST_F(DriveTreeTest, CurrentDirectoriesAndDrives) {
  tree.AddDirectory("D:\\Games");
  tree.currentDirectories[4] = "Games";
  // From D:\Games the path climbs to the root, enters Games and climbs again, so it asks for D:\x,
  // which does not exist.
  EXPECT_EQ(tree.TryOpen("D:..\\Games\\..\\x", false), kDosFileNotFound);
  tree.AddFile("D:\\Games\\x");
  // The same letter without a backslash starts at D:\Games, where the file was just added.
  EXPECT_EQ(tree.TryOpen("D:x", false), kDosOk);
  tree.currentDrive = 0;  // a working directory under no drive
  // A path without a drive has no root to start from now, while the next one names its drive and
  // still works.
  EXPECT_EQ(tree.TryOpen("x", false), kDosInvalidDrive);
  EXPECT_EQ(tree.TryOpen("C:\\AUTOEXEC.BAT", false), kDosOk);
  DiskSpace space;
  EXPECT_EQ(tree.FreeSpace(0, &space), kDosInvalidDrive);
  // 5,000,000,000 is above 2^32, so a 32-bit count on the way would come out as 705,032,704.
  tree.diskSpace[4] = DiskSpace{5000000000ull, 9000000000ull};
  ASSERT_EQ(tree.FreeSpace(4, &space), kDosOk);
  EXPECT_EQ(space.free, 5000000000ull);
  EXPECT_EQ(tree.FreeSpace(5, &space), kDosInvalidDrive);
}

TEST_F(DriveTreeTest, TextFilesByDosPath) {
  std::unique_ptr<TextReader> r = tree.OpenTextFile("c:\\autoexec.bat");
  // ASSERT_NE ends the test here on null, before the reader is used.
  ASSERT_NE(r, nullptr);
  std::string line;
  EXPECT_EQ(r->ReadLine(&line, 255), LineStatus::kLine);
  EXPECT_EQ(line, "@ECHO OFF");
  EXPECT_EQ(tree.OpenTextFile("Sub"), nullptr);
  // The open test accepts a fifo, but a text file must be a regular file.
  EXPECT_EQ(tree.OpenTextFile("fifo"), nullptr);
  EXPECT_EQ(tree.OpenTextFile("*.txt"), nullptr);
  EXPECT_EQ(tree.OpenTextFile("Q:\\CONFIG.SYS"), nullptr);
}

// LabelEntryName is static and needs no tree, so this test does without the fixture. The
// 14-character label keeps eight characters and three more, and the rest is dropped.
TEST(DriveTreeLabels, NineToElevenCharactersTakeTheDosForm) {
  EXPECT_EQ(DriveTree::LabelEntryName("DATA"), "DATA");
  EXPECT_EQ(DriveTree::LabelEntryName("MY_DISK1"), "MY_DISK1");
  EXPECT_EQ(DriveTree::LabelEntryName("MY_DISK123"), "MY_DISK1.23");
  EXPECT_EQ(DriveTree::LabelEntryName("ABCDEFGHIJKLMN"), "ABCDEFGH.IJK");
}

}  // namespace
}  // namespace vesk
