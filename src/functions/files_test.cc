// The file and directory functions against the fake drive tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "functions/test_support.h"

namespace vesk {
namespace {

using testing::CallCase;
using testing::FakeSession;
using testing::RunCallTable;

// Runs tables of calls, each a function name, its arguments and the expected text, against a
// session whose platform is an in-memory drive tree. Every test gets a new fixture, so SetUp's
// tree on C: and D: is its starting point, with C:\Work as the current directory of drive 3. Tests
// then change the tree, environment, code page or clock in place and run further tables. Such a
// change lasts to the end of its test, so tables that rely on the starting state must come before
// it.
class FileFunctions : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeDriveTree& t = platform.drives;
    t.AddFile("C:\\AUTOEXEC.BAT", "@ECHO OFF\r\n");
    t.AddFile("C:\\DOS\\FORMAT.COM", std::string(1234, 'x'));
    t.AddFile("C:\\BIN\\X.BAT");
    t.AddFile("C:\\Work\\letter.txt", "Dear");
    // Above 4294967295, so FILESIZE gives the right answer only if the size stays wider than 32
    // bits on its whole way.
    t.AddFile("C:\\Work\\big.iso").info.size = 5000000000ull;
    // The odd second is deliberate: a DOS time stamp keeps seconds in steps of two, so 7 comes
    // back as 6.
    t.AddFile("C:\\Work\\odd.txt").info.modified = LocalTime{2001, 2, 3, 4, 5, 7};
    // Opening this file is refused although it is no directory, so ISDIR must go on to look at the
    // attributes.
    t.AddFile("C:\\Work\\secret").readable = false;
    t.AddSpecial("C:\\Work\\.sys", HostNode::Kind::kDevice).info.ownerWrite = false;
    t.AddSpecial("C:\\Work\\fifo", HostNode::Kind::kFifo);
    t.AddSpecial("C:\\Work\\sock", HostNode::Kind::kSocket);
    t.AddLink("C:\\Work\\dangling", "C:\\nowhere");
    t.AddDirectory("C:\\Work\\Sub");
    t.AddDirectory("C:\\TEMP");
    // Directories are stored without drive and leading separator; the empty string stands for the
    // root.
    t.currentDirectories[3] = "Work";
    t.MapDrive('D');
    // Labels are indexed from 0 but current directories and disk space from 1, so index 3 is D:
    // here and C: elsewhere in this function. C: has no label at the start.
    t.labels()[3] = "MY_DISK123";
    t.diskSpace[3] = DiskSpace{1000, 2000};
    t.diskSpace[4] = DiskSpace{5000000000ull, 9000000000ull};
    // The entries differ on purpose: one without a final separator, one empty, one that ends in a
    // separator and must not get a second, and one on a drive that does not exist.
    platform.environment = {"PATH=C:\\DOS;;C:\\BIN\\;Q:\\NONE"};
  }

  // Must stay declared before the two references below, which are bound to its members in
  // declaration order.
  FakeSession fake;
  FakePlatform& platform = fake.platform;
  Session& s = fake.session;
};

// A single empty argument is dropped before the step runs, so it asks for the current drive. "CD"
// has no ":" in second place and names no drive, while "Q" does name one, which the platform then
// refuses.
TEST_F(FileFunctions, CurrentDirectories) {
  platform.drives.AddDirectory("D:\\Games");
  platform.drives.currentDirectories[4] = "Games";
  RunCallTable(s, {
      {"DIR", {}, "C:\\Work"},  // host case kept
      {"DIR", {""}, "C:\\Work"},
      {"DIR", {"c"}, "C:\\Work"},
      {"DIR", {"c:\\games"}, "C:\\Work"},
      {"DIR", {"d:"}, "D:\\Games"},
      {"DIR", {"Q"}, "?"},
      {"DIR", {"1"}, "?"},
      {"DIR", {"CD"}, "?"},
  });
  platform.drives.currentDirectories[3] = "";
  RunCallTable(s, {{"DIR", {}, "C:\\"}});
}

