#include "platform/posix/block_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vesk {
namespace {

namespace fs = std::filesystem;

class BlockFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/vesk-block-test.XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    dir_ = name;
  }
  void TearDown() override {
    ::chmod(dir_.c_str(), 0700);
    fs::remove_all(dir_);
  }

  std::string PathOf(const std::string& name) const { return dir_ + "/" + name; }

  std::string Make(const std::string& name, const std::string& bytes) const {
    std::string path = PathOf(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Names in the directory other than `keep`: leftovers of a write.
  std::vector<std::string> Others(const std::string& keep) const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().filename() != keep) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string dir_;
};

TEST_F(BlockFileTest, OnlyAnOwnReadableRegularFileOfOneTo65535BytesIsABlock) {
  const std::string block = std::string("A=1\0\0", 5) + std::string(27, '\0');
  struct Case {
    const char* what;
    std::function<std::string()> make;  // gives the path to open
    uint32_t size;
  };
  std::vector<Case> cases = {
      {"valid", [&] { return Make("b", block); }, 32},
      {"one byte", [&] { return Make("b", std::string(1, '\0')); }, 1},
      {"largest", [&] { return Make("b", std::string(65535, '\0')); }, 65535},
      {"empty", [&] { return Make("b", ""); }, 0},
      {"one over the largest", [&] { return Make("b", std::string(65536, '\0')); }, 0},
      {"missing", [&] { return PathOf("none"); }, 0},
      {"no path", [&] { return std::string(); }, 0},
      {"directory", [&] { fs::create_directory(PathOf("d")); return PathOf("d"); }, 0},
      {"fifo", [&] { ::mkfifo(PathOf("f").c_str(), 0600); return PathOf("f"); }, 0},
      {"symbolic link to a block",
       [&] {
         Make("target", block);
         fs::create_symlink(PathOf("target"), PathOf("link"));
         return PathOf("link");
       },
       0},
      {"owner may not read",
       [&] {
         std::string p = Make("b", block);
         ::chmod(p.c_str(), 0244);
         return p;
       },
       0},
  };
  // Only the superuser can make a file that belongs to someone else.
  if (::geteuid() == 0) {
    cases.push_back({"owned by another user",
                     [&] {
                       std::string p = Make("b", block);
                       EXPECT_EQ(::chown(p.c_str(), 65534, 65534), 0);
                       return p;
                     },
                     0});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    BlockFile file(c.make());
    EXPECT_EQ(file.Size(), c.size);
    std::string bytes;
    EXPECT_EQ(file.Read(&bytes), c.size != 0);
    EXPECT_EQ(bytes.size(), c.size);
    EXPECT_EQ(file.Lock(), c.size != 0);
    file.Unlock();
  }
}

TEST_F(BlockFileTest, WriteReplacesTheStartKeepsTheRestAndPutsANewFileInPlace) {
  std::string path = Make("block", std::string("OLD=1\0\0xyz", 10) + std::string(6, '\0'));
  ::chmod(path.c_str(), 0640);
  struct stat before, after;
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  BlockFile file(path);
  ASSERT_TRUE(file.Write(std::string("A=22\0\0", 6)));
  EXPECT_EQ(Contents(path), std::string("A=22\0\0\0xyz", 10) + std::string(6, '\0'));
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino);  // renamed over, never rewritten
  EXPECT_EQ(after.st_mode & 0777, 0640u);
  EXPECT_TRUE(Others("block").empty());
  std::string read;
  ASSERT_TRUE(file.Read(&read));
  EXPECT_EQ(read, Contents(path));
}

