/*
 * Drives the field editor and the key reader against a fake platform instead of a terminal. Keys
 * are queued first, because an empty queue ends the edit; the edit then runs in one call, and the
 * text, screen and cursor it leaves are compared. A table of cases covers the keys in a
 * single-byte field at one fixed place, while zero length, screen edges, UTF-8, the byte limit and
 * redraws have tests of their own. The last tests read keys without an editor.
 */
#include "functions/line_editor.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/fake/fake_platform.h"

namespace vesk {
namespace {

// Extended keys as the keyboard delivers them: code 0, then the scan code.
const std::string kHome("\0G", 2), kLeft("\0K", 2), kRight("\0M", 2), kEnd("\0O", 2),
    kIns("\0R", 2), kDel("\0S", 2), kUp("\0H", 2), kF1("\0;", 2);
// Ordinary codes with no 0 before them, so the editor's main switch acts on them without reading a
// second code.
const std::string kBs = "\b", kCtrlY = "\x19", kEnter = "\r", kEsc = "\x1b", kCtrlC = "\x03";

void Queue(FakePlatform& p, const std::string& keys) {
  // The cast keeps bytes above 0x7F positive: where char is signed, 0xC3 would become -61, and the
  // reader takes a negative code as the end of input.
  for (char c : keys) p.keys.push_back(static_cast<unsigned char>(c));
}

// The screen row with the filler shown as ".".
std::string Row(const FakePlatform& p, int row) {
  std::string line = p.ScreenLine(row);
  std::string shown;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == kFieldFiller) {
      shown += '.';
    } else if (line.compare(i, 2, "·") == 0) {
      shown += '.';
      // The UTF-8 dot is two bytes; skipping the second keeps a filler at one column.
      ++i;
    } else {
      shown += line[i];
    }
  }
  return shown;
}

struct EditCase {
  const char* what;
  std::string text;  // the text the field starts with
  int length;
  std::string keys;
  EditOutcome outcome;
  std::string result;
  std::string screen;  // row 3 afterwards; the field starts in column 5
  // Counted from 1: behind three characters the cursor is at 5 + 3 = 8. Enter, Esc and Ctrl-C put
  // it in column 1 instead.
  int cursorColumn;
};

// A field at row 3, column 5.
void RunCases(const std::vector<EditCase>& cases) {
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.what);
    FakePlatform p;
    Queue(p, c.keys);
    // Reader and editor take the UTF-8 flag separately and must agree, or keys would be gathered
    // differently from how the text is split.
    KeyReader keys(p, false);
    std::string text = c.text;
    EditOutcome outcome = EditField(p, keys, PlaceField(p, 3, 5, c.length), false, &text);
    EXPECT_EQ(outcome, c.outcome);
    EXPECT_EQ(text, c.result);
    EXPECT_EQ(Row(p, 3), c.screen);
    EXPECT_EQ(p.CursorRow(), 3);
    EXPECT_EQ(p.CursorColumn(), c.cursorColumn);
  }
}

constexpr EditOutcome kDone = EditOutcome::kConfirmed;
constexpr EditOutcome kStopped = EditOutcome::kInterrupted;
// The text is written back with this outcome too, so a case can leave out Enter, which would move
// the cursor to column 1 and hide where editing left it.
constexpr EditOutcome kOut = EditOutcome::kEnded;  // keys ran out mid-edit

