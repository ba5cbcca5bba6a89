/*
 * Decodes terminal bytes one key per call to Next, using a ByteStream for lookahead and for
 * putting a byte back. After ESC [ or ESC O, control passes to a sequence parser, which consumes
 * bytes through SequenceByte and answers a scan code or 0. Next holds a found scan code in
 * pendingScan_ and returns 0 first, so the caller must call again to get the code; a 0 from a
 * parser sends the loop on to the next key.
 */
#include "platform/key_decoder.h"

#include <string>

namespace vesk {

namespace {

constexpr int kEsc = 27;

int ScanOfFinal(char final) {
  switch (final) {
    case 'A': return 72;
    case 'B': return 80;
    case 'C': return 77;
    case 'D': return 75;
    case 'H': return 71;
    case 'F': return 79;
    default: return 0;
  }
}

int ScanOfTilde(int number) {
  switch (number) {
    case 1: case 7: return 71;
    case 2: return 82;
    case 3: return 83;
    case 4: case 8: return 79;
    case 5: return 73;
    case 6: return 81;
    case 23: return 133;
    case 24: return 134;
    default: break;
  }
  // Number 16 belongs to no key, so the two runs need separate bases: 15 gives 63 and 17 gives 64.
  if (number >= 11 && number <= 15) return 59 + number - 11;
  if (number >= 17 && number <= 21) return 64 + number - 17;
  return 0;
}

// The parameters of a sequence: only none, one number, or a number with
// the modifier 1 (none pressed) stand for a plain key.
bool PlainParameters(const std::string& p, int* number) {
  *number = 0;
  size_t i = 0;
  for (; i < p.size() && p[i] >= '0' && p[i] <= '9'; ++i) {
    // Digits stop accumulating at 1000, so a long run cannot overflow the int; the value stays
    // under 10000, which matches no key.
    if (*number < 1000) *number = *number * 10 + (p[i] - '0');
  }
  if (i == p.size()) return true;
  return p.substr(i) == ";1";
}

}  // namespace

int KeyDecoder::SequenceByte() {
  if (!stream_.Ready(escapeWait_)) return -1;
  int c = stream_.Next(small_);
  // Folds kError into -1, so callers see a timeout, the end and a failure alike.
  return c < 0 ? -1 : c;
}

int KeyDecoder::ControlSequence() {
  int c = SequenceByte();
  if (c == '[') {  // the Linux console's F1..F5
    c = SequenceByte();
    return c >= 'A' && c <= 'E' ? 59 + c - 'A' : 0;
  }
  std::string parameters;
  bool intermediates = false;
  int length = 0;
  for (; c >= 0x30 && c <= 0x3F; c = SequenceByte()) {
    // The count carries on into the next loop: 20 parameter bytes and 13 intermediates also exceed
    // 32.
    if (++length > kLongestSequence) return 0;
    parameters.push_back(static_cast<char>(c));
  }
  for (; c >= 0x20 && c <= 0x2F; c = SequenceByte()) {
    if (++length > kLongestSequence) return 0;
    intermediates = true;
  }
  if (c < 0x40 || c > 0x7E) {
    // Cut short: what came is dropped; a byte that cannot belong to a
    // sequence is a key of its own.
    if (c >= 0) stream_.Unread();
    return 0;
  }
  int number = 0;
  if (intermediates || !PlainParameters(parameters, &number)) return 0;
  if (c == '~') return ScanOfTilde(number);
  if (c == 'Z' && parameters.empty()) return 15;
  // Letter keys accept no number, 0 or 1: ESC [ 1 A is Up, ESC [ 5 A is dropped.
  if (number > 1) return 0;
  return ScanOfFinal(static_cast<char>(c));
}

int KeyDecoder::ShiftThreeSequence() {
  int c = SequenceByte();
  bool parameters = false;
  int length = 0;
  for (; c >= 0x30 && c <= 0x3F; c = SequenceByte()) {
    if (++length > kLongestSequence) return 0;
    parameters = true;
  }
  if (c < 0x40 || c > 0x7E) {
    if (c >= 0) stream_.Unread();
    return 0;
  }
  if (parameters) return 0;
  if (c >= 'P' && c <= 'S') return 59 + c - 'P';
  return ScanOfFinal(static_cast<char>(c));
}

int KeyDecoder::Next() {
  if (pendingScan_ >= 0) {
    int scan = pendingScan_;
    pendingScan_ = -1;
    return scan;
  }
  for (;;) {
    int c = stream_.Next(small_);
    if (c < 0) return -1;
    switch (c) {
      case 0: pendingScan_ = 3; return 0;
      case 127: return 8;
      case '\n': return 13;
      case '\r': stream_.SkipLfAfterCr(); return 13;
      default: break;
    }
    if (c != kEsc) return c;
    int scan = 0;
    // Asked before reading, so a lone Esc is answered without blocking for another byte.
    if (!stream_.Ready(escapeWait_)) return kEsc;
    int next = stream_.Next(small_);
    if (next < 0) return kEsc;
    if (next == '[') {
      scan = ControlSequence();
    } else if (next == 'O') {
      scan = ShiftThreeSequence();
    } else if (next == kEsc) {
      stream_.Unread();
      return kEsc;
    }
    if (scan > 0) {
      pendingScan_ = scan;
      return 0;
    }
    // An unknown sequence or an Alt key: read and dropped.
  }
}

}  // namespace vesk