TEST_F(BlockFileTest, AFailedWriteLeavesTheBlockAndNoLeftovers) {
  const std::string old = std::string("X=1\0\0", 5) + std::string(11, '\0');
  struct Case {
    const char* what;
    std::function<void(const std::string&)> spoil;
    std::string bytes;
  };
  std::vector<Case> cases = {
      {"longer than the block", [](const std::string&) {}, std::string(17, 'a')},
      {"owner write bit clear",
       [](const std::string& p) { ::chmod(p.c_str(), 0444); }, "Y=2"},
      {"directory read-only",
       [this](const std::string&) { ::chmod(dir_.c_str(), 0555); }, "Y=2"},
      {"replaced by a link",
       [this](const std::string& p) {
         fs::rename(p, PathOf("moved"));
         fs::create_symlink(PathOf("moved"), p);
       },
       "Y=2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    std::string path = Make("block", old);
    c.spoil(path);
    BlockFile file(path);
    EXPECT_FALSE(file.Write(c.bytes));
    ::chmod(dir_.c_str(), 0700);
    std::string target = fs::is_symlink(path) ? PathOf("moved") : path;
    EXPECT_EQ(Contents(target), old);
    std::vector<std::string> others = Others("block");
    std::erase(others, "moved");
    EXPECT_TRUE(others.empty()) << others.front();
  }
}

TEST_F(BlockFileTest, AFullDiskLeavesTheBlockAndNoLeftovers) {
  // A file size limit fails the write of the new block as a full disk does,
  // rather than end the process with SIGXFSZ.
  const std::string old(4096, '\0');
  std::string path = Make("block", old);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_DFL);
    struct rlimit limit = {1000, 1000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    BlockFile file(path);
    ::_exit(file.Write("A=1") ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write should have failed";
  EXPECT_EQ(Contents(path), old);
  EXPECT_TRUE(Others("block").empty());
}

TEST_F(BlockFileTest, ARunWaitingForTheLockSeesTheBlockThatReplacedTheOneItWaitedOn) {
  std::string path = Make("block", std::string(8, '.'));
  int go[2], ready[2];
  ASSERT_EQ(::pipe(go), 0);
  ASSERT_EQ(::pipe(ready), 0);
  // The child is forked before we lock: a copy of our locked descriptor
  // would keep the lock alive in the child.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    char c;
    if (::read(go[0], &c, 1) != 1) ::_exit(2);
    // Read-modify-write: keep the first byte as found, put "C" behind it.
    BlockFile waiter(path);
    if (::write(ready[1], "x", 1) != 1) ::_exit(2);
    std::string bytes;
    bool ok = waiter.Lock() && waiter.Read(&bytes) &&
              waiter.Write(bytes.substr(0, 1) + "C");
    waiter.Unlock();
    ::_exit(ok ? 0 : 1);
  }
  BlockFile holder(path);
  ASSERT_TRUE(holder.Lock());
  ASSERT_EQ(::write(go[1], "x", 1), 1);
  char c;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ::usleep(100 * 1000);  // let the child block on the old file's lock
  ASSERT_TRUE(holder.Write("P"));
  EXPECT_EQ(Contents(path), "P.......");  // the child is still waiting
  holder.Unlock();
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(Contents(path), "PC......");  // built on our change, not the old block
  for (int fd : {go[0], go[1], ready[0], ready[1]}) ::close(fd);
}

// Writers of one block that keep replacing it never make a waiting writer
// give up: it waits on each new file in turn and then makes its change.
TEST_F(BlockFileTest, AWriterWaitsAsLongAsOthersKeepReplacingTheBlock) {
  std::string path = Make("block", std::string(8, '.'));
  int go[2], ready[2];
  ASSERT_EQ(::pipe(go), 0);
  ASSERT_EQ(::pipe(ready), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    char c;
    if (::read(go[0], &c, 1) != 1) ::_exit(2);
    BlockFile waiter(path);
    if (::write(ready[1], "x", 1) != 1) ::_exit(2);
    std::string bytes;
    bool ok = waiter.Lock() && waiter.Read(&bytes) &&
              waiter.Write(bytes.substr(0, 1) + "C");
    ::_exit(ok ? 0 : 1);
  }
  BlockFile holder(path);
  ASSERT_TRUE(holder.Lock());
  ASSERT_EQ(::write(go[1], "x", 1), 1);
  char c;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ::usleep(100 * 1000);
  for (int i = 0; i < 5000; ++i) ASSERT_TRUE(holder.Write(i % 2 ? "P" : "Q"));
  holder.Unlock();
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(Contents(path), "PC......");
  for (int fd : {go[0], go[1], ready[0], ready[1]}) ::close(fd);
}

// A block that another run holds longer than the limit is busy: the lock
// fails with that reason, not as if there were no block.
TEST_F(BlockFileTest, ABlockHeldPastTheLimitIsBusy) {
  std::string path = Make("block", std::string(8, '.'));
  BlockFile holder(path);
  ASSERT_TRUE(holder.Lock());
  BlockFile waiter(path, 200);
  EXPECT_FALSE(waiter.Lock());
  EXPECT_TRUE(waiter.Busy());
  EXPECT_FALSE(waiter.Write("W"));
  EXPECT_TRUE(waiter.Busy());
  holder.Unlock();
  EXPECT_TRUE(waiter.Write("W"));
  EXPECT_FALSE(waiter.Busy());
  EXPECT_EQ(Contents(path), "W.......");
  BlockFile missing(PathOf("missing"), 200);
  EXPECT_FALSE(missing.Lock());
  EXPECT_FALSE(missing.Busy());
}

// Anyone who may write the directory can put something under the name of
// the temporary file (the inode number is no secret): the write then uses
// another name, and the other file is neither removed nor followed.
TEST_F(BlockFileTest, ATemporaryNameTakenByAnotherFileIsLeftAlone) {
  struct Case {
    const char* what;
    std::function<void(const std::string& taken)> take;
  };
  std::vector<Case> cases = {
      {"a file of another user",
       [](const std::string& taken) {
         std::ofstream(taken) << "theirs";
         ASSERT_EQ(::chown(taken.c_str(), ::geteuid() + 1, ::getegid()), 0);
       }},
      {"a link to a file",
       [this](const std::string& taken) {
         std::ofstream(PathOf("target")) << "theirs";
         fs::create_symlink(PathOf("target"), taken);
       }},
      {"a file with a second name",
       [this](const std::string& taken) {
         std::ofstream(PathOf("target")) << "theirs";
         fs::create_hard_link(PathOf("target"), taken);
       }},
      {"a directory", [](const std::string& taken) { fs::create_directory(taken); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    std::string path = Make("block", std::string(8, '.'));
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    std::string taken = PathOf(".block.vesk-" + std::to_string(st.st_ino));
    c.take(taken);
    std::vector<std::string> before = Others("block");
    BlockFile file(path);
    EXPECT_TRUE(file.Write("A=1"));
    EXPECT_EQ(Contents(path), std::string("A=1", 3) + std::string(5, '.'));
    EXPECT_EQ(Others("block"), before);
    if (!fs::is_directory(taken)) {
      EXPECT_EQ(Contents(taken), "theirs");
    }
    EXPECT_TRUE(fs::is_symlink(taken) || !fs::exists(PathOf("target")) ||
                Contents(PathOf("target")) == "theirs");
  }
}

}  // namespace
}  // namespace vesk