// Only a letter leads to questions to the platform. "1" skips them and leaves zero figures and an
// empty label; "q" asks, and the refused free space turns even LABEL into "?".
TEST_F(FileFunctions, DiskFiguresAndLabels) {
  RunCallTable(s, {
      {"DISKFREE", {}, "1000"},
      {"DFREE", {"c"}, "1000"},
      {"DISKFREE", {"C:\\ANY\\PATH"}, "1000"},
      {"DISKSIZE", {}, "2000"},
      {"DSIZE", {"d"}, "9000000000"},
      {"DISKFREE", {"d:"}, "5000000000"},
      {"DISKFREE", {"1"}, "0"},
      {"DISKSIZE", {"1"}, "0"},
      {"LABEL", {"1"}, ""},
      {"DISKFREE", {"q"}, "?"},
      {"DSIZE", {"Q"}, "?"},
      {"LABEL", {"q"}, "?"},
      {"LABEL", {}, ""},  // a disk without a label
      {"LABEL", {"d"}, "MY_DISK123"},
      {"VOLUME", {"D:\\X"}, "MY_DISK123"},
  });
  // Index 2 is C:, the current drive. It is set only now because the table above expects C: to
  // have no label.
  platform.drives.labels()[2] = "DATA";
  RunCallTable(s, {{"VOLUME", {}, "DATA"}});
}

// Answers are expanded, hence upper case even where the tree has "Work". The name as given is
// tried first, so letter.txt is found in the current directory without the search path.
TEST_F(FileFunctions, SearchPath) {
  RunCallTable(s, {
      {"DOSPATH", {"letter.txt"}, "C:\\WORK\\LETTER.TXT"},
      {"DOSPATH", {"format.com"}, "C:\\DOS\\FORMAT.COM"},
      {"DOSPATH", {"X.BAT"}, "C:\\BIN\\X.BAT"},
      {"DOSPATH", {"format"}, "?"},  // no extension is added
      {"DOSPATH", {"Sub"}, "?"},     // a directory is no candidate
      {"DOSPATH", {"*.COM"}, "?"},
      {"DOSPATH", {"nothing"}, "?"},
  });
  platform.environment = {"NOPATH=1"};
  RunCallTable(s, {{"DOSPATH", {"format.com"}, "?"}});
}

// The search admits every attribute, so directories, labels and dot entries can be the first
// match. The root of C: has no "." and no label here, so its first entry is a plain file; on D:
// the label comes first.
TEST_F(FileFunctions, FileEntries) {
  RunCallTable(s, {
      {"FILEATTR", {"letter.txt"}, "a---"},
      {"FATTR", {"Sub"}, "----"},
      {"FILEATTR", {".sys"}, "-rhs"},
      {"FILEATTR", {"*.*"}, "----"},  // "." comes first
      {"FILEATTR", {"C:\\*.*"}, "a---"},
      {"FILEATTR", {"D:\\*.*"}, "----"},  // the label
      {"FILEATTR", {"missing"}, "?"},
      {"FILEATTR", {"dangling"}, "?"},
      {"FILESIZE", {"letter.txt"}, "4"},
      {"FSIZE", {"C:\\DOS\\FORMAT.COM"}, "1234"},
      {"FILESIZE", {"big.iso"}, "5000000000"},
      {"FILESIZE", {"Sub"}, "0"},
      {"FILESIZE", {"*.TXT"}, "4"},
      {"FILESIZE", {"Q:\\X"}, "?"},
      {"FILEDATE", {"letter.txt"}, "06/21/1994"},
      {"FDATE", {"odd.txt"}, "02/03/2001"},
      {"FILETIME", {"letter.txt"}, "14:07:58"},
      {"FTIME", {"odd.txt"}, "04:05:06"},  // never an odd second
      {"FILEDATE", {"missing"}, "?"},
      {"FILETIME", {"C:\\NODIR\\X"}, "?"},
  });
}

