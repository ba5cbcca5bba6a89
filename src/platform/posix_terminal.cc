#include "platform/posix_terminal.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <utility>

#include "platform/posix_io.h"

namespace vesk {

namespace {

// What the signal handlers need, kept where they can reach it.  Only
// async-signal-safe calls use it there: tcsetattr, write, signal, raise.
volatile sig_atomic_t gFd = -1;
volatile sig_atomic_t gRaw = 0;      // the terminal is in raw mode
volatile sig_atomic_t gInField = 0;  // the cursor rests in a field's row
struct termios gSaved;

constexpr int kHandledSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void PutBack() {
  int fd = gFd;
  if (fd < 0) return;
  if (gRaw) {
    ::tcsetattr(fd, TCSANOW, &gSaved);
    gRaw = 0;
  }
  if (gInField) {
    gInField = 0;
    ssize_t ignored = ::write(fd, "\r\n", 2);
    (void)ignored;
  }
}

void OnSignal(int signal) {
  int saved = errno;
  PutBack();
  // Ends the process as the signal would have: it is blocked while this
  // handler runs and arrives, unhandled, as soon as the handler returns.
  ::signal(signal, SIG_DFL);
  ::raise(signal);
  errno = saved;
}

void InstallHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (int signal : kHandledSignals) {
    struct sigaction old;
    if (::sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    ::sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
  }
}

// The quit key: the run ends at once, as that key ends other programs.
[[noreturn]] void Quit() {
  PutBack();
  ::signal(SIGQUIT, SIG_DFL);
  sigset_t set;
  ::sigemptyset(&set);
  ::sigaddset(&set, SIGQUIT);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(SIGQUIT);
  ::_exit(128 + SIGQUIT);  // only when SIGQUIT cannot end the process
}

bool IsQuitByte(unsigned char c) {
  cc_t quit = gSaved.c_cc[VQUIT];
  return quit != _POSIX_VDISABLE && c == quit;
}

long long NowMs() {
  struct timespec ts;
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

bool WaitReadable(int fd, int milliseconds) {
  struct pollfd p = {fd, POLLIN, 0};
  for (;;) {
    int n = ::poll(&p, 1, milliseconds);
    if (n < 0 && errno == EINTR) continue;
    return n != 0;  // an error counts as ready: the read reports it
  }
}

}  // namespace

// Bytes from the terminal.  Bytes read while looking for the cursor report
// are kept here, in front of what the terminal still holds.
class TerminalSource : public ByteSource {
 public:
  explicit TerminalSource(int fd) : fd_(fd) {}

  ssize_t Read(char* buffer, size_t size) override {
    if (!early_.empty()) {
      size_t n = std::min(size, early_.size());
      early_.copy(buffer, n);
      early_.erase(0, n);
      return static_cast<ssize_t>(n);
    }
    for (;;) {
      ssize_t n = ::read(fd_, buffer, size);
      if (n < 0 && errno == EINTR) continue;
      for (ssize_t i = 0; i < n; ++i)
        if (IsQuitByte(static_cast<unsigned char>(buffer[i]))) Quit();
      return n;
    }
  }
  bool Wait(int milliseconds) override {
    return !early_.empty() || WaitReadable(fd_, milliseconds);
  }

