#include "functions/line_editor.h"

#include <algorithm>
#include <utility>

#include "values/value.h"

namespace vesk {

namespace {

constexpr int kBackspace = 8;
constexpr int kEnter = 13;
constexpr int kEsc = 27;
constexpr int kCtrlC = 3;
constexpr int kCtrlY = 25;
constexpr int kHome = 71;
constexpr int kLeft = 75;
constexpr int kRight = 77;
constexpr int kEnd = 79;
constexpr int kIns = 82;
constexpr int kDel = 83;

// The bytes of the UTF-8 sequence a lead byte starts; 1 for any other byte.
size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 1;
}

bool IsContinuation(int c) { return c >= 0x80 && c <= 0xBF; }

// How a character shows in the field.  Control characters never reach the
// terminal as they are (a tab or a line feed would tear the field apart):
// under UTF-8 they show as the PC's glyphs for them, else as "?".
std::string Shown(const std::string& character, bool utf8) {
  static const char* const kGlyphs[32] = {
      " ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",
      "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼"};
  unsigned char c = static_cast<unsigned char>(character[0]);
  if (character.size() == 1 && (c < 32 || c == 127)) {
    if (!utf8) return "?";
    return c == 127 ? "⌂" : kGlyphs[c];
  }
  return character;
}

std::string Filler(bool utf8) { return utf8 ? "·" : std::string(1, kFieldFiller); }

class Editor {
 public:
  Editor(Platform& platform, KeyReader& keys, const FieldPlace& place, bool utf8,
         std::string* text)
      : platform_(platform), keys_(keys), place_(place), utf8_(utf8), text_(text) {
    chars_ = SplitCharacters(*text, utf8);
    if (chars_.size() > static_cast<size_t>(place.length)) chars_.resize(place.length);
    index_ = Length() + 1;
  }

  EditOutcome Run() {
    Draw(1, place_.length - Length());
    PlaceCursor();
    EditOutcome outcome = place_.length == 0 ? EditOutcome::kConfirmed : Loop();
    text_->clear();
    for (const std::string& c : chars_) text_->append(c);
    return outcome;
  }

 private:
  int Length() const { return static_cast<int>(chars_.size()); }

  // Writes the text from position `from` to its end and then `fillers`
  // filler characters, as far as the screen shows them.
  void Draw(int from, int fillers) {
    std::string run;
    int position = from;
    for (; position <= Length() && position <= place_.visible; ++position)
      run += Shown(chars_[position - 1], utf8_);
    for (int k = 0; k < fillers && position <= place_.visible; ++k, ++position)
      run += Filler(utf8_);
    if (run.empty()) return;
    platform_.SetCursor(place_.row, place_.column + from - 1);
    platform_.DrawText(run);
  }

  void PlaceCursor() {
    int offset = std::min(index_, place_.visible) - 1;
    platform_.SetCursor(place_.row, place_.column + std::max(offset, 0));
  }

  EditOutcome Loop() {
    for (;;) {
      EditKey key;
      if (!keys_.ReadEditKey(&key)) return EditOutcome::kEnded;
      if (key.code == Platform::kRedrawKey) {
        Draw(1, place_.length - Length());
        PlaceCursor();
        continue;
      }
      if (key.code == 0) {
        if (!keys_.ReadEditKey(&key)) return EditOutcome::kEnded;
        if (Extended(key.code)) PlaceCursor();
        continue;
      }
      switch (key.code) {
        case kEnter:
          platform_.SetCursor(place_.row, 1);
          return EditOutcome::kConfirmed;
        case kEsc:
        case kCtrlC:
          platform_.SetCursor(place_.row, 1);
          return EditOutcome::kInterrupted;
        case kBackspace:
          if (index_ > 1) {
            --index_;
            Delete();
          }
          break;
        case kCtrlY:
          chars_.clear();
          index_ = 1;
          Draw(1, place_.length);
          break;
        default:
          Type(key.character);
          break;
      }
      PlaceCursor();
    }
  }

  // An extended key; false when it changed nothing that shows.
  bool Extended(int scan) {
    switch (scan) {
      case kHome: if (index_ > 1) index_ = 1; return true;
      case kLeft: if (index_ > 1) --index_; return true;
      case kRight: if (index_ <= Length()) ++index_; return true;
      case kEnd: if (index_ <= Length()) index_ = Length() + 1; return true;
      case kIns: insert_ = !insert_; return true;
      case kDel: if (index_ <= Length()) Delete(); return true;
      default: return false;
    }
  }

