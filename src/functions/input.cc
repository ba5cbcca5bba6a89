// The interactive functions: GETKEY waits for one key out of a set,
// GETSTR and GETNUM let the user type a text or a number in an edit field
// (line_editor.h), LINE takes a given line of a file or of standard input.
//
// Keys come from the platform's keyboard: the terminal, or without one the
// bytes of standard input.  When they run out while a function waits, the
// run ends with an error: there is no user left to answer.
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "core/session.h"
#include "functions/function_table.h"
#include "functions/line_editor.h"
#include "platform/platform.h"
#include "values/value.h"

namespace vesk {

namespace {

// Positions and lengths above 255 are held at 255, the largest the editor
// knows; cutting them to 8 bits instead would turn a length of 256 into an
// empty field that GETNUM could never leave.
constexpr int32_t kLargestPosition = 255;

// The terminal's bell, for a GETNUM text that is no number.
constexpr std::string_view kBell = "\a";

// Whether texts are UTF-8.  The run's code page decides once the session
// carries one (CodePage::kUtf8, the second of its values); until then texts
// are code page 437.
template <typename RunState>
bool TextsAreUtf8(RunState& s) {
  if constexpr (requires { s.codePage; }) {
    return static_cast<int>(s.codePage) == 1;
  } else {
    return false;
  }
}

// Argument i (1-based) of the current call of `count` arguments.
const Argument& Argument(Session& s, int count, int i) { return s.argFromEnd[count - i]; }

[[noreturn]] void KeysEnded(Session& s) {
  s.platform.EndKeyInput();
  s.Fail("Keyboard input has ended");
}

// GETKEY, KEY: the first key whose character is among the allowed ones.
std::string GetKey(Session& s) {
  int count = s.arguments.Count();
  bool utf8 = TextsAreUtf8(s);
  std::vector<std::string> allowed;
  if (count == 1) allowed = SplitCharacters(Argument(s, count, 1).text, utf8);
  Platform& platform = s.platform;
  platform.BeginKeyInput();
  KeyReader keys(platform, utf8);
  EditKey key;
  for (;;) {
    if (!keys.ReadEditKey(&key)) KeysEnded(s);
    if (key.code == Platform::kRedrawKey) continue;  // nothing shows
    if (key.character == std::string(1, '\0')) continue;  // never allowed
    if (count == 0 || std::find(allowed.begin(), allowed.end(), key.character) != allowed.end())
      break;
  }
  platform.EndKeyInput();
  return key.character;
}

// GETSTR, GETSTRING, GETNUM, GETNUMBER.
std::string GetField(Session& s, bool number) {
  int count = s.arguments.Count();
  int32_t length = count >= 1 ? Argument(s, count, 1).intValue : 79;
  std::string text(count >= 2 ? Argument(s, count, 2).text : std::string_view());
  int32_t row = count >= 3 ? Argument(s, count, 3).intValue : 1;
  int32_t column = count >= 4 ? Argument(s, count, 4).intValue : 1;
  if (length < 1 || row < 1 || column < 1) return "?";

  Platform& platform = s.platform;
  platform.BeginKeyInput();
  if (count < 4) {
    int currentRow = 1, currentColumn = 1;
    platform.GetCursor(&currentRow, &currentColumn);
    if (count < 3) row = currentRow;  // 0 when the screen does not tell
    column = currentColumn;
  }
  FieldPlace place = PlaceField(platform, std::min(row, kLargestPosition),
                                std::min(column, kLargestPosition),
                                std::min(length, kLargestPosition));
  bool utf8 = TextsAreUtf8(s);
  KeyReader keys(platform, utf8);
  for (;;) {
    EditOutcome outcome = EditField(platform, keys, place, utf8, &text);
    if (outcome == EditOutcome::kEnded) KeysEnded(s);
    // Esc and Ctrl-C do not cancel: editing goes on with the text as it is.
    if (outcome == EditOutcome::kInterrupted) continue;
    StoredReal ignored;
    if (!number || ReadReal(text, &ignored)) break;
    // Enter did not end the field: the bell says why nothing happened.
    platform.DrawText(kBell);
  }
  platform.EndKeyInput();
  return text;
}

// The file LINE reads: a DOS path through the drive mapping, standard
// input for the empty name.
std::unique_ptr<TextReader> OpenLineFile(Platform& platform, const std::string& name) {
  return platform.OpenTextFile(name);
}

// LINE, GETLINE: line n of a file, or of standard input, where each call
// reads on from where the stream stands (a pipe cannot be read again).
std::string GetLine(Session& s) {
  int count = s.arguments.Count();
  int32_t n = count >= 1 ? Argument(s, count, 1).intValue : 1;
  std::string name(count >= 2 ? Argument(s, count, 2).text : std::string_view());
  if (n < 1) return "?";
  std::unique_ptr<TextReader> reader = OpenLineFile(s.platform, name);
  if (!reader) return "?";
  std::string line;
  for (int32_t i = 0; i < n; ++i)
    if (reader->ReadLine(&line, kMaxText) != LineStatus::kLine) return "?";
  return line;
}

}  // namespace

std::string EvaluateInput(Session& s, int code) {
  switch (code) {
    case kGetkey:
    case kKey:
      return GetKey(s);
    case kGetstr:
    case kGetstring:
      return GetField(s, false);
    case kGetnum:
    case kGetnumber:
      return GetField(s, true);
    case kLine:
    case kGetline:
      return GetLine(s);
    default:
      UnknownFunctionCode(s);
  }
}

}  // namespace vesk