  // Waits for "ESC [ row ; column R"; every other byte stays for the keys.
  bool ReadReport(int milliseconds, int* row, int* column) {
    long long deadline = NowMs() + milliseconds;
    std::string seen;
    for (;;) {
      if (FindReport(&seen, row, column)) return true;
      long long left = deadline - NowMs();
      if (left <= 0 || !WaitReadable(fd_, static_cast<int>(left))) break;
      char buffer[64];
      ssize_t n = ::read(fd_, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      for (ssize_t i = 0; i < n; ++i)
        if (IsQuitByte(static_cast<unsigned char>(buffer[i]))) Quit();
      seen.append(buffer, static_cast<size_t>(n));
    }
    early_ += seen;
    return false;
  }

 private:
  bool FindReport(std::string* seen, int* row, int* column) {
    for (size_t start = seen->find("\x1b["); start != std::string::npos;
         start = seen->find("\x1b[", start + 1)) {
      size_t i = start + 2;
      int numbers[2] = {0, 0};
      bool ok = true;
      for (int k = 0; k < 2 && ok; ++k) {
        size_t first = i;
        while (i < seen->size() && (*seen)[i] >= '0' && (*seen)[i] <= '9' && i - first < 5)
          numbers[k] = numbers[k] * 10 + ((*seen)[i++] - '0');
        ok = i > first && i < seen->size() && (*seen)[i] == (k == 0 ? ';' : 'R');
        ++i;
      }
      if (!ok) continue;
      early_ += seen->substr(0, start);
      early_ += seen->substr(i);
      seen->clear();
      *row = numbers[0];
      *column = numbers[1];
      return true;
    }
    return false;
  }

  int fd_;
  std::string early_;
};

bool PosixTerminal::Available() {
  if (fd_ == -2) {
    fd_ = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd_ >= 0 && ::tcgetattr(fd_, &gSaved) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
    if (fd_ >= 0) {
      gFd = fd_;
      auto source = std::make_unique<TerminalSource>(fd_);
      source_ = source.get();
      stream_ = std::make_unique<ByteStream>(std::move(source));
      decoder_ = std::make_unique<KeyDecoder>(*stream_);
    }
  }
  return fd_ >= 0 || lost_;
}

void PosixTerminal::BeginKeys() {
  if (!Available() || lost_ || gRaw) return;
  InstallHandlers();
  struct termios raw = gSaved;
  raw.c_iflag &= ~(ICRNL | INLCR | IGNCR | IXON | ISTRIP);
  raw.c_lflag &= ~(ICANON | ECHO | ECHONL | ISIG | IEXTEN);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  gRaw = 1;  // before the change: a signal in between puts it back
  if (::tcsetattr(fd_, TCSANOW, &raw) != 0) gRaw = 0;
}

void PosixTerminal::EndKeys() {
  if (fd_ < 0 || !gRaw) return;
  ::tcsetattr(fd_, TCSANOW, &gSaved);
  gRaw = 0;
}

int PosixTerminal::ReadKey() {
  if (!Available() || lost_) return -1;
  return decoder_->Next();
}

bool PosixTerminal::CursorPosition(int* row, int* column) {
  if (!Available() || lost_ || !reportsCursor_) return false;
  bool wasRaw = gRaw;
  BeginKeys();
  bool answered = WriteRaw("\x1b[6n") &&
                  source_->ReadReport(kReportWait, row, column);
  if (!wasRaw) EndKeys();
  if (!answered) reportsCursor_ = false;
  return answered;
}

void PosixTerminal::Size(int* rows, int* columns) {
  struct winsize ws = {};
  bool known = Available() && !lost_ && ::ioctl(fd_, TIOCGWINSZ, &ws) == 0;
  *rows = known && ws.ws_row > 0 ? ws.ws_row : 24;
  *columns = known && ws.ws_col > 0 ? ws.ws_col : 80;
}

void PosixTerminal::MoveTo(int row, int column) {
  if (!Available() || lost_) return;
  std::string move;
  if (row <= 0) {
    move = "\r";
    if (column > 1) move += "\x1b[" + std::to_string(column - 1) + "C";
  } else {
    move = "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
  }
  WriteRaw(move);
}

void PosixTerminal::Draw(std::string_view text) {
  if (!Available() || lost_) return;
  gInField = 1;
  WriteRaw(text);
}

bool PosixTerminal::Write(std::string_view text) {
  if (!Available() || lost_) return false;
  gInField = 0;
  return WriteRaw(text);
}

void PosixTerminal::NoteOtherOutput() { gInField = 0; }

bool PosixTerminal::FieldShown() const { return gInField != 0; }

void PosixTerminal::Restore() { PutBack(); }

bool PosixTerminal::WriteRaw(std::string_view text) {
  if (WriteAll(fd_, text)) return true;
  Lose();
  return false;
}

void PosixTerminal::Lose() {
  gInField = 0;
  PutBack();
  lost_ = true;
}

}  // namespace vesk
