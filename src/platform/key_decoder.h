// Turns the bytes a terminal sends into the key codes of a PC keyboard.
//
// Plain bytes are keys as they stand, with the terminal's habits mended:
// DEL (127) is Backspace (8), LF is Enter (13) like CR, and an LF right
// after a CR belongs to it.  The escape sequences of the cursor and editing
// keys become code 0 followed by the key's scan code:
//   ESC [ A/B/C/D   Up 72, Down 80, Right 77, Left 75 (also ESC O A..D)
//   ESC [ H, ESC O H, ESC [ 1 ~, ESC [ 7 ~    Home 71
//   ESC [ F, ESC O F, ESC [ 4 ~, ESC [ 8 ~    End 79
//   ESC [ 2 ~ Ins 82, ESC [ 3 ~ Del 83, ESC [ 5 ~ PgUp 73, ESC [ 6 ~ PgDn 81
//   ESC O P..S, ESC [ [ A..E, ESC [ 11..15 ~   F1..F5 59..63
//   ESC [ 17..21 ~ F6..F10 64..68, ESC [ 23 ~ F11 133, ESC [ 24 ~ F12 134
//   ESC [ Z  Shift-Tab 15
// A sequence is read whole (parameters, intermediates, final byte); one
// not in the list, or with a modifier parameter, is ignored, never typed.
// One whose parameters and intermediates run past kLongestSequence bytes
// is no key a terminal sends: it is dropped there, and the bytes after it
// are keys again, so that no input holds the decoder for longer than that.
// ESC and a byte other than "[" or "O" is an Alt key: ignored too.  ESC
// with nothing after it within the escape wait (or at the end of input) is
// the Esc key, 27; ESC ESC is Esc, and the second ESC starts anew.  A NUL
// byte (Ctrl-@) is the extended key 0, 3, as the PC keyboard gives it.
#ifndef VESK_PLATFORM_KEY_DECODER_H_
#define VESK_PLATFORM_KEY_DECODER_H_

#include "platform/line_reader.h"

namespace vesk {

class KeyDecoder {
 public:
  // How long an ESC waits for the rest of a sequence, in milliseconds, as
  // terminal editors wait.
  static constexpr int kEscapeWait = 50;
  // The most parameter and intermediate bytes a sequence may have; the
  // longest keys of common terminals take about ten.
  static constexpr int kLongestSequence = 32;

  // How the decoder takes bytes from the stream: in blocks, where bytes
  // read ahead stay in the stream for whoever reads it next; or one at a
  // time, so that nothing behind a key leaves the source (keys typed ahead
  // stay for the shell).
  enum class Reading { kBlocks, kByteAtATime };

  // Reads from `stream`, which must outlive the decoder.
  explicit KeyDecoder(ByteStream& stream, int escapeWait = kEscapeWait,
                      Reading reading = Reading::kBlocks)
      : stream_(stream), escapeWait_(escapeWait), small_(reading == Reading::kByteAtATime) {}

  // Whether the scan code of an extended key is still to come from Next.
  bool ScanPending() const { return pendingScan_ >= 0; }

  // The next key code: 1..255, or 0 with the scan code answered by the
  // next call.  -1 when the input has ended or failed.
  int Next();

 private:
  // A byte within a sequence: -1 when none comes in time or the input ends.
  int SequenceByte();
  // The scan code of the sequence after ESC [, 0 to ignore it.
  int ControlSequence();
  // The scan code of the sequence after ESC O, 0 to ignore it.
  int ShiftThreeSequence();

  ByteStream& stream_;
  int escapeWait_;
  bool small_;
  int pendingScan_ = -1;
};

}  // namespace vesk

#endif  // VESK_PLATFORM_KEY_DECODER_H_
