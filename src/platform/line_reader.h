// Line splitting shared by every text file the program reads.
//
// A line ends at CR, and an LF right after the CR belongs to that line end;
// an LF on its own also ends a line, because files written on the host end
// their lines that way.  The character 26 (Ctrl-Z) ends the file wherever it
// stands.  A last line without a line end is still a line.  Bytes pass
// through unchanged otherwise.
//
// The bytes come through a ByteStream.  A file opened by name has a stream
// of its own; standard input has one stream for the whole run, which every
// reader of it (the statement file, LINE, the keyboard without a terminal)
// shares, so that no reader loses the bytes another has buffered.
#ifndef VESK_PLATFORM_LINE_READER_H_
#define VESK_PLATFORM_LINE_READER_H_

#include <sys/types.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace vesk {

// Where the bytes come from: Read fills up to `size` bytes and answers the
// count, 0 at the end, -1 on a device error.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual ssize_t Read(char* buffer, size_t size) = 0;
  // Waits at most `milliseconds` for a byte to read (or the end).  False
  // when none came in time.  Sources that never make a reader wait answer
  // true.
  virtual bool Wait(int /*milliseconds*/) { return true; }
};

// A buffered stream of bytes from one source.
class ByteStream {
 public:
  static constexpr int kEnd = -1;    // the source is at its end
  static constexpr int kError = -2;  // the source failed

  explicit ByteStream(std::unique_ptr<ByteSource> source);

  // The next byte (0..255), kEnd or kError; both stay once reached.  With
  // `small`, an empty buffer is refilled with one byte only, so that bytes
  // nobody asked for stay with the source (keys typed ahead stay for the
  // shell).
  int Next(bool small = false);
  // Puts back the byte just read by Next (never kEnd or kError).
  void Unread() { --position_; }
  // Whether a byte (or the end) can be read within `milliseconds`.
  bool Ready(int milliseconds);
  // Bytes read from the source and not yet handed out.
  size_t Buffered() const { return filled_ - position_; }
  // The bytes buffered now, without handing them out, up to the first CR,
  // LF or Ctrl-Z among them: an LF owed to a CR is skipped and an empty
  // buffer refilled first.  `stop` is that byte (not handed out either), or
  // kNoStop when the buffer holds none; at the end or on an error the bytes
  // are empty and `stop` is kEnd or kError.  Take(n) hands out the first n
  // bytes.
  static constexpr int kNoStop = -3;
  struct LinePiece {
    std::string_view bytes;
    int stop;
  };
  LinePiece PeekLine() {
    if (skipLf_ || position_ == filled_) {
      int c = Next();
      if (c < 0) return {std::string_view(), c};
      Unread();
    }
    if (position_ < rareFrom_ || position_ > rareAt_) FindRareStop();
    const char* begin = buffer_ + position_;
    size_t span = rareAt_ - position_;
    if (const void* lf = std::memchr(begin, '\n', span)) {
      return {std::string_view(begin, static_cast<size_t>(static_cast<const char*>(lf) - begin)),
              '\n'};
    }
    int stop = rareAt_ < filled_ ? static_cast<unsigned char>(buffer_[rareAt_]) : kNoStop;
    return {std::string_view(begin, span), stop};
  }
  void Take(size_t n) { position_ += n; }
  // The way nearly every line of a file goes: when the buffer holds the
  // next line whole, ended by an LF with no CR or Ctrl-Z before it (and no
  // LF owed to a CR is pending), hands out its bytes and takes them and the
  // LF.  False, with nothing taken, in every other case, which PeekLine
  // then sorts out.
  bool TakeBufferedLine(std::string_view* bytes) {
    if (skipLf_ || position_ < rareFrom_ || position_ >= rareAt_) return false;
    const char* begin = buffer_ + position_;
    const void* lf = std::memchr(begin, '\n', rareAt_ - position_);
    if (lf == nullptr) return false;
    size_t n = static_cast<size_t>(static_cast<const char*>(lf) - begin);
    *bytes = std::string_view(begin, n);
    position_ += n + 1;
    return true;
  }
  // A CR has just ended a line (or was the Enter key): an LF that comes
  // next belongs to it and is skipped.  Deciding when the next byte is read
  // keeps a reader from waiting for a byte after a line that has ended.
  void SkipLfAfterCr() { skipLf_ = true; }

 private:
  int NextRaw(bool small);
  // Finds the first CR or Ctrl-Z at or after position_ (see rareAt_).
  void FindRareStop();

  std::unique_ptr<ByteSource> source_;
  char buffer_[4096];
  size_t position_ = 0;
  size_t filled_ = 0;
  bool ended_ = false;
  bool failed_ = false;
  bool skipLf_ = false;
  // The first CR or Ctrl-Z at or after rareFrom_ is at rareAt_ (filled_
  // when there is none).  Files with LF line ends hold neither, so one
  // search a buffer finds out; a line's end is then a single search for
  // the LF.  Other readers may move position_ either way: the answer holds
  // while position_ stays within [rareFrom_, rareAt_].  A refill voids it.
  static constexpr size_t kUnknown = static_cast<size_t>(-1);
  size_t rareFrom_ = kUnknown;
  size_t rareAt_ = 0;
};

class LineReader : public TextReader {
 public:
  // A reader with a stream of its own.
  explicit LineReader(std::unique_ptr<ByteSource> source);
  // A reader of a shared stream, which must outlive it.
  explicit LineReader(ByteStream& shared);
  LineStatus ReadLine(std::string* line, size_t limit) override;

 private:
  // ReadLine for a line that TakeBufferedLine cannot hand out whole.
  [[gnu::noinline]] LineStatus ReadPieces(std::string* line, size_t limit);

  std::unique_ptr<ByteStream> own_;
  ByteStream& stream_;
  bool ended_ = false;  // Ctrl-Z seen
};

}  // namespace vesk

#endif  // VESK_PLATFORM_LINE_READER_H_
