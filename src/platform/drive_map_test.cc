/*
 * Exercises the drive map on real directories, because mapping a host directory asks the file
 * system. The fixture makes a fresh temporary tree for each test and removes it afterwards; tests
 * add the links and files they need. Lookups are then compared with paths built from dir_.
 */
#include "platform/drive_map.h"

#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace vesk {
namespace {

namespace fs = std::filesystem;

class DriveMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/vesk-drive-map.XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    char real[PATH_MAX];
    // The temporary directory may itself lie behind a symbolic link. Stored roots are resolved, so
    // an unresolved dir_ would not compare equal to them.
    ASSERT_NE(::realpath(name, real), nullptr);
    dir_ = real;
    fs::create_directories(dir_ + "/d/work/sub");
    fs::create_directories(dir_ + "/e");
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string dir_;
};

TEST_F(DriveMapTest, LongestRootWins) {
  DriveMap map;
  // Drive 3 (C) at "/" catches whatever the longer roots of D and W do not hold.
  ASSERT_TRUE(map.MapHostDirectory(3, "/"));
  ASSERT_TRUE(map.MapHostDirectory(4, dir_ + "/d/"));
  ASSERT_TRUE(map.MapHostDirectory(23, dir_ + "/d/work"));
  EXPECT_EQ(map.Root(4), dir_ + "/d");
  struct Case {
    std::string path;
    int drive;
    std::string below;
  };
  // Locate works on text, so "workshop" need not exist on disk.
  const Case cases[] = {
      {dir_ + "/d", 4, ""},
      {dir_ + "/d/work", 23, ""},
      {dir_ + "/d/work/sub", 23, "sub"},
      {dir_ + "/d/workshop", 4, "workshop"},  // a prefix of the text only
      {dir_ + "/e", 3, dir_.substr(1) + "/e"},
      {"/", 3, ""},
  };
  for (const Case& c : cases) {
    // A value that no row expects, so the rows with "" prove that Locate wrote its result.
    std::string below = "unchanged";
    std::string expected = c.below;
    for (char& ch : expected)
      if (ch == '/') ch = '\\';
    EXPECT_EQ(map.Locate(c.path, &below), c.drive) << c.path;
    EXPECT_EQ(below, expected) << c.path;
  }
  std::string dos;
  ASSERT_TRUE(map.ToDosPath(dir_ + "/d/work/sub", &dos));
  EXPECT_EQ(dos, "W:\\sub");
}

TEST_F(DriveMapTest, SameRootGivesTheEarlierLetter) {
  DriveMap map;
  // The later letter is mapped first, which shows that letter order decides and not the order of
  // the calls.
  ASSERT_TRUE(map.MapHostDirectory(5, dir_ + "/d"));
  ASSERT_TRUE(map.MapHostDirectory(4, dir_ + "/d"));
  std::string below;
  EXPECT_EQ(map.Locate(dir_ + "/d/work", &below), 4);
}

TEST_F(DriveMapTest, PathUnderNoDrive) {
  DriveMap map;
  ASSERT_TRUE(map.MapHostDirectory(4, dir_ + "/d"));
  std::string below = "unchanged";
  EXPECT_EQ(map.Locate(dir_ + "/e", &below), 0);
  EXPECT_EQ(below, "unchanged");
  std::string dos;
  EXPECT_FALSE(map.ToDosPath(dir_ + "/e", &dos));
}

// Roots are stored without symbolic links, so the physical working
// directory that the host reports is found under a root that was given
// through a link, and a directory entered through a link counts where it is.
TEST_F(DriveMapTest, SymbolicLinksAreResolved) {
  fs::create_directory_symlink(dir_ + "/d", dir_ + "/link");
  fs::create_directory_symlink(dir_ + "/d/work/sub", dir_ + "/e/into");
  DriveMap map;
  ASSERT_TRUE(map.MapHostDirectory(4, dir_ + "/link"));
  EXPECT_EQ(map.Root(4), dir_ + "/d");
  // The working directory belongs to the whole process. It is put back before the lookups are
  // checked, so a failed expectation there cannot leave later tests inside a removed tree.
  std::string saved = fs::current_path();
  ASSERT_EQ(::chdir((dir_ + "/e/into").c_str()), 0);
  char cwd[PATH_MAX];
  ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(::chdir(saved.c_str()), 0);
  std::string below;
  EXPECT_EQ(map.Locate(cwd, &below), 4);
  EXPECT_EQ(below, "work\\sub");
}

TEST_F(DriveMapTest, RootsThatAreNotDirectoriesStayUnmapped) {
  std::ofstream(dir_ + "/file") << "x";
  fs::create_symlink(dir_ + "/missing", dir_ + "/dangling");
  // The last text is given its length of 6 to keep the zero byte; cut at that byte it would name
  // "/tmp", a real directory.
  const std::string bad[] = {dir_ + "/file", dir_ + "/missing", dir_ + "/dangling",
                             "relative/dir", "", std::string("/tmp\0x", 6)};
  DriveMap map;
  for (const std::string& root : bad) {
    // Mapped to a good directory first, so the checks show that a refused root also clears the
    // earlier mapping.
    ASSERT_TRUE(map.MapHostDirectory(4, dir_ + "/d"));
    EXPECT_FALSE(map.MapHostDirectory(4, root)) << root;
    EXPECT_FALSE(map.IsMapped(4)) << root;
  }
  // The directory is valid here, so the refusal can come only from the drive number.
  EXPECT_FALSE(map.MapHostDirectory(27, dir_));
  EXPECT_FALSE(map.MapHostDirectory(0, dir_));
  EXPECT_EQ(map.Root(27), "");
}

}  // namespace
}  // namespace vesk
