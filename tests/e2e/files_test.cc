// The file and directory functions through the built program, on a
// temporary drive D: with files of chosen bytes, modes and time stamps,
// special files and links.  The working directory is D:\Work unless a
// test says otherwise; time stamps are read in UTC.
#include <gtest/gtest.h>

#include <limits.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "e2e_util.h"

namespace vesk::e2e {
namespace {

namespace fs = std::filesystem;

// 1994-06-21 14:07:59 UTC, 1970-01-01 and 2200-01-01.
constexpr time_t kStamp = 772207679;
// This stamp and the next lie outside the DOS date range of 1980 to 2107, so the rows expect its
// ends: 01/01/1980 00:00:00 and 12/31/2107 23:59:58.
constexpr time_t kEpoch = 0;
constexpr time_t kFarFuture = 7258118400;

// The expression is statement text, placed after "X = "; the expected text is what the run prints
// after "X=", without the line end.
struct Row {
  std::string expression;
  std::string expected;
};

// Builds a host tree whose "d" directory serves as drive D:, with Work below it as the usual
// working directory. Tests add their own files, then pass statements to Check or run the program
// themselves with env_ and work_. Changes to env_ last for the rest of the test, and each test
// gets a fresh tree.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The temporary directory may itself be reached through a link. Resolving it makes root_ match
    // the physical path that the system reports for the working directory.
    char real[PATH_MAX];
    ASSERT_NE(::realpath(tmp_.path().c_str(), real), nullptr);
    root_ = std::string(real) + "/d";
    work_ = root_ + "/Work";
    tmp_.Write("d/Work/letter.txt", "Dear\r\n");
    Touch(work_ + "/letter.txt", kStamp);
    tmp_.Write("d/Work/ReadOnly.TXT", "r");
    ::chmod((work_ + "/ReadOnly.TXT").c_str(), 0444);
    tmp_.Write("d/Work/.profile", "p");
    // The size of 5 identifies this file as the answer to '*.txt': its "M" sorts before the "R" of
    // ReadOnly.TXT and before lower-case letters.
    tmp_.Write("d/Work/M\xc3\xa4rz.txt", "12345");
    // The file must exist, or the row expecting "?" for this name would prove nothing about
    // control bytes.
    tmp_.Write("d/Work/\x01name", "c");
    tmp_.Write("d/Work/old.txt", "");
    Touch(work_ + "/old.txt", kEpoch);
    tmp_.Write("d/Work/future.txt", "");
    Touch(work_ + "/future.txt", kFarFuture);
    // The contents go in before the mode is taken away, since afterwards only root could write
    // them. The same order holds for the closed directory below.
    tmp_.Write("d/Work/secret.txt", "abc");
    ::chmod((work_ + "/secret.txt").c_str(), 0);
    tmp_.Write("d/Work/closed/inside.txt", "abc");
    ::chmod((work_ + "/closed").c_str(), 0);
    // 255 bytes is the longest name that common Linux file systems take; the single byte inside
    // gives the size 1 that a later row expects.
    tmp_.Write("d/Work/" + std::string(255, 'x'), "L");
    tmp_.Write("d/Work/Sub/deep.txt", "deep");
    tmp_.Write("d/bin/tool", "#!/bin/sh\n");
    ASSERT_EQ(::mkfifo((work_ + "/fifo").c_str(), 0600), 0);
    fs::create_symlink(root_ + "/nowhere", work_ + "/dangling");
    // The two links point at each other, so following either one ends in an error rather than at a
    // file.
    fs::create_symlink(work_ + "/loop2", work_ + "/loop1");
    fs::create_symlink(work_ + "/loop1", work_ + "/loop2");
    MakeSocket(work_ + "/sock");
    // Besides bin, PATH holds an empty element, a missing directory and a relative one, so the
    // DOSPATH rows have to get past entries that are of no use.
    env_ = {{"VESK_DRIVE_D", root_},
            {"VESK_LABEL_D", "MY_DISK123"},
            {"TZ", "UTC"},
            {"PATH", root_ + "/bin::" + root_ + "/nothing:relative"}};
  }

  // Sets access and modification time alike. A failed ASSERT leaves only this function, not the
  // SetUp that called it.
  static void Touch(const std::string& path, time_t when) {
    struct timeval times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(::utimes(path.c_str(), times), 0) << path;
  }