// Each piece is cut on its own: "A.B.C.D" splits at its first "." into "A" and ".B.C.D", and four
// characters leave ".B.C". Likewise 70 letters of directory are cut to 67, yet the name is still
// "X", since it starts after the uncut directory.
TEST_F(FileFunctions, NamePieces) {
  RunCallTable(s, {
      {"FILENAME", {"C:\\DOS\\FORMAT.COM"}, "FORMAT"},
      {"FILEEXT", {"C:\\DOS\\FORMAT.COM"}, ".COM"},
      {"FILENAMEX", {"C:\\DOS\\FORMAT.COM"}, "FORMAT.COM"},
      {"FILEPATH", {"C:\\DOS\\FORMAT.COM"}, "C:\\DOS\\"},
      {"FILEDRIVE", {"C:\\DOS\\FORMAT.COM"}, "C:"},
      {"FILEDIR", {"C:\\DOS\\FORMAT.COM"}, "DOS"},
      {"FNAME", {"VERYLONGNAME.TXT"}, "VERYLONG"},
      {"FEXT", {"A.B.C.D"}, ".B.C"},
      {"FNAME", {"A.B.C.D"}, "A"},
      {"FNAMEX", {"LETTER.OLD.TXT"}, "LETTER.OLD"},
      {"FEXT", {"README"}, ""},
      {"FPATH", {"README"}, ""},
      {"FDRIVE", {"README"}, "?"},
      {"FDRIVE", {"\\DOS\\X.TXT"}, "?"},
      {"FDRIVE", {"c:x.txt"}, "C:"},
      {"FDIR", {"C:\\"}, ""},
      {"FDIR", {"C:\\X.TXT"}, ""},
      {"FDIR", {"C:DOS\\X.TXT"}, ""},
      {"FDIR", {"C:\\DOS\\UTIL\\X.COM"}, "UTIL"},
      {"FDIR", {"DOS\\X.COM"}, "DOS"},
      {"FDIR", {"C:\\DOS\\UTIL\\\\X.COM"}, "UTIL"},
      {"FILEPATH", {"/usr/lib/libc.so"}, "/usr/lib/"},
      {"FILENAME", {"AB:CD.E"}, "CD"},
      {"FILEPATH", {std::string(70, 'D') + "\\X.TXT"}, std::string(67, 'D')},
      {"FILENAME", {std::string(70, 'D') + "\\X.TXT"}, "X"},
      {"FILEPATH", {}, "C:\\"},  // of the current directory "C:\Work"
      {"FILEDIR", {}, ""},
      {"FILEDRIVE", {}, "C:"},
      {"FILENAME", {}, "?"},  // needs an argument
  });
  platform.drives.AddDirectory("C:\\Work\\Sub\\Deeper");
  // The current directory text has no final separator, so its last component is taken for a file
  // name: "C:\Work\Sub" gives the path "C:\Work\" and the innermost directory "Work".
  platform.drives.currentDirectories[3] = "Work\\Sub";
  RunCallTable(s, {{"FILEPATH", {}, "C:\\Work\\"}, {"FILEDIR", {}, "Work"}});
}

// Under UTF-8 the pieces count characters and are cut between them; code
// page 437 counts bytes.
TEST_F(FileFunctions, NamePiecesCountCharactersOfTheCodePage) {
  const std::string ae = "\xc3\xa4", oe = "\xc3\xb6", ue = "\xc3\xbc";
  // Nine characters before the ".", seven of them two bytes long. Eight bytes end in the middle of
  // the fourth accented letter; eight characters drop only the "x".
  const std::string longName = "a" + ae + oe + ue + ae + oe + ue + ae + "x.txt";
  std::string longDirectory;
  for (int i = 0; i < 70; ++i) longDirectory += ae;
  RunCallTable(s, {
      {"FILENAME", {longName}, "a" + ae + oe + ue + "\xc3"},
      {"FILEEXT", {"x." + ae + oe + ue + ae}, "." + ae + "\xc3"},
      {"FILEPATH", {longDirectory + "\\X"}, longDirectory.substr(0, 67)},
  });
  // The session's code page alone is enough here, because splitting a given name never asks the
  // platform.
  s.codePage = CodePage::kUtf8;
  // The 67 directory characters are 134 bytes. A stray lead byte counts as one character, so seven
  // whole letters follow it within the limit of eight.
  RunCallTable(s, {
      {"FILENAME", {longName}, "a" + ae + oe + ue + ae + oe + ue + ae},
      {"FNAMEX", {longName}, "a" + ae + oe + ue + ae + oe + ue + ae + ".txt"},
      {"FILEEXT", {"x." + ae + oe + ue + ae}, "." + ae + oe + ue},
      {"FEXT", {"x.\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac"},
       ".\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac"},
      {"FILEPATH", {longDirectory + "\\X"}, longDirectory.substr(0, 134)},
      {"FILENAME", {"\xc3" + ae + ae + ae + ae + ae + ae + ae + ae},  // a stray byte
       "\xc3" + ae + ae + ae + ae + ae + ae + ae},
  });
}

