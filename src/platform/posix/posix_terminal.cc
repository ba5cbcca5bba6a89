#include "platform/posix/posix_terminal.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

#include "platform/posix/posix_io.h"

// ppoll waits for the terminal and for the caller's descriptor at once;
// elsewhere pselect waits for the terminal alone.
#if defined(__linux__) || defined(__FreeBSD__) || defined(__NetBSD__) || defined(__OpenBSD__)
#define VESK_HAVE_PPOLL 1
#endif

namespace vesk {

namespace {

// What the signal handlers need, kept where they can reach it.  Only
// async-signal-safe calls use it there: tcsetattr, tcgetpgrp, getpgrp,
// write, signal, sigaction, sigprocmask, raise.
volatile sig_atomic_t gFd = -1;
volatile sig_atomic_t gRaw = 0;        // the terminal is in raw mode
volatile sig_atomic_t gKeys = 0;       // keys are being read: raw mode wanted
volatile sig_atomic_t gInField = 0;    // the cursor rests in a field's row
volatile sig_atomic_t gContinued = 0;  // continued after a stop, not yet redrawn
struct termios gSaved;
struct termios gRawSettings;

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

// Raw mode, when keys are being read.  From the background the change
// stops the program (SIGTTOU) until it has the terminal, as a read would.
void SetRaw() {
  int fd = gFd;
  if (fd < 0 || !gKeys || gRaw) return;
  gRaw = 1;  // before the change: a signal in between puts it back
  if (::tcsetattr(fd, TCSANOW, &gRawSettings) != 0) gRaw = 0;
}

void SetHandler(int signal, void (*handler)(int)) {
  struct sigaction action = {};
  action.sa_handler = handler;
  ::sigfillset(&action.sa_mask);
  ::sigaction(signal, &action, nullptr);
}

// A signal that ends the process: the terminal back, then the end as the
// signal would have made it.  The signal is blocked while this handler
// runs and arrives, unhandled, as soon as the handler returns; a fault
// (SIGSEGV and the like) comes again when the instruction is retried.
void OnEndingSignal(int signal) {
  int saved = errno;
  PutBack();
  ::signal(signal, SIG_DFL);
  ::raise(signal);
  errno = saved;
}

// The stop signal (kill -TSTP; the Ctrl-Z key is a key while raw): the
// terminal back as the shell wants it, then the stop, within this handler.
// When the program is continued it goes on here.
void OnStop(int signal) {
  int saved = errno;
  PutBack();
  ::signal(signal, SIG_DFL);
  sigset_t set, old;
  ::sigemptyset(&set);
  ::sigaddset(&set, signal);
  ::sigprocmask(SIG_UNBLOCK, &set, &old);
  ::raise(signal);
  ::sigprocmask(SIG_SETMASK, &old, nullptr);
  SetHandler(signal, OnStop);
  errno = saved;
}

// Continued after a stop (SIGSTOP too): raw mode again when this process
// has the terminal (in the background it belongs to someone else, and the
// key reading tries again), and a note for the key reading that the screen
// has been others' meanwhile.
void OnContinue(int) {
  int saved = errno;
  int fd = gFd;
  if (fd >= 0 && ::tcgetpgrp(fd) == ::getpgrp()) SetRaw();
  gContinued = 1;
  errno = saved;
}

// Every signal whose default action ends the process and that a handler
// can catch; the real-time signals are added at run time.
constexpr int kEndingSignals[] = {
    SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT,   SIGBUS,  SIGFPE,
    SIGUSR1, SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,   SIGXCPU, SIGXFSZ,
    SIGVTALRM, SIGPROF, SIGSYS,
#ifdef SIGEMT
    SIGEMT,
#endif
#ifdef __linux__  // elsewhere these are ignored by default, or missing
    SIGIO, SIGPWR, SIGSTKFLT,
#endif
};

// The signals taken over while keys are read, with the actions they had
// before, which come back when the keys end: nothing installed here
// outlives the function that reads keys.
struct TakenSignal {
  int signal;
  struct sigaction old;
};
TakenSignal gTaken[96];
int gTakenCount = 0;

// Takes over a signal only where its default action stands: one that the
// caller ignores stays ignored, and a handler that is already there (a
// profiler's, a sanitizer's, the shell's own when we run inside it) stays
// in charge.
void HandleIfDefault(int signal, void (*handler)(int)) {
  struct sigaction old;
  if (gTakenCount == static_cast<int>(std::size(gTaken))) return;
  if (::sigaction(signal, nullptr, &old) != 0) return;
  if ((old.sa_flags & SA_SIGINFO) != 0 || old.sa_handler != SIG_DFL) return;
  gTaken[gTakenCount++] = {signal, old};
  SetHandler(signal, handler);
}

void InstallHandlers() {
  if (gTakenCount != 0) return;
  for (int signal : kEndingSignals) HandleIfDefault(signal, OnEndingSignal);
#if defined(SIGRTMIN) && defined(SIGRTMAX)
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) HandleIfDefault(signal, OnEndingSignal);
#endif
  HandleIfDefault(SIGTSTP, OnStop);
  HandleIfDefault(SIGCONT, OnContinue);
}

void RemoveHandlers() {
  while (gTakenCount > 0) {
    --gTakenCount;
    ::sigaction(gTaken[gTakenCount].signal, &gTaken[gTakenCount].old, nullptr);
  }
}

// The signal that a byte read from the raw terminal stands for: the
// interrupt or the quit character, as the terminal's settings name them,
// while the terminal makes signals of them.  0 for any other byte.
int SignalOfByte(unsigned char c) {
  if ((gSaved.c_lflag & ISIG) == 0) return 0;
  cc_t interrupt = gSaved.c_cc[VINTR];
  cc_t quit = gSaved.c_cc[VQUIT];
  if (interrupt != _POSIX_VDISABLE && c == interrupt) return SIGINT;
  if (quit != _POSIX_VDISABLE && c == quit) return SIGQUIT;
  return 0;
}

// Whether the signal, once sent, can end this run: it is neither ignored
// nor blocked here.  Inside a shell the quit signal always ends the run:
// shells ignore it for themselves, not for the programs they run.
bool SignalCanEnd(int signal, bool embedded) {
  if (embedded && signal == SIGQUIT) return true;
  struct sigaction action;
  sigset_t blocked;
  if (::sigaction(signal, nullptr, &action) == 0 && (action.sa_flags & SA_SIGINFO) == 0 &&
      action.sa_handler == SIG_IGN)
    return false;
  return ::sigprocmask(SIG_BLOCK, nullptr, &blocked) != 0 || !::sigismember(&blocked, signal);
}

// A signal key read while the terminal is raw: what the terminal would
// have done with it.  The terminal is put back first (and a line end
// written after a field), so that whoever acts on the signal finds it as
// it was; then the signal goes to the foreground process group, this
// process with the shell and the rest of the job, as the terminal sends
// it.  The program ends by it here, through the handler.  Inside a shell,
// the shell's own handling takes note of it (or ends the shell, as for
// any program of a script) and the run ends with the shell's code, else
// with the code of a program ended by the signal; nothing is applied.
// The function returns only where the signal is ignored or blocked: then
// the key is gone, as it is for every other program, and reading goes on.
void SignalKey(int signal, bool embedded) {
  if (!SignalCanEnd(signal, embedded)) {
    ::kill(0, signal);
    return;
  }
  PutBack();
  ::kill(0, signal);
  if (embedded) {
    AfterInterrupt();
    throw RunEnded{128 + signal, false};
  }
  // A handler other than ours let the program go on: end it all the same.
  ::signal(signal, SIG_DFL);
  ::raise(signal);
  ::_exit(128 + signal);
}

// Acts on the signal keys among the bytes read and takes them out: they
// are no keys.  Answers how many bytes are left.
ssize_t TakeSignalKeys(char* buffer, ssize_t n, bool embedded) {
  ssize_t kept = 0;
  for (ssize_t i = 0; i < n; ++i) {
    int signal = SignalOfByte(static_cast<unsigned char>(buffer[i]));
    if (signal != 0) {
      SignalKey(signal, embedded);
      continue;
    }
    buffer[kept++] = buffer[i];
  }
  return kept;
}

// The shell that ran the program has gone while keys were awaited: the
// terminal back, then the end that a write of the changes would have
// brought (SIGPIPE).  The shell's own shell may have taken the terminal
// back already and made this process a background one: with SIGTTOU
// blocked the settings go back all the same.
[[noreturn]] void EndForGoneCaller() {
  sigset_t all, pipe;
  ::sigfillset(&all);
  ::sigprocmask(SIG_SETMASK, &all, nullptr);
  PutBack();
  ::signal(SIGPIPE, SIG_DFL);
  ::raise(SIGPIPE);
  ::sigemptyset(&pipe);
  ::sigaddset(&pipe, SIGPIPE);
  ::sigprocmask(SIG_UNBLOCK, &pipe, nullptr);
  ::_exit(128 + SIGPIPE);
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
    if (n < 0 && errno == EINTR) {
      AfterInterrupt();
      continue;
    }
    return n != 0;  // an error counts as ready: the read reports it
  }
}

}  // namespace