  static void MakeSocket(const std::string& path) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // copy adds no terminator. The zeroed structure supplies it, which is why the last byte is
    // left free.
    path.copy(addr.sun_path, sizeof addr.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0) << path;
    ::close(fd);  // the socket file stays
  }

  // Runs "X = expression" for every row in one run and compares each
  // printed value with the row's.
  RunResult Check(const std::vector<Row>& rows, const std::string& workDir = "") {
    RunOptions o;
    o.args = {"-n", "-f"};
    // There is one statement per line and one printed line per statement, so line i of the output
    // belongs to row i.
    for (const Row& r : rows) o.input += "X = " + r.expression + "\n";
    o.env = env_;
    o.workDir = workDir.empty() ? work_ : workDir;
    RunResult result = RunVeskWith(o);
    // Even rows that expect "?" must end with code 0 and no message: "?" is an answer, not a
    // failed statement.
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.err, "");
    std::vector<std::string> lines = Lines(result.out);
    EXPECT_EQ(lines.size(), rows.size()) << result.out;
    for (size_t i = 0; i < rows.size() && i < lines.size(); ++i)
      EXPECT_EQ(lines[i], "X=" + rows[i].expected) << rows[i].expression;
    return result;
  }

  // Text after the last newline is dropped: "X=1\nX=2" yields one line, so an unfinished last line
  // shows up as a wrong count.
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
      lines.push_back(text.substr(start, nl - start));
    return lines;
  }

  // Every entry below the drive with its type, size and time stamp.
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> entries;
    // The iterator does not descend, so the directories are named one by one. Entries inside other
    // directories, such as closed, are not recorded.
    for (const char* top : {"", "/Work", "/Work/Sub", "/bin"}) {
      std::error_code ec;
      for (const auto& e : fs::directory_iterator(root_ + top, ec)) {
        struct stat st;
        // lstat records the links themselves, which keeps the dangling and looping ones in the
        // snapshot.
        if (::lstat(e.path().c_str(), &st) != 0) continue;
        entries[e.path()] = std::to_string(st.st_mode) + " " + std::to_string(st.st_size) +
                            " " + std::to_string(st.st_mtime);
      }
    }
    return entries;
  }

  TempDir tmp_;
  std::string root_, work_;
  std::map<std::string, std::string> env_;
  const bool root = ::geteuid() == 0;  // root passes every permission check
};

TEST_F(FilesTest, DrivesAndDirectories) {
  struct statvfs st;
  ASSERT_EQ(::statvfs(root_.c_str(), &st), 0);
  // f_blocks counts units of f_frsize. The total can be compared exactly, while free space may
  // change during the test and is only held against bounds.
  std::string total = std::to_string(static_cast<uint64_t>(st.f_blocks) * st.f_frsize);
  // Two kinds of bad drive are told apart. The character '1' is no drive letter and gives 0 for
  // sizes and an empty label, while 'q' is a letter without a drive and gives "?" for both. DIR
  // answers "?" to either.
  Check({
      {"DIR", "D:\\Work"},
      {"DIR('d')", "D:\\Work"},
      {"DIR('c')", "C:\\"},
      {"DIR('q')", "?"},
      {"DIR('1')", "?"},
      {"LABEL", "MY_DISK123"},
      {"VOLUME('d:\\x')", "MY_DISK123"},
      {"LABEL('c')", ""},
      {"LABEL('1')", ""},
      {"VOLUME('q')", "?"},
      {"DISKFREE('1')", "0"},
      {"DSIZE('1')", "0"},
      {"DFREE('q')", "?"},
      {"DISKSIZE('q')", "?"},
      {"DISKSIZE", total},
      {"DSIZE('d:\\any\\path')", total},
      {"DISKFREE(1) le DISKSIZE", "1"},  // "1" is no letter: 0
      {"DFREE le DSIZE", "1"},
      {"DISKFREE('d') gt 0", "1"},
  });
}