// The directory before a last "." or ".." must exist; its ".." entry has
// the attributes of the directory it leads to, its "." those of itself.
// A root has neither.
TEST_F(FileFunctions, DotEntriesOfADirectory) {
  platform.drives.AddDirectory("C:\\Work\\Sub\\Deeper");
  // Without write permission this directory shows "r", which tells its attributes apart from those
  // of In when In's ".." is asked for.
  platform.drives.AddDirectory("C:\\RO").info.ownerWrite = false;
  platform.drives.AddDirectory("C:\\RO\\In");
  RunCallTable(s, {
      {"FILEATTR", {"C:\\Work\\.."}, "----"},
      {"FILEATTR", {"\\work\\.."}, "----"},
      {"FILEATTR", {".."}, "----"},
      {"FILEATTR", {"Sub\\Deeper\\.."}, "----"},
      {"FILEATTR", {"C:\\RO\\In\\.."}, "-r--"},
      {"FILEATTR", {"C:\\RO\\."}, "-r--"},
      {"FILESIZE", {"Sub\\.."}, "0"},
      {"FILEDATE", {"\\work\\..\\work\\.."}, "06/21/1994"},
      {"FILEATTR", {"C:\\.."}, "?"},
      {"FILEATTR", {"C:\\."}, "?"},
      {"FILEATTR", {"..\\.."}, "?"},
      {"FILEATTR", {"nodir\\.."}, "?"},
      {"FILEATTR", {"letter.txt\\.."}, "?"},
      {"FILEATTR", {"Sub\\..\\"}, "?"},
      {"ISDIR", {"nodir\\.."}, "0"},
      {"ISDIR", {"Sub\\.."}, "1"},
  });
  // From the root, "work\.." still passes through an existing directory, while a bare ".." has no
  // entry to find.
  platform.drives.currentDirectories[3] = "";
  RunCallTable(s, {{"FILEATTR", {"work\\.."}, "----"}, {"FILEATTR", {".."}, "?"}});
}

// A bare "C:" leaves an empty name, so the path ends with the separator put after the current
// directory, and that one is kept. "Q:X" needs the current directory of a missing drive, "Q:\X"
// does not. Only a to z change case, so the byte E4 stays.
TEST_F(FileFunctions, FullPaths) {
  RunCallTable(s, {
      {"FEXPAND", {"letter.txt"}, "C:\\WORK\\LETTER.TXT"},
      {"FULLPATH", {".."}, "C:\\"},
      {"FEXPAND", {"..\\..\\..\\.."}, "C:\\"},
      {"FEXPAND", {"C:\\WORK\\"}, "C:\\WORK\\"},
      {"FEXPAND", {"c:\\dos\\.\\util\\..\\format.com"}, "C:\\DOS\\FORMAT.COM"},
      {"FEXPAND", {"d:x"}, "D:\\X"},
      {"FEXPAND", {"C:"}, "C:\\WORK\\"},
      {"FEXPAND", {"Q:\\X"}, "Q:\\X"},  // no current directory needed
      {"FEXPAND", {"Q:X"}, "?"},
      {"FEXPAND", {"/usr/bin"}, "C:\\USR\\BIN"},
      {"FEXPAND", {"m\xe4rz"}, "C:\\WORK\\M\xe4RZ"},
      {"FEXPAND", {"*.*"}, "C:\\WORK\\*.*"},
  });
}

