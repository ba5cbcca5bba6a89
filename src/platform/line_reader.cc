#include "platform/line_reader.h"

#include <utility>

namespace vesk {

namespace {
constexpr int kCtrlZ = 26;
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

bool ByteStream::Ready(int milliseconds) {
  return position_ < filled_ || ended_ || failed_ || source_->Wait(milliseconds);
}

LineReader::LineReader(std::unique_ptr<ByteSource> source)
    : own_(std::make_unique<ByteStream>(std::move(source))), stream_(*own_) {}

LineReader::LineReader(ByteStream& shared) : stream_(shared) {}

int LineReader::NextByte() {
  if (ended_) return ByteStream::kEnd;
  int c = stream_.Next();
  if (c == kCtrlZ) {
    ended_ = true;
    return ByteStream::kEnd;
  }
  return c;
}

LineStatus LineReader::ReadLine(std::string* line, size_t limit) {
  line->clear();
  int c = NextByte();
  if (c == ByteStream::kEnd) return LineStatus::kEnd;
  // A failure part-way ends the reading: the caller must never see the same
  // statement twice, so a half-read line is not handed out.
  while (c >= 0 && c != '\r' && c != '\n') {
    if (line->size() < limit) line->push_back(static_cast<char>(c));
    c = NextByte();
  }
  if (c == ByteStream::kError) return LineStatus::kError;
  if (c == '\r') stream_.SkipLfAfterCr();
  return LineStatus::kLine;
}

}  // namespace vesk
