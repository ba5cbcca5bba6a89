// The keyboard and the screen of the interactive functions on a POSIX
// host: the controlling terminal when there is one (posix_terminal.h);
// without one, keys are the bytes of standard input, decoded the same way,
// and nothing is drawn.
#include <errno.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/posix_io.h"
#include "platform/posix/posix_platform.h"

namespace vesk {

namespace {

class StandardInputSource : public ByteSource {
 public:
  ssize_t Read(char* buffer, size_t size) override {
    for (;;) {
      ssize_t n = ::read(0, buffer, size);
      if (n < 0 && errno == EINTR) {
        AfterInterrupt();
        continue;
      }
      return n;
    }
  }
  bool Wait(int milliseconds) override {
    struct pollfd p = {0, POLLIN, 0};
    for (;;) {
      int n = ::poll(&p, 1, milliseconds);
      if (n < 0 && errno == EINTR) {
        AfterInterrupt();
        continue;
      }
      return n != 0;
    }
  }
};

}  // namespace

ByteStream& PosixPlatform::StandardInput() {
  if (!stdin_) stdin_ = std::make_unique<ByteStream>(std::make_unique<StandardInputSource>());
  return *stdin_;
}

void PosixPlatform::ReturnUnreadInput() {
  if (!stdin_ || stdin_->Buffered() == 0) return;
  struct stat st;
  if (::fstat(0, &st) != 0 || !S_ISREG(st.st_mode)) return;
  ::lseek(0, -static_cast<off_t>(stdin_->Buffered()), SEEK_CUR);
}

void PosixPlatform::BeginKeyInput() { terminal_.BeginKeys(); }
void PosixPlatform::EndKeyInput() { terminal_.EndKeys(); }

int PosixPlatform::ReadKey() {
  if (terminal_.Available()) return terminal_.ReadKey();
  // In blocks where standard input can be repositioned: what is read ahead
  // stays in the one stream for the later keys, lines and statements of
  // the run, and a file gets it back at the end (ReturnUnreadInput).  From
  // a pipe a byte at a time, as bytes read ahead would be lost to the next
  // run of the script: `printf 'y7\r' | sh ask.sh` answers two runs.
  if (!stdinKeys_) {
    bool seekable = ::lseek(0, 0, SEEK_CUR) != -1;
    stdinKeys_ = std::make_unique<KeyDecoder>(
        StandardInput(), KeyDecoder::kEscapeWait,
        seekable ? KeyDecoder::Reading::kBlocks : KeyDecoder::Reading::kByteAtATime);
  }
  return stdinKeys_->Next();
}

bool PosixPlatform::GetCursor(int* row, int* column) {
  if (!terminal_.Available()) {
    *row = *column = 1;
    return true;
  }
  if (terminal_.CursorPosition(row, column)) return true;
  *row = 0;
  *column = 1;
  return false;
}

void PosixPlatform::SetCursor(int row, int column) { terminal_.MoveTo(row, column); }
void PosixPlatform::DrawText(std::string_view text) { terminal_.Draw(text); }

bool PosixPlatform::ScreenSize(int* rows, int* columns) {
  if (!terminal_.Available()) return false;
  terminal_.Size(rows, columns);
  return true;
}

}  // namespace vesk
