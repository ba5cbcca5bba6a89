#include "platform/line_reader.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vesk {

namespace {
constexpr char kCtrlZ = 26;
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
    rareFrom_ = kUnknown;
  }
  return static_cast<unsigned char>(buffer_[position_++]);
}

void ByteStream::FindRareStop() {
  const char* begin = buffer_ + position_;
  size_t span = filled_ - position_;
  if (const char* cr = static_cast<const char*>(std::memchr(begin, '\r', span))) {
    span = static_cast<size_t>(cr - begin);
  }
  // A Ctrl-Z after the CR is found again when the CR has been passed.
  if (const char* z = static_cast<const char*>(std::memchr(begin, kCtrlZ, span))) {
    span = static_cast<size_t>(z - begin);
  }
  rareFrom_ = position_;
  rareAt_ = position_ + span;
}

bool ByteStream::Ready(int milliseconds) {
  return position_ < filled_ || ended_ || failed_ || source_->Wait(milliseconds);
}

LineReader::LineReader(std::unique_ptr<ByteSource> source)
    : own_(std::make_unique<ByteStream>(std::move(source))), stream_(*own_) {}

LineReader::LineReader(ByteStream& shared) : stream_(shared) {}

LineStatus LineReader::ReadLine(std::string* line, size_t limit) {
  std::string_view whole;
  if (!ended_ && stream_.TakeBufferedLine(&whole)) {
    line->clear();
    line->append(whole.data(), std::min(whole.size(), limit));
    return LineStatus::kLine;
  }
  return ReadPieces(line, limit);
}

LineStatus LineReader::ReadPieces(std::string* line, size_t limit) {
  line->clear();
  bool any = false;  // whether a byte of this line (or its end) was taken
  for (;;) {
    if (ended_) return any ? LineStatus::kLine : LineStatus::kEnd;
    // The line's bytes in this buffer go over in one piece.
    ByteStream::LinePiece piece = stream_.PeekLine();
    // A failure part-way ends the reading: the caller must never see the
    // same statement twice, so a half-read line is not handed out.
    if (piece.stop == ByteStream::kError) return LineStatus::kError;
    if (piece.stop == ByteStream::kEnd) return any ? LineStatus::kLine : LineStatus::kEnd;
    size_t n = piece.bytes.size();
    if (n > 0) {
      any = true;
      if (line->size() < limit) line->append(piece.bytes.data(), std::min(n, limit - line->size()));
    }
    stream_.Take(n);
    if (piece.stop == ByteStream::kNoStop) continue;
    stream_.Take(1);
    if (piece.stop == kCtrlZ) {
      ended_ = true;
      continue;
    }
    if (piece.stop == '\r') stream_.SkipLfAfterCr();
    return LineStatus::kLine;
  }
}

}  // namespace vesk