  void Delete() {
    chars_.erase(chars_.begin() + (index_ - 1));
    Draw(index_, 1);
  }

  void Type(const std::string& character) {
    if (index_ > place_.length) return;  // behind the last position
    if (insert_) {
      chars_.insert(chars_.begin() + (index_ - 1), character);
      if (Length() > place_.length) chars_.pop_back();
      KeepWithinTextLimit();
      Draw(index_, 0);
    } else {
      if (index_ == Length() + 1) {
        chars_.push_back(character);
      } else {
        chars_[index_ - 1] = character;
      }
      KeepWithinTextLimit();
      Draw(index_, 0);
    }
    if (index_ <= Length()) ++index_;
  }

  // Texts hold at most 255 bytes: under UTF-8 a field of many long
  // characters fills up before its length; the characters that would pass
  // the limit are dropped from the end.
  void KeepWithinTextLimit() {
    size_t bytes = 0;
    for (const std::string& c : chars_) bytes += c.size();
    bool dropped = false;
    while (bytes > kMaxText) {
      bytes -= chars_.back().size();
      chars_.pop_back();
      dropped = true;
    }
    if (dropped) Draw(Length() + 1, 1);
  }

  Platform& platform_;
  KeyReader& keys_;
  FieldPlace place_;
  bool utf8_;
  std::string* text_;
  std::vector<std::string> chars_;
  int index_ = 1;
  bool insert_ = true;
};

}  // namespace

std::vector<std::string> SplitCharacters(std::string_view text, bool utf8) {
  std::vector<std::string> chars;
  for (size_t i = 0; i < text.size();) {
    size_t length = utf8 ? Utf8Length(static_cast<unsigned char>(text[i])) : 1;
    size_t taken = 1;
    while (taken < length && i + taken < text.size() &&
           IsContinuation(static_cast<unsigned char>(text[i + taken])))
      ++taken;
    if (taken < length) taken = 1;  // a broken sequence: its bytes one by one
    chars.emplace_back(text.substr(i, taken));
    i += taken;
  }
  return chars;
}

int KeyReader::NextCode() {
  if (!pushed_.empty()) {
    int code = pushed_.front();
    pushed_.pop_front();
    return code;
  }
  return platform_.ReadKey();
}

bool KeyReader::ReadEditKey(EditKey* key) {
  int code = redrawDue_ ? Platform::kRedrawKey : NextCode();
  redrawDue_ = false;
  if (code < 0) return false;
  key->code = code;
  if (code == Platform::kRedrawKey) {
    key->character.clear();
    return true;
  }
  key->character.assign(1, static_cast<char>(code));
  bool scan = scanNext_;
  scanNext_ = code == 0 && !scan;
  if (scan || !utf8_) return true;
  size_t length = Utf8Length(static_cast<unsigned char>(code));
  if (length == 1) return true;
  std::vector<int> more;
  while (more.size() + 1 < length) {
    int next = NextCode();
    if (next == Platform::kRedrawKey) {
      redrawDue_ = true;  // after the character
      continue;
    }
    if (next < 0) break;
    more.push_back(next);
    if (!IsContinuation(next)) break;
  }
  if (more.size() + 1 == length && IsContinuation(more.back())) {
    for (int c : more) key->character.push_back(static_cast<char>(c));
  } else {
    // A broken sequence: the lead byte is a character of its own, and what
    // came after it is read again.  An end of input found on the way comes
    // back with the next read.
    pushed_.insert(pushed_.begin(), more.begin(), more.end());
  }
  return true;
}

FieldPlace PlaceField(Platform& platform, int row, int column, int length) {
  FieldPlace place{row, column, length, 1 << 20};
  int rows = 0, columns = 0;
  if (!platform.ScreenSize(&rows, &columns)) return place;
  place.row = std::min(row, rows);
  place.column = std::min(column, columns);
  place.visible = columns - place.column + 1;
  return place;
}

EditOutcome EditField(Platform& platform, KeyReader& keys, const FieldPlace& place,
                      bool utf8, std::string* text) {
  Editor editor(platform, keys, place, utf8, text);
  return editor.Run();
}

}  // namespace vesk
