// The Windows platform against the real Win32 API (under wine in CI): texts
// across the UTF-16 boundary, the command line, the settings, and the file
// services on real files in a temporary directory.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dos_stamp.h"
#include "platform/windows/windows_platform.h"
#include "platform/windows/windows_text.h"

namespace vesk {
namespace {

// A row holds one text in UTF-16, code page 437 and UTF-8. Widen must reach the UTF-16 form from
// both byte forms, and Narrow must lead back to each of them without loss.
TEST(WindowsTextTest, ConvertsBothWaysInBothCodePages) {
  struct Case {
    std::wstring wide;
    std::string cp437;
    std::string utf8;
  } cases[] = {
      {L"abc", "abc", "abc"},
      {L"\u00e4\u00e9\u00fc", "\x84\x82\x81", "\xc3\xa4\xc3\xa9\xc3\xbc"},     // äéü
      {L"\u00c4\u00d6\u00dc\u00df", "\x8e\x99\x9a\xe1",                       // ÄÖÜß
       "\xc3\x84\xc3\x96\xc3\x9c\xc3\x9f"},
      {L"\u2554\u2550\u2557\u2551\u2591", "\xc9\xcd\xbb\xba\xb0",             // ╔═╗║░
       "\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97\xe2\x95\x91\xe2\x96\x91"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Widen(c.cp437, CodePage::k437), c.wide) << c.cp437;
    EXPECT_EQ(Widen(c.utf8, CodePage::kUtf8), c.wide) << c.utf8;
    // Starts false, so the first check proves that Narrow sets the flag itself: NarrowTo turns it
    // true on entry, before it converts.
    bool lossless = false;
    EXPECT_EQ(Narrow(c.wide, CodePage::k437, &lossless), c.cp437);
    EXPECT_TRUE(lossless);
    EXPECT_EQ(Narrow(c.wide, CodePage::kUtf8, &lossless), c.utf8);
    EXPECT_TRUE(lossless);
  }
}

TEST(WindowsTextTest, EveryCodePage437ByteSurvivesTheRoundTrip) {
  // Byte 0 is not covered. Control bytes below 32 are, and must come back as themselves and not as
  // "?".
  for (int b = 1; b < 256; ++b) {
    std::string byte(1, static_cast<char>(b));
    EXPECT_EQ(Narrow(Widen(byte, CodePage::k437), CodePage::k437), byte) << b;
  }
}

TEST(WindowsTextTest, MissingCharactersAndStrayBytes) {
  bool lossless = true;
  EXPECT_EQ(Narrow(L"a\u20acb", CodePage::k437, &lossless), "a?b");  // no euro in 437
  EXPECT_FALSE(lossless);
  EXPECT_EQ(Narrow(L"\u0100", CodePage::k437, &lossless), "?");  // no best fit "A"
  EXPECT_FALSE(lossless);
  // 0xFF occurs nowhere in valid UTF-8, and without an error flag Windows replaces it instead of
  // failing. The literals are split because \x takes every hex digit that follows: "\xffb" would
  // be one escape.
  EXPECT_EQ(Widen("a\xff" "b", CodePage::kUtf8), L"a\ufffd" L"b");
  // On Windows this character is two wchar_t, a surrogate pair. The pair must join into one
  // sequence of four bytes, not two of three.
  EXPECT_EQ(Narrow(L"\U0001F600", CodePage::kUtf8), "\xf0\x9f\x98\x80");
}

// The tail loses the blanks at both ends but keeps inner blanks, quotes and backslashes as typed.
// A quoted program name ends at its closing quote even when no blank follows, so the row with "-n"
// right after the quote still gives "-n X=1". Without a closing quote the name takes the whole
// line and the tail is empty.
TEST(WindowsCommandLineTest, TailFollowsTheProgramName) {
  struct Case {
    std::wstring line;
    std::wstring tail;
  } cases[] = {
      {L"vesk.exe -n X=1", L"-n X=1"},
      {L"vesk", L""},
      {L"vesk   ", L""},
      {L"\"C:\\Program Files\\vesk.exe\" -n S='a  b'  c", L"-n S='a  b'  c"},
      // What cmd leaves of "vesk X = 'a  b' | more" or "... & echo".
      {L"vesk X = 'a  b' \t ", L"X = 'a  b'"},
      {L"vesk.exe  X = 1 ", L"X = 1"},
      {L"\"C:\\a b\\vesk.exe\"-n X=1", L"-n X=1"},
      {L"vesk\t-n a\\\"b \"c  d\"", L"-n a\\\"b \"c  d\""},
      {L"\"unterminated name", L""},
      {L"C:\\TOOLS\\VESK.EXE  X = 'a\"b'", L"X = 'a\"b'"},
  };
  // The number shown on failure is the length of the row's line, 15 for the first row, not its
  // index.
  for (const Case& c : cases) EXPECT_EQ(CommandLineTail(c.line), c.tail) << c.line.size();
}

// With nothing set, the result is drive 3 (C, counting from A = 1), version 6.22 and code page
// 437, or UTF-8 when the console is at 65001. Variable names match in any case and as a whole:
// VESK_DOSVERSION does not count as VESK_DOSVER. A value that cannot be used leaves the default
// and adds a note; the row with three such values gives three notes, and its code page comes from
// the console again.
TEST(WindowsSettingsTest, ReadsTheDosMachine) {
  struct Case {
    std::vector<std::wstring> environment;
    unsigned console;
    int bootDrive;
    int major, minor;
    CodePage codePage;
    size_t notes;
  } cases[] = {
      {{}, 437, 3, 6, 22, CodePage::k437, 0},
      {{}, 0, 3, 6, 22, CodePage::k437, 0},
      {{}, 65001, 3, 6, 22, CodePage::kUtf8, 0},
      {{L"VESK_DOSVER=5.0", L"vesk_bootdrive=d:"}, 850, 4, 5, 0, CodePage::k437, 0},
      {{L"VESK_CODEPAGE=utf8"}, 437, 3, 6, 22, CodePage::kUtf8, 0},
      {{L"VESK_CODEPAGE=437"}, 65001, 3, 6, 22, CodePage::k437, 0},
      {{L"VESK_CODEPAGE=850", L"VESK_DOSVER=6", L"VESK_BOOTDRIVE=\u00c4"}, 65001, 3, 6, 22,
       CodePage::kUtf8, 3},
      {{L"=C:=C:\\WORK", L"VESK_DOSVERSION=3.30"}, 437, 3, 6, 22, CodePage::k437, 0},
  };
  for (const Case& c : cases) {
    WindowsSettings s = WindowsSettings::Read(c.environment, c.console);
    EXPECT_EQ(s.bootDrive, c.bootDrive);
    EXPECT_EQ(s.version.major, c.major);
    EXPECT_EQ(s.version.minor, c.minor);
    EXPECT_EQ(s.codePage, c.codePage);
    EXPECT_EQ(s.notes.size(), c.notes);
  }
}

// Case, drive, directory and extension do not matter; the last part of the path decides. COM and
// LPT need a single digit, and 0 is not one of them.
TEST(WindowsDeviceNameTest, KnowsTheDosDevices) {
  for (const char* name : {"NUL", "nul", "CON", "PRN.TXT", "C:\\WORK\\AUX", "COM1", "lpt9.x",
                           "CLOCK$", "D:NUL"})
    EXPECT_TRUE(IsDeviceName(name)) << name;
  // "NUL\X" is an ordinary path, because its last part is X.
  for (const char* name : {"NULL", "COM0", "COM10", "LPT", "CONFIG.SYS", "NUL\\X", "XNUL", ""})
    EXPECT_FALSE(IsDeviceName(name)) << name;
}

// A key with a character gives that character's bytes in the code page; one without gives 0 and
// then its scan code, so Up (0x48) gives 0, 72. F11 and F12 depart from this: scan codes 87 and 88
// become 133 and 134. The flags after the character are Shift, Ctrl and Alt. Alt alone turns X
// into 0, 45, but Ctrl with Alt keeps the character, as AltGr needs.
TEST(WindowsConsoleKeyTest, KeyPressesGiveDosCodes) {
  struct Case {
    ConsoleKeyPress key;
    CodePage cp;
    // Empty when the press gives no input: a lone Shift, or a character the code page lacks, which
    // is dropped and does not become "?".
    std::vector<int> codes;
  } cases[] = {
      {{'A', 0x1E, U'a'}, CodePage::k437, {97}},
      {{VK_RETURN, 0x1C, U'\r'}, CodePage::k437, {13}},
      {{VK_BACK, 0x0E, 8}, CodePage::k437, {8}},
      {{VK_ESCAPE, 0x01, 27}, CodePage::k437, {27}},
      {{'C', 0x2E, 3, false, true}, CodePage::k437, {3}},        // Ctrl-C is a key
      {{VK_UP, 0x48, 0}, CodePage::k437, {0, 72}},
      {{VK_LEFT, 0x4B, 0}, CodePage::kUtf8, {0, 75}},
      {{VK_DELETE, 0x53, 0}, CodePage::k437, {0, 83}},
      {{VK_F1, 0x3B, 0}, CodePage::k437, {0, 59}},
      {{VK_F11, 0x57, 0}, CodePage::k437, {0, 133}},
      {{VK_F12, 0x58, 0}, CodePage::k437, {0, 134}},
      {{VK_TAB, 0x0F, 9, true}, CodePage::k437, {0, 15}},        // Shift-Tab
      {{VK_TAB, 0x0F, 9}, CodePage::k437, {9}},
      {{'X', 0x2D, U'x', false, false, true}, CodePage::k437, {0, 45}},  // Alt-X
      {{'Q', 0x10, U'@', false, true, true}, CodePage::k437, {64}},      // AltGr
      {{VK_SHIFT, 0x2A, 0, true}, CodePage::k437, {}},
      {{0xDE, 0x28, U'\u00e4'}, CodePage::k437, {0x84}},
      {{0xDE, 0x28, U'\u00e4'}, CodePage::kUtf8, {0xC3, 0xA4}},
      {{0, 0, U'\u20ac'}, CodePage::k437, {}},                   // no euro in 437
      {{0, 0, U'\U0001F600'}, CodePage::kUtf8, {0xF0, 0x9F, 0x98, 0x80}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ConsoleKeyCodes(c.key, c.cp), c.codes) << c.key.virtualKey;
}

// A temporary directory that is the current directory for the test, with
// files of known attributes, sizes and stamps.
class WindowsFilesTest : public ::testing::Test {
 protected:
  // Saves the old current directory before changing it, since TearDown goes back there. A failed
  // ASSERT here keeps the test body from running, but TearDown still runs.
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    ASSERT_GT(::GetTempPathW(MAX_PATH, temp), 0u);
    wchar_t previous[MAX_PATH];
    ::GetCurrentDirectoryW(MAX_PATH, previous);
    previous_ = previous;
    // The process id keeps parallel runs apart. Tests in one process share the name, so a
    // directory left behind by one makes CreateDirectoryW fail in the next. GetTempPathW ends its
    // path with a backslash, so none is added.
    dir_ = std::wstring(temp) + L"vesk-files-" + std::to_wstring(::GetCurrentProcessId());
    ASSERT_TRUE(::CreateDirectoryW(dir_.c_str(), nullptr));
    // Must come before the first Make, which takes names relative to the current directory.
    ASSERT_TRUE(::SetCurrentDirectoryW(dir_.c_str()));
    // The tests count on these lengths: 7 bytes here and 12 in B.TXT, line ends included.
    Make(L"A.TXT", "hello\r\n");
    Make(L"B.TXT", "two\r\nlines\r\n");
    Make(L"HIDDEN.DAT", "h", FILE_ATTRIBUTE_HIDDEN);
    Make(L"RO.TXT", "r", FILE_ATTRIBUTE_READONLY);
    Make(L"L\u00e4nge.txt", "umlaut");
    Make(L"NOEXT", "");
    ASSERT_TRUE(::CreateDirectoryW(L"SUB", nullptr));
    Make(L"SUB\\INNER.TXT", "inner");
  }
  // The order matters. Windows does not remove a directory that is a process's current one, so the
  // test leaves it first. DeleteFileW refuses read-only files, so attributes are reset before it,
  // and RemoveDirectoryW needs an empty directory, so SUB goes before its parent.
  void TearDown() override {
    ::SetCurrentDirectoryW(previous_.c_str());
    // A file added in SetUp must be listed here too, or its directory stays.
    for (const wchar_t* name : {L"A.TXT", L"B.TXT", L"HIDDEN.DAT", L"RO.TXT",
                                L"L\u00e4nge.txt", L"NOEXT", L"SUB\\INNER.TXT"}) {
      // Full paths, because the current directory is no longer the temporary one.
      std::wstring path = dir_ + L"\\" + name;
      ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      ::DeleteFileW(path.c_str());
    }
    ::RemoveDirectoryW((dir_ + L"\\SUB").c_str());
    ::RemoveDirectoryW(dir_.c_str());
  }

  // A file written at 2021-03-04 05:06:08 local time.
  void Make(const wchar_t* name, std::string_view bytes, DWORD attributes = 0) {
    HANDLE h = ::CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    // ASSERT_NE ends in a plain return, so Make has to return void.
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written;
    ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    // The third field is the weekday, which the conversion ignores. The seconds are even because
    // DOS stamps count in steps of two; an odd value would not survive. The time is set after the
    // write, which would otherwise move the stamp on.
    SYSTEMTIME local = {2021, 3, 0, 4, 5, 6, 8, 0};
    FILETIME localTime, utc;
    ::SystemTimeToFileTime(&local, &localTime);
    ::LocalFileTimeToFileTime(&localTime, &utc);
    ::SetFileTime(h, nullptr, nullptr, &utc);
    ::CloseHandle(h);
    // SetFileAttributesW replaces the whole set, so the archive bit that a new file carries has to
    // be given again. It runs after the stamp is set and the handle closed.
    if (attributes != 0) ::SetFileAttributesW(name, attributes | FILE_ATTRIBUTE_ARCHIVE);
  }

  // A drive letter that does not exist.
  static std::string MissingDrive() {
    // Bit 0 stands for A, bit 25 for Z. The search runs down from Z, so when Z is taken and Y is
    // free the result is "Y:".
    DWORD drives = ::GetLogicalDrives();
    for (int d = 25; d >= 0; --d)
      if (!((drives >> d) & 1)) return std::string(1, static_cast<char>('A' + d)) + ":";
    // All 26 letters are in use.
    return "";
  }

  std::wstring dir_;
  std::wstring previous_;
};

// A device name succeeds with no attribute bits, but only in a directory that exists: "NODIR\NUL"
// is a missing path. Wildcards are not expanded, so "*.TXT" is a file not found.
TEST_F(WindowsFilesTest, AttributesAreTheRealBits) {
  WindowsPlatform p;
  struct Case {
    const char* path;
    int code;
    uint8_t attributes;
  } cases[] = {
      {"A.TXT", kDosOk, kAttrArchive},
      {"a.txt", kDosOk, kAttrArchive},
      {"RO.TXT", kDosOk, kAttrReadOnly | kAttrArchive},
      {"HIDDEN.DAT", kDosOk, kAttrHidden | kAttrArchive},
      {"SUB", kDosOk, kAttrDirectory},
      {"SUB\\", kDosOk, kAttrDirectory},
      {"sub/inner.txt", kDosOk, kAttrArchive},
      {"NUL", kDosOk, 0},
      {"SUB\\CON.TXT", kDosOk, 0},
      {"MISSING.TXT", kDosFileNotFound, 0},
      {"NODIR\\A.TXT", kDosPathNotFound, 0},
      {"NODIR\\NUL", kDosPathNotFound, 0},
      {"*.TXT", kDosFileNotFound, 0},
  };
  for (const Case& c : cases) {
    // Starts with all bits set, so that the device rows, which expect 0, pass only when the call
    // really stores a value.
    uint8_t attributes = 0xFF;
    ASSERT_EQ(p.GetAttributes(c.path, &attributes), c.code) << c.path;
    if (c.code == kDosOk) {
      EXPECT_EQ(attributes, c.attributes) << c.path;
    }
  }
  uint8_t attributes;
  std::string missing = MissingDrive();
  ASSERT_FALSE(missing.empty());
  // A missing drive has its own code, distinct from a missing directory.
  EXPECT_EQ(p.GetAttributes(missing + "\\X", &attributes), kDosInvalidDrive);
}

// With attributes 0 the search passes over hidden files and directories; the bits admit them.
// Wildcards work in the last part only, so "S*\*.*" is a missing path. "SUB\" finds nothing here,
// although GetAttributes accepts it.
TEST_F(WindowsFilesTest, SearchFollowsTheDosRules) {
  WindowsPlatform p;
  struct Case {
    const char* pattern;
    uint8_t attributes;
    int code;
    const char* name;
  } cases[] = {
      {"*.TXT", 0, kDosOk, "A.TXT"},
      {"?.TXT", 0, kDosOk, "A.TXT"},
      {"B*.*", 0, kDosOk, "B.TXT"},
      {"HIDDEN.*", 0, kDosFileNotFound, ""},
      {"HIDDEN.*", kAttrHidden, kDosOk, "HIDDEN.DAT"},
      {"S*", 0, kDosFileNotFound, ""},            // a directory must be asked for
      {"S*", kAttrDirectory, kDosOk, "SUB"},
      {"*", 0, kDosOk, "NOEXT"},                  // no "." in the pattern: no extension
      {"SUB\\*.*", kAttrDirectory, kDosOk, "."},  // "." and ".." first
      {"SUB\\*.*", 0, kDosOk, "INNER.TXT"},
      {"SUB\\.", kAttrDirectory, kDosOk, "SUB"},
      {"SUB\\", kAttrDirectory, kDosFileNotFound, ""},
      {"sub\\inner.txt", 0, kDosOk, "INNER.TXT"},
      {"*.XYZ", 0, kDosFileNotFound, ""},
      {"NODIR\\*.*", 0, kDosPathNotFound, ""},
      {"S*\\*.*", 0, kDosPathNotFound, ""},
      {"NUL", 0, kDosOk, "NUL"},
  };
  for (const Case& c : cases) {
    DirEntry e;
    ASSERT_EQ(p.FindFirst(c.pattern, c.attributes, &e), c.code) << c.pattern;
    if (c.code == kDosOk) {
      // The name comes back as the disk spells it, without its directory: "sub\inner.txt" gives
      // "INNER.TXT".
      EXPECT_EQ(e.name, c.name) << c.pattern;
    }
  }
  DirEntry e;
  ASSERT_EQ(p.FindFirst("B.TXT", 0, &e), kDosOk);
  EXPECT_EQ(e.size, 12u);
  EXPECT_EQ(e.attributes, kAttrArchive);
  DosStamp stamp = PackDosStamp(LocalTime{2021, 3, 4, 5, 6, 8});
  EXPECT_EQ(e.date, stamp.date);
  EXPECT_EQ(e.time, stamp.time);
  EXPECT_EQ(p.FindFirst(MissingDrive() + "*.*", 0, &e), kDosInvalidDrive);
}

// The variable belongs to the whole process, so each platform is made after it is set, and it is
// removed at the end for the tests that expect the default. The same file has a name of 9 bytes in
// code page 437 and 10 in UTF-8.
TEST_F(WindowsFilesTest, NamesCrossInTheRunsCodePage) {
  ::SetEnvironmentVariableW(L"VESK_CODEPAGE", L"437");
  {
    WindowsPlatform p;
    DirEntry e;
    ASSERT_EQ(p.FindFirst("L*.TXT", 0, &e), kDosOk);
    EXPECT_EQ(e.name, "L\x84nge.txt");
    uint8_t attributes;
    // The lookup ignores case, though the name on disk is in small letters.
    EXPECT_EQ(p.GetAttributes("L\x84NGE.TXT", &attributes), kDosOk);
  }
  ::SetEnvironmentVariableW(L"VESK_CODEPAGE", L"UTF-8");
  {
    WindowsPlatform p;
    DirEntry e;
    ASSERT_EQ(p.FindFirst("L*.TXT", 0, &e), kDosOk);
    EXPECT_EQ(e.name, "L\xc3\xa4nge.txt");
    EXPECT_EQ(p.TryOpen("l\xc3\xa4nge.txt", false), kDosOk);
  }
  ::SetEnvironmentVariableW(L"VESK_CODEPAGE", nullptr);
}

// A directory and a read-only file opened for writing are both refused with access denied, while a
// missing file and a missing directory keep separate codes.
TEST_F(WindowsFilesTest, OpenTestsChangeNothing) {
  WindowsPlatform p;
  struct Case {
    const char* path;
    bool readWrite;
    int code;
  } cases[] = {
      {"A.TXT", false, kDosOk},
      {"A.TXT", true, kDosOk},
      {"RO.TXT", false, kDosOk},
      {"RO.TXT", true, kDosAccessDenied},
      {"SUB", false, kDosAccessDenied},
      {"SUB\\", false, kDosAccessDenied},
      {"MISSING", true, kDosFileNotFound},
      {"NODIR\\A.TXT", false, kDosPathNotFound},
      {"NUL", true, kDosOk},
      {"SUB\\PRN", false, kDosOk},
      {"*.TXT", false, kDosFileNotFound},
  };
  for (const Case& c : cases) EXPECT_EQ(p.TryOpen(c.path, c.readWrite), c.code) << c.path;
  EXPECT_EQ(p.TryOpen("NEW.TXT", true), kDosFileNotFound);
  EXPECT_EQ(::GetFileAttributesW(L"NEW.TXT"), INVALID_FILE_ATTRIBUTES);  // not created
  DirEntry e;
  ASSERT_EQ(p.FindFirst("A.TXT", 0, &e), kDosOk);
  EXPECT_EQ(e.size, 7u);  // not truncated
  DosStamp stamp = PackDosStamp(LocalTime{2021, 3, 4, 5, 6, 8});
  EXPECT_EQ(e.time, stamp.time);  // not written

  // A file another program holds without sharing.
  HANDLE held = ::CreateFileW(L"B.TXT", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  // Sharing mode 0 shuts out readers too, and the sharing violation must arrive as access denied.
  // EXPECT does not return on failure, so the handle is still closed and TearDown can delete the
  // file.
  EXPECT_EQ(p.TryOpen("B.TXT", false), kDosAccessDenied);
  ::CloseHandle(held);
}

TEST_F(WindowsFilesTest, DrivesAndCurrentDirectories) {
  WindowsPlatform p;
  int drive = p.CurrentDrive();
  // Drives count from A = 1, so a directory on C: gives 3.
  ASSERT_EQ(drive, std::towupper(dir_[0]) - L'A' + 1);
  std::string directory;
  ASSERT_EQ(p.CurrentDirectory(0, &directory), kDosOk);
  // DOS gives the directory without drive and leading backslash, so the first three characters, as
  // in "C:\", are cut. The comparison holds while the platform runs in code page 437.
  EXPECT_EQ(directory, Narrow(dir_.substr(3), CodePage::k437));
  ASSERT_EQ(p.CurrentDirectory(drive, &directory), kDosOk);
  // The platform already exists at this point, so the next call passes only if it asks for the
  // directory afresh.
  ASSERT_TRUE(::SetCurrentDirectoryW(L"SUB"));
  ASSERT_EQ(p.CurrentDirectory(0, &directory), kDosOk);
  EXPECT_EQ(directory, Narrow(dir_.substr(3) + L"\\SUB", CodePage::k437));
  uint8_t attributes;
  EXPECT_EQ(p.GetAttributes("INNER.TXT", &attributes), kDosOk);
  std::string letter(1, static_cast<char>('A' + drive - 1));
  // A drive letter without a backslash means that drive's current directory, here SUB; ".." then
  // leads back to A.TXT.
  EXPECT_EQ(p.GetAttributes(letter + ":INNER.TXT", &attributes), kDosOk);
  EXPECT_EQ(p.GetAttributes(letter + ":..\\A.TXT", &attributes), kDosOk);

  DiskSpace space;
  ASSERT_EQ(p.FreeSpace(0, &space), kDosOk);
  EXPECT_GT(space.total, 0u);
  EXPECT_LE(space.free, space.total);
  int missing = MissingDrive()[0] - 'A' + 1;
  EXPECT_EQ(p.FreeSpace(missing, &space), kDosInvalidDrive);
  EXPECT_EQ(p.CurrentDirectory(missing, &directory), kDosInvalidDrive);
}

// Lines come without their CR LF, and the one that ends the file does not start another, empty
// line: B.TXT gives two lines and then kEnd.
TEST_F(WindowsFilesTest, TextFilesReadByLines) {
  WindowsPlatform p;
  auto reader = p.OpenTextFile("B.TXT");
  ASSERT_NE(reader, nullptr);
  std::string line;
  ASSERT_EQ(reader->ReadLine(&line, 255), LineStatus::kLine);
  EXPECT_EQ(line, "two");
  ASSERT_EQ(reader->ReadLine(&line, 255), LineStatus::kLine);
  EXPECT_EQ(line, "lines");
  EXPECT_EQ(reader->ReadLine(&line, 255), LineStatus::kEnd);
  EXPECT_EQ(p.OpenTextFile("SUB"), nullptr);
  // TryOpen accepts the device, but as a text file it gives null, like a directory or a missing
  // file.
  EXPECT_EQ(p.OpenTextFile("NUL"), nullptr);
  EXPECT_EQ(p.OpenTextFile("MISSING"), nullptr);
  EXPECT_NE(p.OpenStatementFile("A.TXT"), nullptr);
  EXPECT_EQ(p.OpenStatementFile("SUB"), nullptr);
}

TEST(WindowsEnvironmentTest, NamesInCapitalsAndThePathInDirectories) {
  ::SetEnvironmentVariableW(L"vesk_Test", L"\u00e4 b");
  ::SetEnvironmentVariableW(L"Path", L"C:\\A;;\"C:\\B C\";\\\\server\\share;rel\\dir");
  ::SetEnvironmentVariableW(L"VESK_CODEPAGE", L"437");
  WindowsPlatform p;
  bool found = false;
  for (std::string_view entry : p.OwnEnvironment()) {
    // Windows keeps hidden entries such as "=C:=C:\WORK" for the current directory of each drive;
    // they must not show up here.
    EXPECT_NE(entry[0], '=') << entry;
    if (entry == "VESK_TEST=\x84 b") found = true;
  }
  EXPECT_TRUE(found);
  // The empty entry and the network path are dropped and the quotes removed; the relative
  // directory stays.
  EXPECT_EQ(p.SearchPath(), (std::vector<std::string>{"C:\\A", "C:\\B C", "rel\\dir"}));
  ::SetEnvironmentVariableW(L"vesk_Test", nullptr);
  ::SetEnvironmentVariableW(L"VESK_CODEPAGE", nullptr);
}

TEST(WindowsSystemTest, ClockMemoryAndOwnPath) {
  WindowsPlatform p;
  SYSTEMTIME before;
  ::GetLocalTime(&before);
  DateTime now = p.Now();
  // Finer fields can move on between the two clock calls, so only the year and the weekday are
  // compared.
  EXPECT_EQ(now.year, before.wYear);
  EXPECT_EQ(now.weekday, before.wDayOfWeek);
  EXPECT_LT(p.TimerTicks(), kTicksPerDay);
  EXPECT_GT(p.FreeMemory().totalFree, 0u);
  std::string own = p.OwnPath();
  EXPECT_EQ(own[1], ':');
  // The path must contain this name, so renaming the test program breaks the check.
  EXPECT_NE(own.find("windows_platform_tests"), std::string::npos) << own;
}

}  // namespace
}  // namespace vesk
