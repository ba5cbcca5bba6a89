// Runs that change one block at the same time lose nothing, and a block is
// whole at every moment: while they run, and after a run is killed.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "e2e_util.h"

namespace vesk::e2e {
namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;

constexpr size_t kBlockSize = 65535;

// Starts vesk with the arguments in `dir`, its output to `log`.
pid_t Start(const std::string& dir, const std::string& master,
            const std::vector<std::string>& args, const std::string& log) {
  std::vector<std::string> strings = {VeskBinary()};
  strings.insert(strings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& s : strings) argv.push_back(s.data());
  argv.push_back(nullptr);
  std::string masterEntry = "VESK_MASTER=" + master, path = "PATH=/usr/bin:/bin";
  char* envp[] = {masterEntry.data(), path.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::string oldDir = fs::current_path();
  fs::current_path(dir);  // -f names are relative: a leading "/" reads as an option
  pid_t pid = -1;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp);
  fs::current_path(oldDir);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

int Wait(pid_t pid) {
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string ReadFile(const std::string& path) {
  std::string bytes;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return bytes;
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
  std::fclose(f);
  return bytes;
}

// The entries of a whole block, or an explanation of why it is not whole.
bool Entries(const std::string& block, std::vector<std::string>* entries, std::string* why) {
  entries->clear();
  if (block.size() != kBlockSize) {
    *why = "block of " + std::to_string(block.size()) + " bytes";
    return false;
  }
  size_t end = block.find("\0\0"s);
  if (end == std::string::npos) {
    *why = "no closing zeros";
    return false;
  }
  size_t i = 0;
  if (block[0] != '\0') {
    while (i <= end) {
      size_t zero = block.find('\0', i);
      entries->push_back(block.substr(i, zero - i));
      i = zero + 1;
    }
  }
  return true;
}

TEST(Concurrency, SixteenRunsOfOneHundredAssignmentsLoseNothing) {
  constexpr int kRuns = 16, kPerRun = 100;
  TempDir dir;
  fs::create_directory(dir.path() + "/block");
  std::string master = dir.Write("block/master.env", std::string(kBlockSize, '\0'));
  std::map<std::string, std::string> expected;
  for (int r = 0; r < kRuns; ++r) {
    std::string statements;
    for (int i = 0; i < kPerRun; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "V%02d_%03d", r, i);
      std::string value = std::to_string(r * 1000 + i);
      statements += std::string(name) + " = " + value + "\n";
      expected[name] = value;
    }
    dir.Write("s" + std::to_string(r), statements);
  }
  std::vector<pid_t> pids;
  for (int r = 0; r < kRuns; ++r) {
    std::string log = dir.path() + "/log" + std::to_string(r);
    pids.push_back(Start(dir.path(), master, {"-fs" + std::to_string(r)}, log));
    ASSERT_GT(pids.back(), 0);
  }

  // Watch the block while the runs work on it.
  int snapshots = 0;
  size_t seen = 0;
  std::string problem;
  auto running = [&] {
    for (pid_t p : pids) {
      siginfo_t info{};
      if (::waitid(P_PID, static_cast<id_t>(p), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
          info.si_pid == 0)
        return true;
    }
    return false;
  };
  while (problem.empty() && running()) {
    std::vector<std::string> entries;
    if (!Entries(ReadFile(master), &entries, &problem)) break;
    ++snapshots;
    std::map<std::string, int> names;
    for (const std::string& e : entries) {
      std::string name = e.substr(0, e.find('='));
      if (!expected.count(name) || e != name + "=" + expected[name] || names[name]++)
        problem = "entry \"" + e + "\"";
    }
    // Distinct names are only ever added, so a block never shrinks.
    if (entries.size() < seen) problem = "the block lost entries";
    seen = entries.size();
  }
  EXPECT_EQ(problem, "");
  EXPECT_GT(snapshots, 0);

  for (int r = 0; r < kRuns; ++r) {
    EXPECT_EQ(Wait(pids[r]), 0) << "run " << r;
    EXPECT_EQ(ReadFile(dir.path() + "/log" + std::to_string(r)).substr(0, 200), "")
        << "run " << r;
  }
  std::vector<std::string> entries;
  ASSERT_TRUE(Entries(ReadFile(master), &entries, &problem)) << problem;
  std::map<std::string, std::string> found;
  for (const std::string& e : entries) {
    size_t eq = e.find('=');
    EXPECT_TRUE(found.emplace(e.substr(0, eq), e.substr(eq + 1)).second) << e;
  }
  EXPECT_EQ(found.size(), size_t{kRuns * kPerRun});
  EXPECT_EQ(found, expected);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() + "/block"),
                          fs::directory_iterator()), 1);  // no temporary file left
}

