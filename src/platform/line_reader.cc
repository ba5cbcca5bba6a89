#include "platform/line_reader.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vesk {

namespace {
constexpr char kCtrlZ = 26;

// The first CR, LF or Ctrl-Z in [begin, begin + size), or nullptr.  Lines
// are short and these bytes rare, so three vectorised searches beat a loop
// over every byte: the LF bounds the other two.
const char* FindLineStop(const char* begin, size_t size) {
  const char* found = static_cast<const char*>(std::memchr(begin, '\n', size));
  size_t span = found != nullptr ? static_cast<size_t>(found - begin) : size;
  if (const char* cr = static_cast<const char*>(std::memchr(begin, '\r', span))) {
    found = cr;
    span = static_cast<size_t>(cr - begin);
  }
  if (const char* z = static_cast<const char*>(std::memchr(begin, kCtrlZ, span))) found = z;
  return found;
}
}  // namespace

ByteStream::ByteStream(std::unique_ptr<ByteSource> source)
    : source_(std::move(source)) {}

int ByteStream::Next(bool small) {
  int c = NextRaw(small);
  if (skipLf_) {
    skipLf_ = false;
    if (c == '\n') c = NextRaw(small);
  }
  return c;
}

int ByteStream::NextRaw(bool small) {
  if (position_ == filled_) {
    if (failed_) return kError;
    if (ended_) return kEnd;
    ssize_t n = source_->Read(buffer_, small ? 1 : sizeof buffer_);
    if (n < 0) {
      failed_ = true;
      return kError;
    }
    if (n == 0) {
      ended_ = true;
      return kEnd;
    }
    position_ = 0;
    filled_ = static_cast<size_t>(n);
  }
  return static_cast<unsigned char>(buffer_[position_++]);
}

std::string_view ByteStream::Peek() {
  if (skipLf_ || position_ == filled_) {
    if (Next() < 0) return std::string_view();
    Unread();
  }
  return std::string_view(buffer_ + position_, filled_ - position_);
}

bool ByteStream::Ready(int milliseconds) {
  return position_ < filled_ || ended_ || failed_ || source_->Wait(milliseconds);
}

LineReader::LineReader(std::unique_ptr<ByteSource> source)
    : own_(std::make_unique<ByteStream>(std::move(source))), stream_(*own_) {}

LineReader::LineReader(ByteStream& shared) : stream_(shared) {}

LineStatus LineReader::ReadLine(std::string* line, size_t limit) {
  line->clear();
  bool any = false;  // whether a byte of this line (or its end) was taken
  for (;;) {
    if (ended_) return any ? LineStatus::kLine : LineStatus::kEnd;
    std::string_view bytes = stream_.Peek();
    if (bytes.empty()) {
      // A failure part-way ends the reading: the caller must never see the
      // same statement twice, so a half-read line is not handed out.
      if (stream_.Next() == ByteStream::kError) return LineStatus::kError;
      return any ? LineStatus::kLine : LineStatus::kEnd;
    }
    // The line's bytes in this buffer go over in one piece.
    const char* stop = FindLineStop(bytes.data(), bytes.size());
    size_t n = stop != nullptr ? static_cast<size_t>(stop - bytes.data()) : bytes.size();
    if (n > 0) {
      any = true;
      if (line->size() < limit) line->append(bytes.data(), std::min(n, limit - line->size()));
    }
    stream_.Take(n);
    if (stop == nullptr) continue;
    stream_.Take(1);
    if (*stop == kCtrlZ) {
      ended_ = true;
      continue;
    }
    if (*stop == '\r') stream_.SkipLfAfterCr();
    return LineStatus::kLine;
  }
}

}  // namespace vesk
