// Line splitting shared by every text file the program reads.
//
// A line ends at CR, and an LF right after the CR belongs to that line end;
// an LF on its own also ends a line, because files written on the host end
// their lines that way.  The character 26 (Ctrl-Z) ends the file wherever it
// stands.  A last line without a line end is still a line.  Bytes pass
// through unchanged otherwise.
#ifndef VESK_PLATFORM_LINE_READER_H_
#define VESK_PLATFORM_LINE_READER_H_

#include <sys/types.h>

#include <cstddef>
#include <string>

#include "platform/platform.h"

namespace vesk {

// Where the bytes come from: Read fills up to `size` bytes and answers the
// count, 0 at the end, -1 on a device error.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual ssize_t Read(char* buffer, size_t size) = 0;
};

class LineReader : public TextReader {
 public:
  explicit LineReader(std::unique_ptr<ByteSource> source);
  LineStatus ReadLine(std::string* line, size_t limit) override;

 private:
  // Next byte, or -1 at the end (also after Ctrl-Z), -2 on an error.
  int NextByte();
  // Puts one byte back (only ever the byte just read).
  void Unread() { --position_; }

  std::unique_ptr<ByteSource> source_;
  char buffer_[4096];
  size_t position_ = 0;
  size_t filled_ = 0;
  bool ended_ = false;
  bool failed_ = false;
};

}  // namespace vesk

#endif  // VESK_PLATFORM_LINE_READER_H_