// Bytes from the terminal.  Bytes read while looking for the cursor report
// are kept here, in front of what the terminal still holds.
class TerminalSource : public ByteSource {
 public:
  TerminalSource(int fd, bool embedded) : fd_(fd), embedded_(embedded) {}

  ssize_t Read(char* buffer, size_t size) override {
    if (!early_.empty()) {
      size_t n = std::min(size, early_.size());
      early_.copy(buffer, n);
      early_.erase(0, n);
      return static_cast<ssize_t>(n);
    }
    for (;;) {
      ssize_t n = ::read(fd_, buffer, size);
      if (n < 0 && errno == EINTR) {
        AfterInterrupt();
        continue;
      }
      if (n > 0) {
        n = TakeSignalKeys(buffer, n, embedded_);
        if (n == 0) continue;  // only signal keys that changed nothing
      }
      return n;
    }
  }
  bool Wait(int milliseconds) override {
    return !early_.empty() || WaitReadable(fd_, milliseconds);
  }
  // Whether bytes read while looking for the cursor report wait here.
  bool HoldsBytes() const { return !early_.empty(); }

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
      if (n < 0 && errno == EINTR) {
        AfterInterrupt();
        continue;
      }
      if (n <= 0) break;
      n = TakeSignalKeys(buffer, n, embedded_);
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
  bool embedded_;
  std::string early_;
};

