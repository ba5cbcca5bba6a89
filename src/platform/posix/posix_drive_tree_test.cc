// The DOS file services on the real file system: a temporary drive with
// files, special files and links.
#include "platform/posix/posix_drive_tree.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace vesk {
namespace {

namespace fs = std::filesystem;

class PosixDriveTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/vesk-drive-tree.XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    char real[PATH_MAX];
    ASSERT_NE(::realpath(name, real), nullptr);
    dir_ = real;
    fs::create_directories(dir_ + "/Work/Sub");
    std::ofstream(dir_ + "/Work/Letter.txt") << "Dear";
    ASSERT_EQ(::mkfifo((dir_ + "/Work/fifo").c_str(), 0600), 0);
    fs::create_symlink(dir_ + "/nowhere", dir_ + "/Work/dangling");
    fs::create_symlink(dir_ + "/Work/loop2", dir_ + "/Work/loop1");
    fs::create_symlink(dir_ + "/Work/loop1", dir_ + "/Work/loop2");
    sock_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::string path = dir_ + "/Work/sock";
    path.copy(addr.sun_path, sizeof addr.sun_path - 1);
    ASSERT_EQ(::bind(sock_, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    DriveMap map;
    ASSERT_TRUE(map.MapHostDirectory(4, dir_));
    std::array<std::string, 26> labels;
    labels[3] = "SCRATCH";
    tree_ = std::make_unique<PosixDriveTree>(map, labels, CodePage::k437);
  }
  void TearDown() override {
    ::close(sock_);
    fs::remove_all(dir_);
  }

  std::string dir_;
  int sock_ = -1;
  std::unique_ptr<PosixDriveTree> tree_;
};

TEST_F(PosixDriveTreeTest, AnswersFromTheHost) {
  DirEntry e;
  ASSERT_EQ(tree_->FindFirst("D:\\WORK\\LETTER.TXT", 0x3F, &e), kDosOk);
  EXPECT_EQ(e.name, "Letter.txt");
  EXPECT_EQ(e.size, 4u);
  EXPECT_EQ(e.attributes, kAttrArchive);
  ASSERT_EQ(tree_->FindFirst("D:\\work\\*.*", 0x3F, &e), kDosOk);
  EXPECT_EQ(e.name, ".");
  ASSERT_EQ(tree_->FindFirst("D:\\*.*", kAttrVolumeLabel, &e), kDosOk);
  EXPECT_EQ(e.name, "SCRATCH");
  EXPECT_EQ(tree_->FindFirst("D:\\work\\dangling", 0x3F, &e), kDosFileNotFound);
  EXPECT_EQ(tree_->FindFirst("D:\\work\\loop1", 0x3F, &e), kDosFileNotFound);
  ASSERT_EQ(tree_->FindFirst("D:\\work\\fifo", 0x3F, &e), kDosOk);
  EXPECT_EQ(e.attributes, kAttrSystem);

  // Seconds go down to even, in local time.
  struct timeval times[2] = {{1000000001, 0}, {1000000001, 0}};
  ASSERT_EQ(::utimes((dir_ + "/Work/Letter.txt").c_str(), times), 0);
  ASSERT_EQ(tree_->FindFirst("D:\\WORK\\LETTER.TXT", 0x3F, &e), kDosOk);
  time_t t = 1000000001;
  struct tm local;
  ::localtime_r(&t, &local);
  LocalTime stamp = UnpackDosStamp({e.date, e.time});
  EXPECT_EQ(stamp.year, local.tm_year + 1900);
  EXPECT_EQ(stamp.minute, local.tm_min);
  EXPECT_EQ(stamp.second, local.tm_sec / 2 * 2);

  DiskSpace space;
  ASSERT_EQ(tree_->FreeSpace(4, &space), kDosOk);
  EXPECT_GT(space.total, 0u);
  EXPECT_LE(space.free, space.total);
  EXPECT_EQ(tree_->FreeSpace(5, &space), kDosInvalidDrive);
}

// A FIFO without a writer would block an open for reading, one without a
// reader would fail or block an open for writing: neither is opened.
TEST_F(PosixDriveTreeTest, OpenTestsNeverOpenSpecialFilesAndChangeNothing) {
  EXPECT_EQ(tree_->TryOpen("D:\\Work\\fifo", false), kDosOk);
  EXPECT_EQ(tree_->TryOpen("D:\\Work\\fifo", true), kDosOk);
  EXPECT_EQ(tree_->TryOpen("D:\\Work\\sock", false), kDosAccessDenied);
  EXPECT_EQ(tree_->TryOpen("D:\\Work\\Sub", false), kDosAccessDenied);
  EXPECT_EQ(tree_->TryOpen("D:\\Work\\Letter.txt", true), kDosOk);
  // A new file would be another one than "Letter.txt": the name is free.
  EXPECT_EQ(tree_->TryOpen("D:\\Work\\letter.TXT", true), kDosFileNotFound);
  EXPECT_EQ(tree_->TryOpen("D:\\Work\\12345678.TMP", true), kDosFileNotFound);
  EXPECT_FALSE(fs::exists(dir_ + "/Work/12345678.TMP"));
  EXPECT_EQ(fs::file_size(dir_ + "/Work/Letter.txt"), 4u);
  EXPECT_EQ(tree_->OpenTextFile("D:\\Work\\fifo"), nullptr);
  ASSERT_NE(tree_->OpenTextFile("d:/work/letter.txt"), nullptr);
}

// Listings are kept only while the directory is unchanged: what appears
// or goes after a question is seen by the next one.
TEST_F(PosixDriveTreeTest, ChangesBetweenQuestionsAreSeen) {
  DirEntry e;
  EXPECT_EQ(tree_->FindFirst("D:\\Work\\NEW.TXT", 0x3F, &e), kDosFileNotFound);
  EXPECT_EQ(tree_->FindFirst("D:\\Work\\n*.*", 0x3F, &e), kDosFileNotFound);
  std::ofstream(dir_ + "/Work/new.txt") << "new";
  ASSERT_EQ(tree_->FindFirst("D:\\Work\\NEW.TXT", 0x3F, &e), kDosOk);
  EXPECT_EQ(e.name, "new.txt");
  ASSERT_EQ(tree_->FindFirst("D:\\Work\\n*.*", 0x3F, &e), kDosOk);
  EXPECT_EQ(e.name, "new.txt");
  fs::rename(dir_ + "/Work/new.txt", dir_ + "/Work/Newer.txt");
  ASSERT_EQ(tree_->FindFirst("D:\\Work\\n*.*", 0x3F, &e), kDosOk);
  EXPECT_EQ(e.name, "Newer.txt");
  EXPECT_EQ(tree_->FindFirst("D:\\Work\\NEW.TXT", 0x3F, &e), kDosFileNotFound);
}

}  // namespace
}  // namespace vesk
