/*
 * Runs the program as a child process, feeds its standard input and gathers what it prints, and
 * gives tests a scratch directory. RunVeskWith builds the argument and environment arrays, forks,
 * lets the child rewire its descriptors and exec, and then serves the pipes from one poll loop
 * until both outputs close. Serving them together matters: a parent that wrote all input first
 * could block on a full pipe while the child blocks on its own output. The exit status is
 * collected after the loop.
 */
#include "e2e_util.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vesk::e2e {

namespace {

void SetNonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

}  // namespace

std::string VeskBinary() { return VESK_BINARY; }
std::string SourceDir() { return VESK_SOURCE_DIR; }

RunResult RunVeskWith(const RunOptions& options) {
  int in[2], out[2], err[2];
  if (::pipe(in) || ::pipe(out) || ::pipe(err)) throw std::runtime_error("pipe");
  std::string program = options.program.empty() ? VeskBinary() : options.program;
  std::vector<std::string> envStrings;
  bool hasPath = false;
  for (const auto& [k, v] : options.env) {
    envStrings.push_back(k + "=" + v);
    if (k == "PATH") hasPath = true;
  }
  if (!hasPath) envStrings.push_back("PATH=/usr/bin:/bin");
  // These pointers lead into envStrings, program and args, so none of those strings may change
  // once its pointer is taken.
  std::vector<char*> envp, argv;
  for (auto& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);
  argv.push_back(program.data());
  std::vector<std::string> args = options.args;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    ::setsid();  // no controlling terminal: the screen is standard error
    if (options.inputIsNull) {
      int null = ::open("/dev/null", O_RDONLY);
      ::dup2(null, 0);
    } else {
      ::dup2(in[0], 0);
    }
    if (options.outputToNull) {
      int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 1);
    } else {
      ::dup2(out[1], 1);
    }
    ::dup2(err[1], 2);
    // The child's own copy of in[1] has to go: while any writer is open, the program would wait on
    // standard input and never see its end.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) ::close(fd);
    if (!options.workDir.empty() && ::chdir(options.workDir.c_str()) != 0) ::_exit(126);
    ::execve(program.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  ::signal(SIGPIPE, SIG_IGN);
  // With a blocking descriptor, one large write would stop the loop from draining the outputs.
  SetNonBlocking(in[1]);
  RunResult r;
  size_t written = 0;
  int inFd = in[1];
  if (options.input.empty()) {
    ::close(inFd);
    inFd = -1;
  }
  bool outOpen = true, errOpen = true;
  char buffer[65536];
  while (outOpen || errOpen) {
    pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {inFd, POLLOUT, 0}};
    // The 30 seconds limit the wait for the next event, not the whole run.
    int n = ::poll(fds, inFd >= 0 ? 3 : 2, 30000);
    if (n <= 0) {
      ::kill(pid, SIGKILL);  // a hang is a failure, not a stuck test run
      break;
    }
    for (int i = 0; i < 2; ++i) {
      // A closed writer may raise POLLHUP without POLLIN; the read then returns 0, which marks the
      // stream as finished.
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        (i == 0 ? r.out : r.err).append(buffer, static_cast<size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        ::close(fds[i].fd);
        (i == 0 ? outOpen : errOpen) = false;
      }
    }
    // poll skips negative descriptors, so a closed stream can keep its slot in the array.
    if (!outOpen) out[0] = -1;
    if (!errOpen) err[0] = -1;
    if (inFd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
      ssize_t put = ::write(inFd, options.input.data() + written, options.input.size() - written);
      if (put > 0) written += static_cast<size_t>(put);
      // A program may exit without reading all its input. The write then fails with EPIPE, and the
      // rest counts as sent so that the pipe is closed.
      if (put < 0 && errno != EAGAIN) written = options.input.size();
      if (written == options.input.size()) {
        ::close(inFd);
        inFd = -1;
      }
    }
  }
  if (inFd >= 0) ::close(inFd);
  int status = 0;
  ::waitpid(pid, &status, 0);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TempDir::TempDir() {
  // mkdtemp replaces the X's in place, so it needs a writable string.
  std::string pattern = (std::filesystem::temp_directory_path() / "vesk-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // Tests may leave read-only directories behind.
  for (auto& p : std::filesystem::recursive_directory_iterator(path_, ec))
    std::filesystem::permissions(p.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::Write(const std::string& relative, const std::string& contents) const {
  std::filesystem::path p = std::filesystem::path(path_) / relative;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream f(p, std::ios::binary);
  f << contents;
  return p.string();
}

std::string TempDir::Read(const std::string& relative) const {
  // A file that cannot be opened reads as an empty string.
  std::ifstream f(std::filesystem::path(path_) / relative, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

}  // namespace vesk::e2e
