#include "platform/line_reader.h"

#include <utility>

namespace vesk {

namespace {
constexpr int kEndOfData = -1;
constexpr int kReadError = -2;
constexpr int kCtrlZ = 26;
}  // namespace

LineReader::LineReader(std::unique_ptr<ByteSource> source)
    : source_(std::move(source)) {}

int LineReader::NextByte() {
  if (failed_) return kReadError;
  if (ended_) return kEndOfData;
  if (position_ == filled_) {
    ssize_t n = source_->Read(buffer_, sizeof buffer_);
    if (n < 0) {
      failed_ = true;
      return kReadError;
    }
    if (n == 0) {
      ended_ = true;
      return kEndOfData;
    }
    position_ = 0;
    filled_ = static_cast<size_t>(n);
  }
  int c = static_cast<unsigned char>(buffer_[position_++]);
  if (c == kCtrlZ) {
    ended_ = true;
    return kEndOfData;
  }
  return c;
}

LineStatus LineReader::ReadLine(std::string* line, size_t limit) {
  line->clear();
  int c = NextByte();
  if (c == kEndOfData) return LineStatus::kEnd;
  // A failure part-way ends the reading: the caller must never see the same
  // statement twice, so a half-read line is not handed out.
  while (c >= 0 && c != '\r' && c != '\n') {
    if (line->size() < limit) line->push_back(static_cast<char>(c));
    c = NextByte();
  }
  if (c == kReadError) return LineStatus::kError;
  if (c == '\r') {
    int next = NextByte();
    if (next == kReadError) return LineStatus::kError;
    // Only a byte that was really read can be put back; the end stays ended.
    if (next >= 0 && next != '\n') Unread();
  }
  return LineStatus::kLine;
}

}  // namespace vesk