// The four attribute places are a for a regular file, r when the owner may not write, h for a
// leading dot and s for a special file; a directory shows none of the four by itself. The r
// follows the mode bits, so secret.txt gives "ar--" even when root runs the test.
TEST_F(FilesTest, FileEntries) {
  // DOS times count in steps of two seconds, so the stamp 14:07:59 reads as 14:07:58.
  Check({
      {"FILEATTR('letter.txt')", "a---"},
      {"FATTR('readonly.txt')", "ar--"},
      {"FILEATTR('.profile')", "a-h-"},
      {"FILEATTR('Sub')", "----"},
      {"FILEATTR('fifo')", "---s"},
      {"FILEATTR('sock')", "---s"},
      {"FILEATTR('C:\\dev\\null')", "---s"},
      {"FILEATTR('secret.txt')", "ar--"},
      {"FILEATTR('*.*')", "----"},
      {"FILEATTR('D:\\*.*')", "----"},  // the label comes first
      {"FILESIZE('LETTER.TXT')", "6"},
      {"FSIZE('sub\\DEEP.txt')", "4"},
      {"FILESIZE('Sub')", "0"},
      {"FILESIZE('*.txt')", "5"},  // "M\xc3\xa4rz.txt" is first in byte order
      {"FILESIZE('M\xc3\xa4rz.TXT')", "5"},
      {"FILESIZE('secret.txt')", "3"},
      {"FILESIZE('nothing')", "?"},
      {"FILEDATE('letter.txt')", "06/21/1994"},
      {"FILETIME('letter.txt')", "14:07:58"},
      {"FDATE('old.txt')", "01/01/1980"},
      {"FTIME('old.txt')", "00:00:00"},
      {"FDATE('future.txt')", "12/31/2107"},
      {"FTIME('future.txt')", "23:59:58"},
  });
}

// The name pieces are cut to DOS lengths: eight characters for the name, and a dot with three
// characters for the extension. The extension starts at the first dot, so 'A.B.C.D' has ".B.C.D",
// cut to ".B.C", and 'LETTER.OLD.TXT' becomes "LETTER.OLD".
TEST_F(FilesTest, NamesAndPaths) {
  // Without an argument these functions split the working directory D:\Work, whose last part
  // counts as the name: the path is "D:\" and the directory piece is empty. Surplus ".." steps
  // stop at the root. FEXPAND answers in upper case, so its result is of use only because lookups
  // ignore case.
  Check({
      {"FILEPATH('C:\\DOS\\FORMAT.COM')", "C:\\DOS\\"},
      {"FPATH", "D:\\"},
      {"FILENAME('C:\\DOS\\FORMAT.COM')", "FORMAT"},
      {"FNAME('VERYLONGNAME.TXT')", "VERYLONG"},
      {"FILEEXT('A.B.C.D')", ".B.C"},
      {"FEXT('README')", ""},
      {"FILENAMEX('C:\\DOS\\FORMAT.COM')", "FORMAT.COM"},
      {"FNAMEX('LETTER.OLD.TXT')", "LETTER.OLD"},
      {"FILEDIR('C:\\DOS\\UTIL\\X.COM')", "UTIL"},
      {"FDIR", ""},
      {"FILEDRIVE('c:x.txt')", "C:"},
      {"FDRIVE", "D:"},
      {"FILEDRIVE('README')", "?"},
      {"FILENAME(DIR)", "Work"},
      {"FEXPAND('sub\\..\\letter.txt')", "D:\\WORK\\LETTER.TXT"},
      {"FULLPATH('..\\..\\..\\..')", "D:\\"},
      {"FEXPAND('c:x')", "C:\\X"},
      {"FEXPAND('D:\\WORK\\')", "D:\\WORK\\"},
      {"FILESIZE(FEXPAND('letter.txt'))", "6"},  // upper case still resolves
      {"DOSPATH('tool')", "D:\\BIN\\TOOL"},
      {"DOSPATH('letter.txt')", "D:\\WORK\\LETTER.TXT"},
      {"DOSPATH('Sub')", "?"},
      {"DOSPATH('nothing')", "?"},
      {"ISDIR('Sub')", "1"},
      {"ISDIR('sub\\')", "1"},
      {"ISDIR('d:')", "1"},
      {"ISDIR('D:\\')", "1"},
      {"ISDIR('D:\\..\\..\\..\\..')", "1"},
      {"ISDIR('letter.txt')", "0"},
      {"ISDIR('secret.txt')", "0"},
      {"ISDIR('closed')", "1"},
      {"ISDIR('fifo')", "0"},
      {"ISDIR('sock')", "0"},
      {"ISDIR('dangling')", "0"},
      {"ISDIR('C:\\dev\\null')", "0"},
      {"ISDIR('C:\\dev\\tty')", "0"},
  });
}