// "C:" is tested as "C:.", the drive's current directory. A final separator is removed except from
// a root. The cut to 79 characters comes before the trimming, so 80 blanks hide the name behind
// them and leave an empty path.
TEST_F(FileFunctions, DirectoryTests) {
  RunCallTable(s, {
      {"ISDIR", {"Sub"}, "1"},
      {"ISDIR", {"SUB\\"}, "1"},
      {"ISDIR", {" \tSub  "}, "1"},
      {"ISDIR", {"C:"}, "1"},
      {"ISDIR", {"C:\\"}, "1"},
      {"ISDIR", {"\\"}, "1"},
      {"ISDIR", {".."}, "1"},
      {"ISDIR", {"letter.txt"}, "0"},
      {"ISDIR", {"secret"}, "0"},  // refused, but no directory
      {"ISDIR", {"sock"}, "0"},
      {"ISDIR", {"fifo"}, "0"},
      {"ISDIR", {"missing"}, "0"},
      {"ISDIR", {"Q:\\"}, "0"},
      {"ISDIR", {"   "}, "0"},
      {"ISDIR", {"*"}, "0"},
      {"ISDIR", {std::string(80, ' ') + "Sub"}, "0"},  // past the first 79
  });
}

TEST_F(FileFunctions, PathArgumentsCountCharactersOfTheCodePage) {
  const std::string ae = "\xc3\xa4";
  std::string directory = "C:\\";
  for (int i = 0; i < 40; ++i) directory += ae;  // 43 characters, 83 bytes
  platform.drives.AddDirectory(directory);
  platform.drives.AddFile("C:\\Work\\\xc3\xbc.txt", "12");
  platform.now = DateTime{1996, 3, 5, 2, 7, 4, 9, 55};
  // Counted in bytes, the first 79 hold "C:\" and 38 of the 40 letters, which names no existing
  // directory. For the same reason the two-byte letter in the file name needs two "?".
  RunCallTable(s, {
      {"ISDIR", {directory}, "0"},  // cut inside a character: no such directory
      {"UNIQUE", {directory}, "?"},
      {"FILESIZE", {"?.txt"}, "?"},
      {"FILESIZE", {"??.txt"}, "2"},
  });
  // Both must change together: the session's code page cuts the argument, the platform's decides
  // what one "?" matches.
  s.codePage = platform.codePage = CodePage::kUtf8;
  RunCallTable(s, {
      {"ISDIR", {directory}, "1"},
      {"ISDIR", {directory + "\\"}, "1"},
      {"FILESIZE", {"?.txt"}, "2"},
      {"FILESIZE", {"?.TXT"}, "2"},
      {"FILEATTR", {"?.tx?"}, "a---"},
  });
  std::string name = testing::Call(s, "UNIQUE", {directory});
  EXPECT_EQ(name.substr(0, directory.size() + 1), directory + "\\") << name;
  // The 13 are the added separator and the twelve characters of the name. The result has 96 bytes
  // but only 56 characters, and the limit of 79 counts characters.
  EXPECT_EQ(name.size(), directory.size() + 13) << name;
}