TEST(Concurrency, BlocksWhoseNamesAgreeInTheirFirst200BytesKeepApart) {
  // Their temporary files must not meet: each writer would take the
  // other's for a leftover or write over it.
  constexpr int kRunsPerBlock = 3, kPerRun = 60;
  TempDir dir;
  fs::create_directory(dir.path() + "/block");
  const std::string common(200, 'n');
  std::vector<std::string> blocks;
  std::vector<pid_t> pids;
  for (const char* end : {".a", ".b"}) {
    blocks.push_back(dir.Write("block/" + common + end, std::string(kBlockSize, '\0')));
    for (int r = 0; r < kRunsPerBlock; ++r) {
      std::string statements, name = "s" + std::string(end + 1) + std::to_string(r);
      for (int i = 0; i < kPerRun; ++i)
        statements += "V" + std::to_string(r * 100 + i) + " = " + std::to_string(i) + "\n";
      dir.Write(name, statements);
      pids.push_back(Start(dir.path(), blocks.back(), {"-f" + name}, dir.path() + "/log" + name));
      ASSERT_GT(pids.back(), 0);
    }
  }
  for (pid_t pid : pids) EXPECT_EQ(Wait(pid), 0);
  for (const std::string& block : blocks) {
    SCOPED_TRACE(block.substr(block.size() - 2));
    std::vector<std::string> entries;
    std::string problem;
    ASSERT_TRUE(Entries(ReadFile(block), &entries, &problem)) << problem;
    EXPECT_EQ(entries.size(), size_t{kRunsPerBlock * kPerRun});
  }
  for (const auto& e : fs::directory_iterator(dir.path())) {
    if (!e.path().filename().string().starts_with("log")) continue;
    EXPECT_EQ(ReadFile(e.path()), "") << e.path();
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() + "/block"),
                          fs::directory_iterator()), 2);  // no temporary file left
}

TEST(Concurrency, AKilledRunLeavesTheOldBlockOrTheNew) {
  // Each run appends K0000, K0001, ... to an empty block; whenever it is
  // killed, the block must hold exactly a first part of that sequence.
  TempDir dir;
  std::string statements;
  for (int i = 0; i < 2000; ++i) statements += "K" + std::to_string(10000 + i) + " = " + std::to_string(i) + "\n";
  dir.Write("s", statements);
  int cutShort = 0;  // rounds killed after the first change and before the last
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::string master = dir.Write("master.env", std::string(kBlockSize, '\0'));
    pid_t pid = Start(dir.path(), master, {"-fs"}, dir.path() + "/log");
    ASSERT_GT(pid, 0);
    // Kill it a little while after its first change, however slowly it
    // starts (a sanitizer build on a busy machine takes its time).
    for (int wait = 0; wait < 2000 && ReadFile(master).compare(0, 1, "K") != 0; ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(1 + 7 * round));
    ::kill(pid, SIGKILL);
    Wait(pid);
    std::vector<std::string> entries;
    std::string problem;
    ASSERT_TRUE(Entries(ReadFile(master), &entries, &problem)) << problem;
    for (size_t i = 0; i < entries.size(); ++i)
      ASSERT_EQ(entries[i], "K" + std::to_string(10000 + i) + "=" + std::to_string(i));
    if (!entries.empty() && entries.size() < 2000) ++cutShort;
  }
  EXPECT_GT(cutShort, 0) << "no run was killed in the middle";
  // The next run that writes the block clears away what killed runs left.
  dir.Write("one", "L = 1\n");
  ASSERT_EQ(Wait(Start(dir.path(), dir.path() + "/master.env", {"-fone"}, dir.path() + "/log")), 0);
  for (const auto& e : fs::directory_iterator(dir.path()))
    EXPECT_EQ(e.path().filename().string().find(".master.env.vesk-"), std::string::npos)
        << e.path();
}

}  // namespace
}  // namespace vesk::e2e