TEST_F(FilesTest, TemporaryNamesAreFreeAndNothingIsCreated) {
  // Taken before the run and compared at the end, as the names are only proposed and no file may
  // appear.
  auto before = Snapshot();
  RunOptions o;
  o.args = {"-n", "-f"};
  // The cases in order: no directory, a relative one that stays as written, one that already ends
  // in a backslash and must not get a second, a missing one, a letter without a drive, and one
  // that only root can search.
  o.input = "X = UNIQUE\nX = TMPNAME('Sub')\nX = UNIQUE('D:\\WORK\\SUB\\')\n"
            "X = UNIQUE('nodir')\nX = UNIQUE('Q:')\nX = UNIQUE('closed')\n";
  o.env = env_;
  o.workDir = work_;
  RunResult r = RunVeskWith(o);
  ASSERT_EQ(r.code, 0) << r.err;
  std::vector<std::string> lines = Lines(r.out);
  // This has to be an ASSERT, since the checks below index six lines.
  ASSERT_EQ(lines.size(), 6u) << r.out;
  // The name is eight digits from 0 to 8 followed by .TMP; a 9 would not match.
  EXPECT_TRUE(std::regex_match(lines[0], std::regex("X=[0-8]{8}\\.TMP"))) << lines[0];
  EXPECT_TRUE(std::regex_match(lines[1], std::regex("X=Sub\\\\[0-8]{8}\\.TMP"))) << lines[1];
  EXPECT_TRUE(std::regex_match(lines[2], std::regex("X=D:\\\\WORK\\\\SUB\\\\[0-8]{8}\\.TMP")))
      << lines[2];
  EXPECT_EQ(lines[3], "X=?");
  EXPECT_EQ(lines[4], "X=?");
  if (root) {
    EXPECT_TRUE(std::regex_match(lines[5], std::regex("X=closed\\\\[0-8]{8}\\.TMP")))
        << lines[5];
  } else {
    EXPECT_EQ(lines[5], "X=?");  // a directory that cannot be searched
  }
  EXPECT_EQ(Snapshot(), before);
}

// Only the size depends on who runs the test. ISDIR gives 0 either way, because root finds a plain
// file there and others are refused, and the attributes come from the mode of closed itself.
TEST_F(FilesTest, PermissionsFollowTheHost) {
  // Root may search any directory; anyone else is refused.
  Check({
      {"FILESIZE('closed\\inside.txt')", root ? "3" : "?"},
      {"ISDIR('closed\\inside.txt')", "0"},
      {"FILEATTR('closed')", "-r--"},  // mode 000: the owner may not write
  });
}