// UNIQUE draws its digits from the generator RANDOM uses, seeded from the
// clock, so a fixed clock gives a fixed sequence of names.
TEST_F(FileFunctions, TemporaryNames) {
  platform.now = DateTime{1996, 3, 5, 2, 7, 4, 9, 55};
  std::string first = testing::Call(s, "UNIQUE", {});
  ASSERT_EQ(first.size(), 12u) << first;
  EXPECT_EQ(first.substr(8), ".TMP");
  // Position 8 is the ".", so all eight characters before it are digits from 0 to 8.
  EXPECT_EQ(first.find_first_not_of("012345678"), 8u) << first;
  EXPECT_NE(s.randomSeed, 0u);
  // The same clock gives the same seed, and the first call created no file, so the same name is
  // drawn and is still free.
  EXPECT_EQ(testing::Call(s, "TMPNAME", {}), first);
  EXPECT_EQ(testing::Call(s, "UNIQUE", {"C:\\TEMP"}), "C:\\TEMP\\" + first);
  EXPECT_EQ(testing::Call(s, "UNIQUE", {"c:\\temp\\"}), "c:\\temp\\" + first);

  // A taken name is passed over for the next draw.
  platform.drives.AddFile("C:\\TEMP\\" + first);
  // The first draw repeats the taken name; the next attempt goes on with the generator without
  // seeding it again, so it can differ.
  std::string second = testing::Call(s, "UNIQUE", {"C:\\TEMP"});
  EXPECT_NE(second, "C:\\TEMP\\" + first);
  EXPECT_EQ(second.size(), 20u) << second;
  // The first 8 characters, "C:\TEMP\", are skipped to form the tree's own key. It must be absent,
  // because the name is only tested, never created.
  EXPECT_EQ(platform.drives.nodes.count("/C/TEMP/" + second.substr(8)), 0u);

  // Only names that were tested and fit in 79 characters are answers: with
  // the "\\" a directory may have 66 characters.
  const std::string fits = "C:\\" + std::string(63, 'D');
  // One more than fits: 67 characters, a separator and 12 for the name make 80, where the 66 above
  // make exactly 79.
  const std::string tooLong = "C:\\" + std::string(64, 'D');
  // These directories exist, so a "?" for the long ones comes from the length check and not from a
  // missing directory. Even the argument with 90 letters, cut to 79 characters, names the last of
  // them.
  platform.drives.AddDirectory(fits);
  platform.drives.AddDirectory(tooLong);
  platform.drives.AddDirectory("C:\\" + std::string(73, 'L'));
  platform.drives.AddDirectory("C:\\" + std::string(76, 'L'));
  EXPECT_EQ(testing::Call(s, "UNIQUE", {fits}).size(), 79u);
  RunCallTable(s, {
      {"UNIQUE", {tooLong}, "?"},
      {"UNIQUE", {tooLong + "\\"}, "?"},
      {"UNIQUE", {"C:\\" + std::string(73, 'L')}, "?"},
      {"UNIQUE", {"C:\\" + std::string(76, 'L')}, "?"},
      {"UNIQUE", {"C:\\" + std::string(90, 'L')}, "?"},
  });

  // An open test here fails with something other than "not found", which ends the search at once
  // instead of using up the ten attempts.
  platform.drives.AddDirectory("C:\\CLOSED").searchable = false;
  RunCallTable(s, {
      {"UNIQUE", {"C:\\NODIR"}, "?"},
      {"UNIQUE", {"Q:\\"}, "?"},
      {"UNIQUE", {"C:\\CLOSED"}, "?"},
      {"UNIQUE", {"letter.txt"}, "?"},
  });
}

// With the working directory gone, or under no drive, every question about
// the current directory answers "?"; absolute paths still work.
TEST_F(FileFunctions, NoCurrentDrive) {
  // Only the current drive is lost; C: keeps its own current directory, so DIR with "C" still
  // answers. DOSPATH fails on the bare name but goes on to the search path, whose entries name
  // their drives.
  platform.drives.currentDrive = 0;
  RunCallTable(s, {
      {"DIR", {}, "?"},
      {"DIR", {"C"}, "C:\\Work"},
      {"DISKFREE", {}, "?"},
      {"LABEL", {}, "?"},
      {"DISKFREE", {"C"}, "1000"},
      {"FILEPATH", {}, "?"},
      {"FILEDIR", {}, "?"},
      {"FILEDRIVE", {}, "?"},
      {"FEXPAND", {"x"}, "?"},
      {"FEXPAND", {"C:\\X"}, "C:\\X"},
      {"FILESIZE", {"letter.txt"}, "?"},
      {"FILESIZE", {"C:\\Work\\letter.txt"}, "4"},
      {"ISDIR", {"Sub"}, "0"},
      {"UNIQUE", {}, "?"},
      {"DOSPATH", {"X.BAT"}, "C:\\BIN\\X.BAT"},
  });
}

}  // namespace
}  // namespace vesk
