// The line editor of GETSTR and GETNUM, and the key reading it shares with
// GETKEY.
//
// EditField draws a field of `length` character positions at a row and
// column, the text in it and the filler (code 250) in the unused
// positions, and lets the user edit the text: Home, End, Left and Right
// move; Ins toggles insert and overwrite; Del and Backspace delete; Ctrl-Y
// empties the field; any other key code types itself.  It ends confirmed
// on Enter, interrupted on Esc or Ctrl-C (the cursor then goes to column 1
// of the field's row), or ended when no more keys come.  When the screen
// has been others' meanwhile (the program was stopped and continued), the
// whole field is drawn again where it stands.  Everything it shows goes
// through the platform's DrawText and SetCursor, so the editor runs the
// same against a fake screen in tests.
//
// Texts are held as a list of characters: one byte each in code page 437;
// under UTF-8 one UTF-8 sequence each (a stray byte is a character of its
// own), so that lengths and positions count what the user sees.
#ifndef VESK_FUNCTIONS_LINE_EDITOR_H_
#define VESK_FUNCTIONS_LINE_EDITOR_H_

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace vesk {

// The character with code 250 shown in the unused positions of a field.
inline constexpr char kFieldFiller = '\xFA';

// A key as the interactive functions read it.
struct EditKey {
  // 0 for an extended key (its scan code is the next key), else the first
  // byte of the character; Platform::kRedrawKey, with no character, when
  // what the function shows is to be drawn again.
  int code = 0;
  // The character typed: one byte, or under UTF-8 a whole sequence.  For a
  // scan code, the code as one byte.
  std::string character;
};

// ReadEditKey's state: the platform's keyboard, with the bytes of a
// character beyond ASCII gathered under UTF-8.
class KeyReader {
 public:
  KeyReader(Platform& platform, bool utf8) : platform_(platform), utf8_(utf8) {}

  // The next key; false when key input has ended.
  bool ReadEditKey(EditKey* key);

 private:
  int NextCode();

  Platform& platform_;
  bool utf8_;
  bool scanNext_ = false;   // the code after a 0 is a scan code
  bool redrawDue_ = false;  // a redraw came while gathering a character
  std::deque<int> pushed_;  // codes read too far while gathering a character
};

// Where a field stands: its row (0 for the current line of a screen that
// does not tell its number), start column and length in characters, and
// how many columns from the start the screen can show.
struct FieldPlace {
  int row = 1;
  int column = 1;
  int length = 0;
  int visible = 0;
};

// Fits a field to the screen: row and column beyond it are taken back to
// its last row and column, and what lies beyond the right edge is not
// shown.  Without a screen nothing changes (nothing is drawn anyway).
FieldPlace PlaceField(Platform& platform, int row, int column, int length);

enum class EditOutcome { kConfirmed, kInterrupted, kEnded };

// EditField: edits *text in the field; see the file comment.  The text is
// first cut to the field's length.
EditOutcome EditField(Platform& platform, KeyReader& keys, const FieldPlace& place,
                      bool utf8, std::string* text);

// The characters of a text: single bytes, or under UTF-8 the sequences.
std::vector<std::string> SplitCharacters(std::string_view text, bool utf8);

}  // namespace vesk

#endif  // VESK_FUNCTIONS_LINE_EDITOR_H_