// In "Left", the position goes from 4 to 3, X is inserted there and the position returns to 4,
// which is column 8. In "a full field loses its last character", X makes six characters in a field
// of five, so the e is dropped.
TEST(EditField, TheKeyTable) {
  RunCases({
      {"draws text and filler", "abc", 6, "", kOut, "abc", "    abc...", 8},
      {"Home", "abc", 6, kHome + "X", kOut, "Xabc", "    Xabc..", 6},
      {"Home at the start", "abc", 6, kHome + kHome, kOut, "abc", "    abc...", 5},
      {"Left", "abc", 6, kLeft + "X", kOut, "abXc", "    abXc..", 8},
      {"Left at the start", "abc", 6, kHome + kLeft + "X", kOut, "Xabc", "    Xabc..", 6},
      {"Right", "abc", 6, kHome + kRight + "X", kOut, "aXbc", "    aXbc..", 7},
      {"Right at the end", "abc", 6, kRight + "X", kOut, "abcX", "    abcX..", 9},
      {"End", "abc", 6, kHome + kEnd, kOut, "abc", "    abc...", 8},
      {"Ins: overwrite", "abc", 6, kHome + kIns + "XY", kOut, "XYc", "    XYc...", 7},
      {"Ins twice: insert", "abc", 6, kHome + kIns + kIns + "X", kOut, "Xabc", "    Xabc..", 6},
      {"overwrite appends at the end", "abc", 6, kIns + "X", kOut, "abcX", "    abcX..", 9},
      {"Del", "abc", 6, kHome + kDel, kOut, "bc", "    bc....", 5},
      {"Del in the middle", "abcd", 6, kLeft + kLeft + kDel, kOut, "abd", "    abd...", 7},
      {"Del at the end", "abc", 6, kDel, kOut, "abc", "    abc...", 8},
      {"other extended keys", "abc", 6, kUp + kF1 + "X", kOut, "abcX", "    abcX..", 9},
      {"Backspace", "abc", 6, kBs, kOut, "ab", "    ab....", 7},
      {"Backspace inside", "abc", 6, kLeft + kBs, kOut, "ac", "    ac....", 6},
      {"Backspace at the start", "abc", 6, kHome + kBs, kOut, "abc", "    abc...", 5},
      {"Ctrl-Y", "abc", 6, kLeft + kCtrlY, kOut, "", "    ......", 5},
      {"Ctrl-Y then typing", "abc", 6, kCtrlY + "Z", kOut, "Z", "    Z.....", 6},
      {"Enter", "abc", 6, kLeft + kEnter, kDone, "abc", "    abc...", 1},
      {"Esc", "abc", 6, "d" + kEsc, kStopped, "abcd", "    abcd..", 1},
      {"Ctrl-C", "abc", 6, kCtrlC, kStopped, "abc", "    abc...", 1},
      {"a control character is typed", "", 6, "\x01\x1a", kOut, "\x01\x1a", "    ??....", 7},
      {"the default is cut to the length", "abcdefgh", 5, kEnter, kDone, "abcde", "    abcde", 1},
      {"a full field loses its last character", "abcde", 5, kHome + "X", kOut, "Xabcd", "    Xabcd",
       6},
      {"typing behind the last position", "abcde", 5, "X", kOut, "abcde", "    abcde", 10},
      {"overwrite behind the last position", "abcde", 5, kIns + "X", kOut, "abcde", "    abcde",
       10},
      {"overwrite at the last position", "abcde", 5, kLeft + kIns + "X", kOut, "abcdX",
       "    abcdX", 10},
      {"a field of one", "", 1, "ab", kOut, "a", "    a", 6},
  });
}

TEST(EditField, ALengthOfZeroEndsAtOnce) {
  FakePlatform p;
  Queue(p, "x");
  KeyReader keys(p, false);
  std::string text = "abc";
  EXPECT_EQ(EditField(p, keys, PlaceField(p, 2, 2, 0), false, &text), kDone);
  EXPECT_EQ(text, "");
  // The loop is never entered, so the key stays queued for the next reader.
  EXPECT_EQ(p.keys.size(), 1u);
}

TEST(EditField, AFieldPastTheRightEdgeIsCutThere) {
  FakePlatform p;
  // Must be set before PlaceField, which works out the visible part: from column 7 of 10, four
  // columns.
  p.screenColumns = 10;
  Queue(p, "abcdefgh");
  KeyReader keys(p, false);
  std::string text;
  // Row and column beyond the screen are taken back to its last ones.
  FieldPlace place = PlaceField(p, 40, 300, 6);
  EXPECT_EQ(place.row, 25);
  EXPECT_EQ(place.column, 10);
  place = PlaceField(p, 4, 7, 6);
  EXPECT_EQ(EditField(p, keys, place, false, &text), kOut);
  // The edge limits only what is shown. Six characters are kept, and g and h are refused because
  // the position is then 7, behind the length.
  EXPECT_EQ(text, "abcdef");
  EXPECT_EQ(Row(p, 4), "      abcd");
  EXPECT_EQ(p.CursorColumn(), 10);  // held at the edge
}

TEST(EditField, WithoutAScreenNothingIsDrawn) {
  FakePlatform p;
  p.hasScreen = false;
  Queue(p, "ab" + kLeft + "X\r");
  KeyReader keys(p, false);
  std::string text;
  EXPECT_EQ(EditField(p, keys, PlaceField(p, 1, 1, 10), false, &text), kDone);
  EXPECT_EQ(text, "aXb");
  EXPECT_EQ(p.drawn, "");
}

