// Runs the built program as a user would: with arguments, an environment,
// standard input and a working directory, without a controlling terminal
// (so screen output falls back to standard error).
#ifndef VESK_TESTS_E2E_E2E_UTIL_H_
#define VESK_TESTS_E2E_E2E_UTIL_H_

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::e2e {

struct RunResult {
  std::string out;  // standard output
  std::string err;  // standard error (console and, without a terminal, screen)
  int code = -1;    // exit code; -1 when killed by a signal
};

struct RunOptions {
  std::vector<std::string> args;             // after the program name
  std::map<std::string, std::string> env;    // the whole environment (PATH kept if absent)
  std::string input;                         // standard input
  bool inputIsNull = false;                  // standard input from /dev/null
  bool outputToNull = false;                 // standard output to /dev/null
  std::string workDir;                       // "" for the current directory
  std::string program;                       // "" for the built vesk
};

RunResult RunVeskWith(const RunOptions& options);
inline RunResult RunVesk(std::vector<std::string> args) {
  RunOptions o;
  o.args = std::move(args);
  return RunVeskWith(o);
}

// Standard error without the explanations written under the messages, for
// tests about something else.  An explanation begins with a line of two
// blanks and then text (the statement, or a sentence alone) and runs over
// the indented lines after it (the caret and its sentence).
inline std::string WithoutExplanations(const std::string& err) {
  std::string kept;
  bool inside = false;
  for (size_t at = 0; at < err.size();) {
    size_t end = err.find('\n', at);
    end = end == std::string::npos ? err.size() : end + 1;
    std::string_view line(err.data() + at, end - at);
    if (line.starts_with("  ") && line.size() > 2 && line[2] != ' ') inside = true;
    else if (!line.starts_with(" ")) inside = false;
    if (!inside) kept.append(line);
    at = end;
  }
  return kept;
}

// A fresh temporary directory, removed with its contents on destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  // Writes a file below the directory (creating parent directories).
  std::string Write(const std::string& relative, const std::string& contents) const;
  std::string Read(const std::string& relative) const;

 private:
  std::string path_;
};

// Runs against a master environment block file, master.env in a fresh
// temporary directory, which is also the working directory.
class MasterBlockTest : public ::testing::Test {
 protected:
  MasterBlockTest() : path_(dir_.path() + "/master.env") {}

  // A block of `size` bytes starting with `contents`, the rest zeros.
  void Block(std::string contents, size_t size = 512) const {
    contents.resize(size, '\0');
    dir_.Write("master.env", contents);
  }
  std::string Bytes() const { return dir_.Read("master.env"); }
  // The entries and both closing zeros.
  std::string Used() const {
    std::string bytes = Bytes();
    return bytes.substr(0, bytes.find(std::string("\0\0", 2)) + 2);
  }
  RunResult Run(std::vector<std::string> args,
                std::map<std::string, std::string> env = {}) const {
    RunOptions o;
    o.args = std::move(args);
    o.env = std::move(env);
    o.env.emplace("VESK_MASTER", path_);
    o.workDir = dir_.path();
    return RunVeskWith(o);
  }

  TempDir dir_;
  std::string path_;
};

// The built program and the source tree.
std::string VeskBinary();
std::string SourceDir();

}  // namespace vesk::e2e

#endif  // VESK_TESTS_E2E_E2E_UTIL_H_