PosixTerminal::~PosixTerminal() {
  PutBack();
  RemoveHandlers();
  gKeys = 0;
  gContinued = 0;
  if (fd_ >= 0) {
    gFd = -1;
    ::close(fd_);
  }
}

bool PosixTerminal::Available() {
  if (fd_ == -2) {
    fd_ = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd_ >= 0 && ::tcgetattr(fd_, &gSaved) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
    if (fd_ >= 0) {
      gFd = fd_;
      auto source = std::make_unique<TerminalSource>(fd_, embedded_);
      source_ = source.get();
      stream_ = std::make_unique<ByteStream>(std::move(source));
      // Keys typed ahead of what the program reads stay for the shell.
      decoder_ = std::make_unique<KeyDecoder>(*stream_, KeyDecoder::kEscapeWait,
                                              KeyDecoder::Reading::kByteAtATime);
    }
  }
  return fd_ >= 0 || lost_;
}

void PosixTerminal::BeginKeys() {
  if (!Available() || lost_ || gKeys) return;
  InstallHandlers();
  gRawSettings = gSaved;
  gRawSettings.c_iflag &= ~(ICRNL | INLCR | IGNCR | IXON | ISTRIP);
  gRawSettings.c_lflag &= ~(ICANON | ECHO | ECHONL | ISIG | IEXTEN);
  gRawSettings.c_cc[VMIN] = 1;
  gRawSettings.c_cc[VTIME] = 0;
  gContinued = 0;
  gKeys = 1;
  SetRaw();
}