// Every name of the family against input that names nothing usable: the
// answers are texts, the run ends normally, nothing hangs (a FIFO opened
// for reading would wait for a writer) and nothing on the drive changes.
TEST_F(FilesTest, BadInputNeverHangsOrChangesTheDrive) {
  const std::vector<std::string> names = {
      "DIR",      "DISKFREE",  "DFREE",    "DISKSIZE", "DSIZE",    "LABEL",    "VOLUME",
      "DOSPATH",  "FILEATTR",  "FATTR",    "FILESIZE", "FSIZE",    "FILEDATE", "FDATE",
      "FILETIME", "FTIME",     "FILEPATH", "FPATH",    "FILENAME", "FNAME",    "FILEEXT",
      "FEXT",     "FILENAMEX", "FNAMEX",   "FILEDIR",  "FDIR",     "FILEDRIVE", "FDRIVE",
      "FEXPAND",  "FULLPATH",  "ISDIR",    "UNIQUE",   "TMPNAME"};
  // Each entry is an expression, so plain names carry their own quotes. The long ones are built by
  // SUBSTALL because a statement holds just 255 bytes: sixteen x's, each replaced by sixteen y's,
  // would make 256.
  const std::vector<std::string> arguments = {
      "'fifo'",        "'sock'",          "'C:\\dev\\null'", "'C:\\dev\\tty'",
      "'dangling'",    "'loop1'",         "'*'",             "'?'",
      "'*.*'",         "'D:\\..\\..\\..\\..'", "'Q:\\X'",    "'closed'",
      "'closed\\x'",   "'secret.txt'",    "CONCAT(CHR(1), 'name')", "CHR(200)",
      "SUBSTALL('x', 'yyyyyyyyyyyyyyyy', 'xxxxxxxxxxxxxxxx')",
      "SUBSTALL('x', 'a\\', 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
      "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx')",
  };
  // 33 names times 18 arguments make 594 statements in a single run. A hang would end in the poll
  // timeout of RunVeskWith, and the killed run would give code -1.
  auto before = Snapshot();
  RunOptions o;
  o.args = {"-n", "-f"};
  for (const std::string& name : names)
    for (const std::string& argument : arguments)
      o.input += "X = " + name + "(" + argument + ")\n";
  o.env = env_;
  o.workDir = work_;
  RunResult r = RunVeskWith(o);
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // Every statement must print a line; one that was skipped or broken off would lower the count.
  EXPECT_EQ(Lines(r.out).size(), names.size() * arguments.size());
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(FilesTest, AnswersToBadInput) {
  // The 256 x's are cut to 255 and so match the long file made in SetUp. "Q:\X" is already
  // complete and expands without a look at the drive, whereas "Q:X" needs a current directory on
  // Q: and gives "?". ISDIR answers 0 where the other functions answer "?".
  Check({
      {"FILESIZE(SUBSTALL('x', 'xxxxxxxxxxxxxxxx', 'xxxxxxxxxxxxxxxx'))", "1"},  // 255
      {"FILESIZE(SUBSTALL('x', 'yyyyyyyyyyyyyyyy', 'xxxxxxxxxxxxxxxx'))", "?"},
      {"FILENAME(SUBSTALL('x', 'xxxxxxxxxxxxxxxx', 'xxxxxxxxxxxxxxxx'))", "xxxxxxxx"},
      {"FILESIZE(CONCAT(CHR(1), 'name'))", "?"},  // control bytes name nothing
      {"FILESIZE(CHR(200))", "?"},
      {"FILESIZE('*')", "0"},  // "." first
      {"FILEATTR('?')", "----"},
      {"FILESIZE('D:\\..\\..\\*.*')", "0"},  // the label of the root
      {"FILESIZE('dangling')", "?"},
      {"FILESIZE('loop1')", "?"},
      {"FILESIZE('Q:\\X')", "?"},
      {"ISDIR('Q:\\')", "0"},
      {"FEXPAND('Q:X')", "?"},
      {"FEXPAND('Q:\\X')", "Q:\\X"},
      {"FILESIZE('C:\\dev\\null')", "0"},
      {"FILEATTR('C:\\dev\\tty')", "---s"},
      {"UNIQUE('fifo')", "?"},
      {"DOSPATH('*')", "?"},
  });
}

TEST_F(FilesTest, WorkingDirectoryGoneOrUnderNoDrive) {
  // Removed while the program runs: the shell leaves it, then starts vesk.
  fs::create_directory(root_ + "/Gone");
  RunOptions o;
  o.program = "/bin/sh";
  // The first word after the script becomes $0, here the path of the program. exec keeps the
  // process, so vesk starts in the removed directory and still reads the piped statements.
  o.args = {"-c", "/bin/rmdir \"$PWD\" && exec \"$0\" -n -f", VeskBinary()};
  o.input = "X = DIR\nX = DIR('d')\nX = DISKFREE\nX = FILESIZE('letter.txt')\n"
            "X = FILESIZE('D:\\Work\\letter.txt')\nX = FEXPAND('x')\nX = UNIQUE\n"
            "X = FILEPATH()\nX = ISDIR('.')\n";
  o.env = env_;
  o.workDir = root_ + "/Gone";
  RunResult r = RunVeskWith(o);
  EXPECT_EQ(r.code, 0) << r.err;
  // Whatever needs the working directory gives "?", or 0 for ISDIR. DIR('d') falls back to the
  // root of the drive, and the full path still finds its 6 bytes.
  EXPECT_EQ(r.out, "X=?\nX=D:\\\nX=?\nX=?\nX=6\nX=?\nX=?\nX=?\nX=0\n");

  // Under no drive: C: is elsewhere, so "/" is not mapped.
  tmp_.Write("c/x", "");
  // The directory lies beside "c" and "d", so neither drive contains it.
  tmp_.Write("outside/x", "");
  env_["VESK_DRIVE_C"] = tmp_.path() + "/c";
  Check({
             {"DIR", "?"},
             {"DIR('c')", "C:\\"},
             {"FILEPATH()", "?"},
             {"FEXPAND('x')", "?"},
             {"FILESIZE('x')", "?"},
             {"FILESIZE('D:\\Work\\letter.txt')", "6"},
             {"ISDIR('C:\\')", "1"},
         },
         tmp_.path() + "/outside");

  // Entered through a symbolic link: the directory counts where it is.
  fs::create_directory_symlink(work_ + "/Sub", tmp_.path() + "/link");
  // The system reports the link's target as the working directory, hence D:\Work\Sub and not a
  // place outside the drives.
  Check({{"DIR", "D:\\Work\\Sub"}, {"FILESIZE('deep.txt')", "4"}}, tmp_.path() + "/link");
}

// Under UTF-8 the name pieces, the path arguments and the wildcard "?"
// count characters; code page 437 counts bytes as DOS does.
TEST_F(FilesTest, NamesCountCharactersUnderUtf8) {
  const std::string ae = "\xc3\xa4", oe = "\xc3\xb6", ue = "\xc3\xbc";
  tmp_.Write("d/Umlaut/" + ue + ".txt", "12");
  // The leading d is dropped by substr(1) wherever deep is used, which leaves 40 characters or 80
  // bytes. With "D:\" the path has 43 characters but 83 bytes, so it fits within the DOS limit of
  // 79 only when characters are counted.
  std::string deep = "d";
  for (int i = 0; i < 40; ++i) deep += ae;  // 41 characters, 81 bytes
  fs::create_directories(root_ + "/" + deep.substr(1));
  const std::string longName = "'a" + ae + oe + ue + ae + oe + ue + ae + "x.txt'";
  const std::string deepPath = "'D:\\" + deep.substr(1) + "'";
  env_["LC_ALL"] = "C.UTF-8";
  // The name keeps eight characters, the a and seven umlauts, and loses the x. The temporary name
  // has 3 + 40 + 1 + 12 = 56 characters: drive, directory, backslash and file name.
  Check({
      {"FILENAME(" + longName + ")", "a" + ae + oe + ue + ae + oe + ue + ae},
      {"FILEEXT('x." + ae + oe + ue + ae + "')", "." + ae + oe + ue},
      {"FILESIZE('?.txt')", "2"},
      {"FILEATTR('?.TX?')", "a---"},
      {"ISDIR(" + deepPath + ")", "1"},
      {"LEN(UNIQUE(" + deepPath + "))", "56"},
  }, root_ + "/Umlaut");
  // LC_ALL still asks for UTF-8, so these rows also show that the code page setting wins. Eight
  // bytes now hold the a, three umlauts and the first half of a fourth, which is why the expected
  // name ends in a lone \xc3.
  env_["VESK_CODEPAGE"] = "437";
  Check({
      {"FILENAME(" + longName + ")", "a" + ae + oe + ue + "\xc3"},
      {"FILEEXT('x." + ae + oe + ue + ae + "')", "." + ae + "\xc3"},
      {"FILESIZE('?.txt')", "?"},
      {"FILESIZE('??.txt')", "2"},
      {"ISDIR(" + deepPath + ")", "0"},
      {"UNIQUE(" + deepPath + ")", "?"},
  }, root_ + "/Umlaut");
}

TEST_F(FilesTest, TemporaryNamesFitAndDotEntriesHaveAttributes) {
  // A full temporary path may have 79 characters. "D:\", 63 letters, a backslash and the 12 of the
  // file name make exactly 79; with 64 letters it would be 80, and the answer is "?".
  const std::string fits(63, 'F'), tooLong(64, 'L');
  fs::create_directories(root_ + "/" + fits);
  fs::create_directories(root_ + "/" + tooLong);
  ::chmod((work_ + "/Sub").c_str(), 0555);
  // Sub has lost its write permission by now, so "sub\." shows r, while "sub\.." is Work and does
  // not. The root of a drive has no dot entries, so "D:\.." gives "?", and a missing directory is
  // not cancelled out by the ".." after it.
  RunResult r = Check({
      {"LEN(UNIQUE('D:\\" + fits + "'))", "79"},
      {"UNIQUE('D:\\" + tooLong + "')", "?"},
      {"UNIQUE('D:\\" + tooLong + "\\')", "?"},
      {"UNIQUE('D:\\" + std::string(76, 'L') + "')", "?"},
      {"FILEATTR('..')", "----"},
      {"FILEATTR('sub\\.')", "-r--"},
      {"FILEATTR('sub\\..')", "----"},
      {"FILEATTR('D:\\..')", "?"},
      {"FILEATTR('nodir\\..')", "?"},
      {"ISDIR('nodir\\..')", "0"},
  });
  ::chmod((work_ + "/Sub").c_str(), 0755);
  // Run from the root of the drive, a plain ".." finds no entry, but Work has one.
  Check({{"FILEATTR('work\\..')", "----"}, {"FILEATTR('..')", "?"}}, root_);
}

// Thousands of entries: every answer as in a small directory (the first
// match in name order, case-insensitively when the name is not there as
// given), however often the run asks.
TEST_F(FilesTest, LargeDirectoriesAnswerAsSmallOnes) {
  const std::string big = root_ + "/Big";
  fs::create_directories(big);
  for (int i = 0; i < 5000; ++i) {
    char name[32];
    // Numbers run downwards from 4999, so the order of creation is the reverse of the name order
    // that the answers must follow.
    std::snprintf(name, sizeof name, "/f%05d.dat", 4999 - i);
    std::ofstream(big + name) << "x";
  }
  // Three names that differ only in case. In byte order MIXED.case comes first, then Mixed.Case
  // and mIXED.cASE. A request for 'mixed.case' fits none exactly, passes over the dangling link
  // and gets the 3 bytes of Mixed.Case, while 'mIXED.cASE' is there as given and gives 5.
  tmp_.Write("d/Big/Mixed.Case", "123");
  tmp_.Write("d/Big/mIXED.cASE", "12345");
  fs::create_symlink(root_ + "/nowhere", big + "/MIXED.case");  // first, but dangling
  tmp_.Write("d/Big/" + std::string(20, 'q') + ".TXT", "1234567");
  tmp_.Write("d/Big/a.log", "1");
  // Upper case sorts before lower case, so '*.log' finds this file and its 2 bytes, not a.log.
  tmp_.Write("d/Big/B.log", "22");
  std::vector<Row> rows;
  // The same 14 questions are asked three times within one run, so later answers have to agree
  // with the first.
  for (int round = 0; round < 3; ++round) {
    std::vector<Row> some = {
        {"FILESIZE('f02500.dat')", "1"},
        {"FILESIZE('F02500.DAT')", "1"},
        {"FILESIZE('mixed.case')", "3"},
        {"FILESIZE('MIXED.CASE')", "3"},
        {"FILESIZE('mIXED.cASE')", "5"},
        {"FILESIZE('" + std::string(20, 'Q') + ".txt')", "7"},
        {"FILESIZE('nothere')", "?"},
        {"ISDIR('NOTHERE')", "0"},
        {"FILESIZE('*.log')", "2"},
        {"FILESIZE('?.LOG')", "2"},
        {"FILESIZE('f*.dat')", "1"},
        {"FILEATTR('*.zzz')", "?"},
        {"LEN(UNIQUE('.'))", "14"},
        {"ISDIR('..\\BIG')", "1"},
    };
    rows.insert(rows.end(), some.begin(), some.end());
  }
  Check(rows, big);
}

TEST_F(FilesTest, TextFilesOpenByDosPath) {
  // The statement inside the file looks up letter.txt on drive D:, and its size of 6 is "Dear"
  // with a carriage return and a line feed.
  tmp_.Write("d/Work/set.vsk", "X = FILESIZE('letter.txt')\n");
  RunOptions o;
  o.args = {"-n", "-fset.vsk"};  // the statement file keeps its host name
  o.env = env_;
  o.workDir = work_;
  RunResult r = RunVeskWith(o);
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "X=6\n");
}

}  // namespace
}  // namespace vesk::e2e