TEST(EditField, Utf8CharactersTakeOnePositionEach) {
  FakePlatform p;
  // The screen has its own encoding flag, set to match the reader and the editor.
  p.screenUtf8 = true;
  Queue(p, "\xc3\xa4" + kLeft + "\xe2\x82\xac" + kEnd + "\xc3" + "z");
  KeyReader keys(p, true);
  std::string text = "\xc3\xb6";  // ö
  EXPECT_EQ(EditField(p, keys, PlaceField(p, 1, 1, 4), true, &text), kOut);
  // ö ä, € inserted before ä, then a stray lead byte and z: the field of
  // four is full and loses z.
  EXPECT_EQ(text, "\xc3\xb6\xe2\x82\xac\xc3\xa4\xc3");
  // The expected text is eight bytes, so asking for nine also catches anything shown behind it.
  EXPECT_EQ(p.ScreenLine(1).substr(0, 9), "\xc3\xb6\xe2\x82\xac\xc3\xa4\xc3");
}

TEST(EditField, TheFillerIsADotUnderUtf8) {
  FakePlatform p;
  p.screenUtf8 = true;
  KeyReader keys(p, true);
  std::string text = "a";
  EditField(p, keys, PlaceField(p, 1, 1, 3), true, &text);
  EXPECT_EQ(p.ScreenLine(1), "a··");
}

TEST(EditField, TextsStayWithin255Bytes) {
  FakePlatform p;
  std::string typed;
  for (int i = 0; i < 200; ++i) typed += "\xc3\xa4";
  // The 128th character would make 256 bytes, so it is dropped again, as is each one after it,
  // although the field has room for 255 positions.
  Queue(p, typed + kEnter);
  KeyReader keys(p, true);
  std::string text;
  EXPECT_EQ(EditField(p, keys, PlaceField(p, 1, 1, 255), true, &text), kDone);
  EXPECT_EQ(text.size(), 254u);  // 127 characters of two bytes
}

TEST(EditField, AfterAStopTheWholeFieldIsDrawnAgain) {
  FakePlatform p;
  Queue(p, "ab");
  p.keys.push_back(Platform::kRedrawKey);
  // Left only moves the cursor, so it adds nothing to the drawn text between the two redraws.
  Queue(p, kLeft);
  p.keys.push_back(Platform::kRedrawKey);
  KeyReader keys(p, false);
  std::string text;
  EXPECT_EQ(EditField(p, keys, PlaceField(p, 3, 5, 4), false, &text), kOut);
  EXPECT_EQ(text, "ab");
  std::string filler(1, kFieldFiller);
  // The field at first, a and b typed, then the field whole, twice.
  EXPECT_EQ(p.drawn, filler + filler + filler + filler + "a" + "b" + "ab" + filler + filler +
                         "ab" + filler + filler);
  EXPECT_EQ(Row(p, 3), "    ab..");
  EXPECT_EQ(p.CursorColumn(), 6);  // where the cursor was: on b
}

TEST(KeyReader, GathersUtf8AndKeepsStrayBytesApart) {
  FakePlatform p;
  // The explicit size keeps the bytes behind the embedded 0. The literals are split because an a
  // or b right after a hex escape would be read as part of it.
  Queue(p, std::string("\xc3\xa4" "\xe2\x82" "a" "\x80" "\0\xc3", 8) + "b");
  KeyReader keys(p, true);
  std::vector<std::string> got;
  EditKey k;
  while (keys.ReadEditKey(&k)) got.push_back(k.character);
  // E2 needs two more bytes but meets 82 and a, so both are pushed back and read again. The C3
  // after the 0 is a scan code and gathers nothing, which leaves b a key of its own.
  EXPECT_EQ(got, (std::vector<std::string>{"\xc3\xa4", "\xe2", "\x82", "a", "\x80",
                                           std::string(1, '\0'), "\xc3", "b"}));
}

// The first redraw arrives between C3 and A4 and is held until the character is complete; the
// second is read from the queue as usual.
TEST(KeyReader, ARedrawWithinACharacterComesAfterIt) {
  FakePlatform p;
  p.keys = {0xc3, Platform::kRedrawKey, 0xa4, Platform::kRedrawKey, 'b'};
  KeyReader keys(p, true);
  std::vector<int> codes;
  std::vector<std::string> got;
  EditKey k;
  while (keys.ReadEditKey(&k)) {
    codes.push_back(k.code);
    got.push_back(k.character);
  }
  EXPECT_EQ(codes, (std::vector<int>{0xc3, Platform::kRedrawKey, Platform::kRedrawKey, 'b'}));
  // The same key object is reused, so the empty entries also show that a redraw clears the
  // previous character.
  EXPECT_EQ(got, (std::vector<std::string>{"\xc3\xa4", "", "", "b"}));
}

}  // namespace
}  // namespace vesk