void PosixTerminal::EndKeys() {
  gKeys = 0;
  if (fd_ >= 0 && gRaw) {
    ::tcsetattr(fd_, TCSANOW, &gSaved);
    gRaw = 0;
  }
  RemoveHandlers();
}

int PosixTerminal::ReadKey() {
  if (!Available() || lost_) return -1;
  // A key read already, or the scan code of one, comes at once.
  if (!decoder_->ScanPending() && stream_->Buffered() == 0 && !source_->HoldsBytes()) {
    if (!WaitForKey()) return Platform::kRedrawKey;
  }
  return decoder_->Next();
}

// Waits until the terminal has a byte to read.  False when the program was
// stopped and continued first: raw mode is back (when the program has the
// terminal), and what shows is to be drawn again.
bool PosixTerminal::WaitForKey() {
  // SIGCONT waits while the note is looked at and comes only within
  // ppoll or pselect, so that none slips in between.
  sigset_t block, old;
  ::sigemptyset(&block);
  ::sigaddset(&block, SIGCONT);
  ::sigprocmask(SIG_BLOCK, &block, &old);
  bool ready = true;
  for (;;) {
    // Continued in the background, raw mode could not be set then.  Set
    // now, it stops the program until it is in the foreground again, so
    // nothing is drawn while the terminal is the shell's.
    SetRaw();
    if (gContinued) {
      gContinued = 0;
      ready = false;
      break;
    }
    int n;
#ifdef VESK_HAVE_PPOLL
    struct pollfd p[2] = {{fd_, POLLIN, 0}, {caller_, 0, 0}};
    n = ::ppoll(p, caller_ >= 0 ? 2 : 1, nullptr, &old);
    if (n > 0 && caller_ >= 0 && p[1].revents != 0) EndForGoneCaller();
#else
    if (fd_ < FD_SETSIZE) {
      fd_set readable;
      FD_ZERO(&readable);
      FD_SET(fd_, &readable);
      n = ::pselect(fd_ + 1, &readable, nullptr, nullptr, nullptr, &old);
    } else {  // beyond what select takes: SIGCONT may slip in, a key then wakes it
      ::sigprocmask(SIG_SETMASK, &old, nullptr);
      struct pollfd p = {fd_, POLLIN, 0};
      n = ::poll(&p, 1, -1);
      int error = errno;
      ::sigprocmask(SIG_BLOCK, &block, nullptr);
      errno = error;
    }
#endif
    if (n < 0 && errno == EINTR) {
      // With SIGCONT let through, as the run may end here.
      ::sigprocmask(SIG_SETMASK, &old, nullptr);
      AfterInterrupt();
      ::sigprocmask(SIG_BLOCK, &block, nullptr);
      continue;
    }
    if (n != 0) break;  // an error: the read reports it
  }
  ::sigprocmask(SIG_SETMASK, &old, nullptr);
  return ready;
}

bool PosixTerminal::CursorPosition(int* row, int* column) {
  if (!Available() || lost_ || !reportsCursor_) return false;
  bool wasReadingKeys = gKeys;
  BeginKeys();
  bool answered = WriteRaw("\x1b[6n") &&
                  source_->ReadReport(kReportWait, row, column);
  if (!wasReadingKeys) EndKeys();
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

void PutTerminalBack() { PutBack(); }

}  // namespace vesk
