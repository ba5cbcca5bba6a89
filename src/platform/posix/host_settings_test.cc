#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/posix/posix_platform.h"

namespace vesk {
namespace {

// Reads the settings from the given "NAME=value" entries.
HostSettings ReadFrom(std::vector<std::string> entries) {
  std::vector<char*> env;
  for (std::string& e : entries) env.push_back(e.data());
  env.push_back(nullptr);
  return HostSettings::Read(env.data());
}

std::string Notes(const HostSettings& s) {
  std::string all;
  for (const std::string& n : s.notes) all += n + "\n";
  return all;
}

TEST(HostSettings, DefaultsWithoutSettings) {
  HostSettings s = ReadFrom({"PATH=/bin", "VESK=1", "VESK_UNKNOWN=2"});
  EXPECT_EQ(s.masterPath, "");
  EXPECT_EQ(s.drives.Root(3), "/");
  EXPECT_FALSE(s.drives.IsMapped(1));
  EXPECT_EQ(s.bootDrive, 3);
  EXPECT_EQ(s.version.major, 6);
  EXPECT_EQ(s.version.minor, 22);
  EXPECT_EQ(Notes(s), "");
}

TEST(HostSettings, Versions) {
  struct Case {
    std::string value;
    int major, minor;
    bool used;
  } cases[] = {
      {"6.22", 6, 22, true}, {"3.30", 3, 30, true}, {"5.0", 5, 0, true},
      {"255.255", 255, 255, true}, {"256.0", 6, 22, false}, {"6", 6, 22, false},
      {".5", 6, 22, false},  {"5.", 6, 22, false},  {"5.0.1", 6, 22, false},
      {"v5.0", 6, 22, false}, {"1234.1", 6, 22, false}, {"", 6, 22, false},
  };
  for (const Case& c : cases) {
    HostSettings s = ReadFrom({"VESK_DOSVER=" + c.value});
    EXPECT_EQ(s.version.major, c.major) << c.value;
    EXPECT_EQ(s.version.minor, c.minor) << c.value;
    EXPECT_EQ(s.notes.empty(), c.used) << c.value;
  }
}

// The size of the shell integration's block: 1 to 65535 bytes, in decimal.
// An empty value means the default without a note.
TEST(HostSettings, EnvironmentSizes) {
  struct Case {
    std::string value;
    uint32_t size;
    bool used;
  } cases[] = {
      {"1", 1, true},     {"4096", 4096, true}, {"65535", 65535, true}, {"00512", 512, true},
      {"65536", 0, false}, {"0", 0, false},     {"123456", 0, false},   {"-1", 0, false},
      {"4k", 0, false},   {" 12", 0, false},    {"", 0, true},
  };
  for (const Case& c : cases) {
    HostSettings s = ReadFrom({"VESK_ENVSIZE=" + c.value});
    EXPECT_EQ(s.envSize, c.size) << c.value;
    EXPECT_EQ(s.notes.empty(), c.used) << c.value << "\n" << Notes(s);
  }
}

TEST(HostSettings, BootDrives) {
  struct Case {
    std::string value;
    int drive;
    bool used;
  } cases[] = {
      {"A", 1, true},     {"d", 4, true},   {"Z:", 26, true}, {"c", 3, true},
      {"C:\\", 3, false}, {"1", 3, false},  {"", 3, false},   {"AB", 3, false},
      {"\xC4", 3, false},
  };
  for (const Case& c : cases) {
    HostSettings s = ReadFrom({"VESK_BOOTDRIVE=" + c.value});
    EXPECT_EQ(s.bootDrive, c.drive) << c.value;
    EXPECT_EQ(s.notes.empty(), c.used) << c.value;
  }
}

TEST(HostSettings, DriveRootsAndLabels) {
  char dir[] = "/tmp/vesk-settings-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string file = std::string(dir) + "/plain";
  FILE* f = fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  fclose(f);

  HostSettings s = ReadFrom({
      std::string("VESK_DRIVE_D=") + dir,
      "VESK_DRIVE_E=" + file,             // not a directory
      "VESK_DRIVE_F=/no/such/directory",  // missing
      "VESK_DRIVE_e=/",                   // not a drive letter: ignored
      "VESK_LABEL_D=MY_DISK123456",       // cut to 11 characters
      "VESK_LABEL_C=",
      "VESK_MASTER=/tmp/block",
  });
  EXPECT_TRUE(s.drives.IsMapped(4));
  EXPECT_FALSE(s.drives.IsMapped(5));
  EXPECT_FALSE(s.drives.IsMapped(6));
  EXPECT_EQ(s.labels[3], "MY_DISK1234");
  EXPECT_EQ(s.labels[2], "");
  EXPECT_EQ(s.masterPath, "/tmp/block");
  EXPECT_EQ(Notes(s),
            "VESK_DRIVE_E is not a directory: drive E: is not mapped\n"
            "VESK_DRIVE_F is not a directory: drive F: is not mapped\n");
  // Each unusable root is also a warning of every run.
  ASSERT_EQ(s.warnings.size(), 2u);
  EXPECT_EQ(s.warnings[1], "VESK_DRIVE_F is not a directory: drive F: is not mapped");
  unlink(file.c_str());
  rmdir(dir);
}

// A relative root is resolved against the working directory at start; an
// empty one unmaps the drive without a warning.
TEST(HostSettings, RelativeDriveRoots) {
  char dir[] = "/tmp/vesk-relative-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string sub = std::string(dir) + "/sub";
  ASSERT_EQ(mkdir(sub.c_str(), 0700), 0);
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(chdir(dir), 0);

  struct Case {
    std::string value;
    std::string root;  // "" when unmapped
    bool warned;
  } cases[] = {
      {"sub", sub, false},
      {"./sub/", sub, false},
      {"sub/..", dir, false},
      {".", dir, false},
      {"missing", "", true},
      {"", "", false},
  };
  for (const Case& c : cases) {
    HostSettings s = ReadFrom({"VESK_DRIVE_D=" + c.value});
    EXPECT_EQ(s.drives.Root(4), c.root) << c.value;
    EXPECT_EQ(s.warnings.size(), c.warned ? 1u : 0u) << c.value;
  }
  ASSERT_EQ(chdir(previous), 0);
  rmdir(sub.c_str());
  rmdir(dir);
}

// The code page comes from the locale and VESK_CODEPAGE.
TEST(HostCodePage, FromTheLocaleAndTheSetting) {
  const CodePage k437 = CodePage::k437;
  const CodePage kUtf8 = CodePage::kUtf8;
  struct Case {
    std::vector<std::string> env;
    CodePage expected;
    bool noted;
  } cases[] = {
      {{}, k437, false},
      {{"LANG=C.UTF-8"}, kUtf8, false},
      {{"LANG=en_US.utf8"}, kUtf8, false},
      {{"LANG=de_DE.UTF8@euro"}, kUtf8, false},
      {{"LANG=de_DE.utf-8"}, kUtf8, false},
      {{"LANG=de_DE.ISO-8859-1"}, k437, false},
      {{"LANG=de_DE@euro"}, k437, false},
      {{"LANG=C"}, k437, false},
      {{"LANG=POSIX"}, k437, false},
      {{"LANG=UTF-8"}, k437, false},  // no codeset: not a UTF-8 locale
      // The first set of LC_ALL, LC_CTYPE, LANG decides; empty is unset.
      {{"LANG=C.UTF-8", "LC_ALL=C"}, k437, false},
      {{"LC_ALL=", "LC_CTYPE=C.UTF-8", "LANG=C"}, kUtf8, false},
      {{"LC_CTYPE=C", "LANG=C.UTF-8"}, k437, false},
      {{"LC_ALL=en_US.UTF-8", "LC_CTYPE=C"}, kUtf8, false},
      {{"LC_MESSAGES=C.UTF-8", "LANGUAGE=de.UTF-8"}, k437, false},
      // VESK_CODEPAGE overrides the locale.
      {{"LANG=C.UTF-8", "VESK_CODEPAGE=437"}, k437, false},
      {{"VESK_CODEPAGE=UTF-8", "LC_ALL=C"}, kUtf8, false},
      {{"VESK_CODEPAGE=utf8"}, kUtf8, false},
      {{"VESK_CODEPAGE="}, k437, false},
      // A value that cannot be used is ignored and noted.
      {{"VESK_CODEPAGE=850", "LANG=C.UTF-8"}, kUtf8, true},
      {{"VESK_CODEPAGE=cp437"}, k437, true},
  };
  for (const Case& c : cases) {
    std::string described;
    for (const std::string& e : c.env) described += e + " ";
    HostSettings s = ReadFrom(c.env);
    EXPECT_EQ(s.codePage, c.expected) << described;
    ASSERT_EQ(s.notes.size(), c.noted ? 1u : 0u) << described;
    if (c.noted) {
      EXPECT_EQ(s.notes[0].rfind("VESK_CODEPAGE is not 437 or UTF-8: the locale's ", 0), 0u)
          << s.notes[0];
    }
  }
}

}  // namespace
}  // namespace vesk
