// How an explanation is worked out.  A syntax error is explained from the
// statement read again, token by token, up to the token the parser stopped
// at: the tokens before it and the brackets left open say what the
// statement was missing.  The checks go from the particular to the
// general, so that a statement gets the sentence that names its own
// mistake ("AND" written for "and") before one that only says where reading
// stopped.  A refused assignment is explained from the name, the value and
// the master environment.
//
// Unlike the rest of core/, this file reads the statement with the
// language's scanner, the names of the function table and the size of the
// master environment: an explanation speaks of all three, and it is worked
// out only after a failure.
#include "core/diagnostics.h"

#include <algorithm>
#include <cstdint>

#include "core/session.h"
#include "env/master_environment.h"   // whether there is a block
#include "functions/function_table.h" // the names a call can use
#include "lang/scanner.h"             // the statement's tokens
#include "platform/charset.h"

namespace vesk {

namespace {

// The statement line and the caret line begin with this indent.
constexpr size_t kIndent = 2;
// Room for the statement on its line.
constexpr size_t kRoom = Messages::kLineWidth - kIndent;
// How much of the statement the window keeps before the caret, at most.
constexpr size_t kLeftContext = 40;
// A word named in a sentence is cut to this many bytes.
constexpr size_t kWordLimit = 24;
// The caret's sentence stays on the caret's line up to this column.
constexpr size_t kSentenceColumn = 40;

constexpr const char* kOptionList = "-e, -f, -h, -H, -n, -p, -r, -v and -*";

// One token of the statement: its code, where it begins and where the
// scanner stood after it.
struct Piece {
  int token;
  size_t begin;
  size_t end;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

std::string Hex(unsigned char c) {
  static const char kHex[] = "0123456789ABCDEF";
  return std::string("\\x") + kHex[c >> 4] + kHex[c & 15];
}

// One character of the statement as it is shown: control bytes, and bytes
// that are no character of a UTF-8 terminal, spelt out as "\xNN".
struct Shown {
  size_t begin;  // byte offset in the statement
  std::string text;
};

std::vector<Shown> ShownCharacters(std::string_view statement, CodePage cp) {
  std::vector<Shown> shown;
  for (size_t i = 0; i < statement.size();) {
    unsigned char c = static_cast<unsigned char>(statement[i]);
    size_t n = 1;
    std::string text;
    if (c < 32 || c == 127) {
      text = Hex(c);
    } else if (c < 128) {
      text.assign(1, static_cast<char>(c));
    } else if (cp == CodePage::kUtf8 && (n = CharLength(statement, i, cp)) > 1 &&
               !(c == 0xC2 && static_cast<unsigned char>(statement[i + 1]) < 0xA0)) {
      // A whole sequence, but not one of the C1 controls U+0080..U+009F.
      text.assign(statement.substr(i, n));
    } else {
      n = 1;
      text = Hex(c);
    }
    shown.push_back(Shown{i, std::move(text)});
    i += n;
  }
  return shown;
}

// A word of the statement as a sentence names it.
std::string Named(std::string_view word) {
  std::string out;
  for (size_t i = 0; i < word.size() && i < kWordLimit; ++i) {
    unsigned char c = static_cast<unsigned char>(word[i]);
    out += c < 32 || c >= 127 ? Hex(c) : std::string(1, static_cast<char>(c));
  }
  if (word.size() > kWordLimit) out += "...";
  return out;
}

std::string Upper(std::string_view word) {
  std::string out(word);
  for (char& c : out) c = AsciiUpper(c);
  return out;
}

std::string Lower(std::string_view word) {
  std::string out(word);
  for (char& c : out) c = AsciiLower(c);
  return out;
}

// Edits (insertions, deletions, substitutions) from one word to another.
size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// The statement read again up to the token the parser stopped at.
class Reading {
 public:
  Reading(Session& s, size_t errorEnd) : text_(s.statementText) {
    TextPool pool;
    Scanner scanner(s, pool);
    for (;;) {
      size_t from = scanner.Position();
      int value = 0;
      int token = scanner.TryNext(&value);
      if (token == kTokenOverflow) break;
      size_t end = scanner.Position();
      pieces_.push_back(Piece{token, Begin(from, token, end), end});
      if (end >= errorEnd || token == kTokenEnd) break;
    }
    if (pieces_.empty()) pieces_.push_back(Piece{kTokenEnd, 0, 0});
  }

  std::string_view text() const { return text_; }
  size_t Count() const { return pieces_.size(); }
  // Piece i, counted back from the one reading stopped at (0).
  const Piece& Back(size_t i) const { return pieces_[pieces_.size() - 1 - i]; }
  bool Has(size_t i) const { return i < pieces_.size(); }
  int TokenBack(size_t i) const { return Has(i) ? Back(i).token : -1; }
  std::string_view Source(const Piece& p) const {
    return p.token == kTokenEnd ? std::string_view() : text_.substr(p.begin, p.end - p.begin);
  }
  std::string_view SourceBack(size_t i) const { return Has(i) ? Source(Back(i)) : ""; }
  bool QuotedBack(size_t i) const {
    return TokenBack(i) == kTokenText && text_[Back(i).begin] == '\'';
  }
  // The brackets open before the stopping token, innermost last; true for
  // the bracket of a call.
  std::vector<bool> OpenBrackets() const {
    std::vector<bool> open;
    for (size_t i = 0; i + 1 < pieces_.size(); ++i) {
      if (pieces_[i].token == '(') {
        open.push_back(i > 0 && pieces_[i - 1].token == kTokenFunction);
      } else if (pieces_[i].token == ')' && !open.empty()) {
        open.pop_back();
      }
    }
    return open;
  }

 private:
  // Where a token that the scanner read from `from` begins: after blanks
  // and a comment.  The end stands where the text ends.
  size_t Begin(size_t from, int token, size_t end) const {
    if (token == kTokenEnd) return end - 1;
    size_t at = from;
    while (at < text_.size() && IsBlank(text_[at])) ++at;
    if (at < text_.size() && text_[at] == '#' && (at == 0 || text_[at - 1] == '\n')) {
      while (at < text_.size() && text_[at] != '\n' && text_[at] != '\0') ++at;
    }
    return at;
  }

  std::string_view text_;
  std::vector<Piece> pieces_;
};

// How a token is named in a sentence.
std::string TokenName(const Reading& r, size_t back) {
  int token = r.TokenBack(back);
  if (token == kTokenEnd) return "the end";
  if (token == kTokenLineFeed) return "a line end";
  return Named(r.SourceBack(back));
}

// Tokens after which a value must come.
bool WantsValue(int token) {
  switch (token) {
    case '+': case '-': case '*': case '/': case '%': case '^': case '=': case '<': case '>':
    case '(': case ',': case kTokenAssign: case kTokenAnd: case kTokenOr: case kTokenNand:
    case kTokenNor: case kTokenXor: case kTokenNe: case kTokenLe: case kTokenGe:
    case kTokenDiv: case kTokenNot:
      return true;
    default:
      return false;
  }
}

// Binary operators, which need a value before them.
bool IsBinary(int token) { return token != '(' && token != kTokenNot && WantsValue(token); }

// A word that is an operator word in other than lower case ("AND", "Div").
bool MiscasedOperator(std::string_view word) {
  std::string lower = Lower(word);
  return lower != word && OperatorWord(lower) != 0;
}

std::string NamesList(const std::vector<std::string>& names) {
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += i + 1 == names.size() ? " or " : ", ";
    out += names[i];
  }
  return out;
}

// "CONCAT(a, b)" of the pieces written side by side.
std::string ConcatOf(const Reading& r, size_t from, size_t to) {
  std::string out = "CONCAT(";
  for (size_t i = from + 1; i-- > to;) {
    out += Named(r.SourceBack(i));
    if (i > to) out += ", ";
  }
  return out + ")";
}

// The sentence for the first word of a statement, which must name its
// target.
Explanation AtTarget(const Reading& r, Session& s) {
  const Piece& p = r.Back(0);
  std::string_view rest = r.text().substr(p.begin);
  int token = p.token;
  if ((token == '-' || token == '/') && rest.size() > 1 && !IsBlank(rest[1])) {
    std::string_view word = rest.substr(0, std::min(rest.find_first_of(" \t"), rest.size()));
    bool known = word.size() == 2 && std::string_view("efhHnprv*").find(word[1]) !=
                                         std::string_view::npos;
    if (s.lineNumber > 0) {
      return {p.begin, Named(word) + " stands where a target name belongs; a statement file "
                       "holds statements only, options go on the command line"};
    }
    if (known) {
      return {p.begin, Named(word) + " is read as part of the statement (an option given "
                       "twice, or inside its quotes); give each option once, before it"};
    }
    return {p.begin, Named(word) + " is not an option; the options are " + kOptionList};
  }
  std::string_view word = r.Source(p);
  if (OperatorWord(word) != 0) {
    return {p.begin, std::string(word) + " is an operator word and cannot be a target; "
                                         "write the name in capitals (" +
                         Upper(word) + ") or choose another"};
  }
  if (token == '=' || token == kTokenAssign) {
    return {p.begin, "the target is missing: write its name before " + Named(word) +
                         ", as in X = 1"};
  }
  return {p.begin, "a statement begins with the name of its target, as in X = 1"};
}

Explanation Diagnose(const Reading& r, Session& s) {
  const Piece& p = r.Back(0);
  int token = p.token;
  int before = r.TokenBack(1);
  // "<=", ">=", "<>": two tokens, the second one the error.
  if (r.Has(1) && r.Back(1).end == p.begin && (before == '<' || before == '>') &&
      (token == '=' || token == '>')) {
    const char* word = before == '>' ? "ge" : token == '=' ? "le" : "ne";
    return {r.Back(1).begin, std::string(1, static_cast<char>(before)) +
                                 static_cast<char>(token) + " is not an operator; write " +
                                 word};
  }
  // An operator word in capitals is a text, joined to its neighbour.
  for (size_t back : {size_t{1}, size_t{0}}) {
    if (r.Count() >= back + 3 && r.TokenBack(back) == kTokenText &&
        !r.QuotedBack(back) && MiscasedOperator(r.SourceBack(back))) {
      std::string_view word = r.SourceBack(back);
      return {r.Back(back).begin, std::string(word) + " is read as a text: operator words "
                                  "are lower case; write " + Lower(word)};
    }
  }
  if (r.Count() == 1) return AtTarget(r, s);
  if (r.Count() == 2) {
    return {p.begin, "a statement needs = or := after its target, as in " +
                         Named(r.SourceBack(1)) + " = 1"};
  }
  std::vector<bool> open = r.OpenBrackets();
  // A word followed by "(" that names no function.
  if (token == '(' && before == kTokenText && !r.QuotedBack(1) &&
      IsLetter(r.SourceBack(1)[0])) {
    std::string word = Upper(r.SourceBack(1));
    std::string sentence = Named(word) + " is not a function";
    std::vector<std::string> names = NearestFunctionNames(word);
    if (!names.empty()) sentence += "; did you mean " + NamesList(names) + "?";
    return {r.Back(1).begin, sentence};
  }
  if (token == kTokenEnd && !open.empty()) {
    return {p.begin, open.size() == 1
                         ? std::string("a bracket is left open; close it with )")
                         : std::to_string(open.size()) +
                               " brackets are left open; close them with )"};
  }
  if (token == ')' && open.empty()) {
    return {p.begin, "this ) closes no bracket; remove it or open one before"};
  }
  if (token == ',' && (open.empty() || !open.back())) {
    return {p.begin, "a comma only separates the arguments of a function, as in MAX(1, 2)"};
  }
  if (token == '!') return {p.begin, "! alone is no operator; write not, or != for unequal"};
  if (token == '\'') return {p.begin, "this quote is never closed; end the text with '"};
  if (token == kTokenLineFeed) return {p.begin, "a statement is one line; end it here"};
  if (WantsValue(before)) {
    if (token == kTokenEnd) {
      return {p.begin, "the statement ends early; a value must follow " + TokenName(r, 1)};
    }
    std::string_view rest = r.text().substr(p.begin);
    if (token == '/' && rest.size() > 1 && !IsBlank(rest[1])) {
      std::string_view path = rest.substr(0, std::min(rest.find_first_of(" \t"), rest.size()));
      return {p.begin, "a value is missing before /; write a path as a quoted text: '" +
                           Named(path) + "'"};
    }
    if (IsBinary(token) || token == ')' || token == ',') {
      return {p.begin, "a value is missing before " + TokenName(r, 0)};
    }
  }
  // Texts side by side.
  if (token == kTokenText || token == kTokenFunction) {
    if (before == kTokenFunction && token == kTokenText) {
      std::string name = Upper(r.SourceBack(1));
      return {p.begin, name + " takes its arguments in brackets, as in " + name + "(" +
                           Named(r.SourceBack(0)) + ")"};
    }
    if (before == kTokenText && token == kTokenFunction) {
      return {p.begin, "only texts join side by side, not a function's value; write " +
                           ConcatOf(r, 1, 0) + " or use +"};
    }
    if (before == kTokenText && r.TokenBack(2) == kTokenText) {
      return {p.begin, "only two texts join side by side; write " + ConcatOf(r, 2, 0) +
                           " or use +"};
    }
    if (before == ')' || before == kTokenFunction) {
      return {p.begin, "a value in brackets or of a function does not join what follows; "
                       "write + or CONCAT"};
    }
  }
  if (token == '(' && (before == kTokenText || before == ')')) {
    return {p.begin, "a bracket cannot follow a value; write an operator before it, as in 2*(3)"};
  }
  return {p.begin, TokenName(r, 0) + " cannot follow " + TokenName(r, 1) + " here"};
}

}  // namespace

std::vector<std::string> NearestFunctionNames(std::string_view word) {
  std::string upper = Upper(word.substr(0, 32));
  // Few edits for the word's length, or the same first three letters.
  size_t most = std::max<size_t>(1, upper.size() / 4);
  struct Near {
    size_t distance;
    int code;
  };
  std::vector<Near> near;
  for (int code = 1; code <= kFunctionCount; ++code) {
    std::string_view name = kFunctionTable[code - 1].name;
    size_t d = EditDistance(upper, name);
    bool prefix = upper.size() >= 3 && name.size() >= 3 && name.substr(0, 3) == upper.substr(0, 3);
    if (d <= most || prefix) near.push_back(Near{d, code});
  }
  std::stable_sort(near.begin(), near.end(),
                   [](const Near& a, const Near& b) { return a.distance < b.distance; });
  std::vector<std::string> names;
  for (size_t i = 0; i < near.size() && i < 3; ++i) {
    names.emplace_back(kFunctionTable[near[i].code - 1].name);
  }
  return names;
}

Explanation DiagnoseSyntaxError(Session& s, size_t end) {
  Reading r(s, end);
  return Diagnose(r, s);
}

void ExplainSyntaxError(Session& s, size_t end) {
  WriteExplanation(s.messages, s.codePage, s.statementText, DiagnoseSyntaxError(s, end));
}

Explanation DiagnoseRefusedAssignment(Session& s, int status, std::string_view name,
                                      std::string_view value) {
  // The target is the statement's first token, the value what follows the
  // assignment operator.
  Reading r(s, s.statementText.size() + 1);
  size_t target = r.Count() > 0 ? r.Back(r.Count() - 1).begin : 0;
  size_t expression = r.Count() > 2 ? r.Back(r.Count() - 3).begin : target;
  if (status == kSetSyntaxError) {
    if (name.empty()) return {target, "the target's name is empty; write a name before ="};
    if (name.find('=') != std::string_view::npos) {
      return {target, "a name cannot hold =; choose a name without it"};
    }
    if (value.find('\0') != std::string_view::npos) {
      return {expression, "the value holds a zero byte, which no variable can hold"};
    }
    if (value.find('=') != std::string_view::npos) {
      return {expression, "the value holds =, which SET cannot store; leave it out or "
                          "replace it (REPLACE), or print the value with -n"};
    }
    return {expression, "the value holds a character (a line end) that the environment "
                        "cannot hold; leave it out"};
  }
  if (MasterEnvironmentSize(s.platform) == 0) {
    return {target, "there is no master environment to store " + Named(name) + " in"};
  }
  return {target, "the master environment has no room for " + Named(name) +
                      "; delete variables that are no longer needed"};
}

void ExplainRefusedAssignment(Session& s, int status, std::string_view name,
                              std::string_view value) {
  WriteExplanation(s.messages, s.codePage, s.statementText,
                   DiagnoseRefusedAssignment(s, status, name, value));
}

void WriteExplanation(Messages& m, CodePage cp, std::string_view statement,
                      const Explanation& e) {
  Channel& console = m.Console();
  if (statement.empty()) {  // nothing to point at
    m.SetHangingIndent(static_cast<int>(kIndent));
    m.WriteParagraph(console, std::string(kIndent, ' ') + e.sentence);
    console.Flush();
    return;
  }
  std::vector<Shown> shown = ShownCharacters(statement, cp);
  // The caret's character; the end stands one place behind the last.
  size_t caret = 0;
  while (caret < shown.size() && shown[caret].begin < e.at) ++caret;
  auto width = [&](size_t from, size_t to) {
    size_t w = 0;
    for (size_t i = from; i < to; ++i) w += CharCount(shown[i].text, cp);
    return w;
  };
  // The window [first, last): the caret in it, the rest as it fits, "..."
  // where the statement goes on beyond it.
  size_t first = caret;
  size_t last = caret;
  auto fits = [&](size_t f, size_t l) {
    size_t w = width(f, l) + (f > 0 ? 3 : 0) + (l < shown.size() ? 3 : 0);
    return w + (l == shown.size() && caret == shown.size() ? 1 : 0) <= kRoom;
  };
  while (first > 0 && width(first - 1, caret) <= kLeftContext && fits(first - 1, last)) --first;
  while (last < shown.size() && fits(first, last + 1)) ++last;
  while (first > 0 && fits(first - 1, last)) --first;

  std::string line(kIndent, ' ');
  if (first > 0) line += "...";
  for (size_t i = first; i < last; ++i) line += shown[i].text;
  if (last < shown.size()) line += "...";
  console.WriteLine(line);

  size_t column = kIndent + (first > 0 ? 3 : 0) + width(first, caret);
  std::string caretLine(column, ' ');
  caretLine += '^';
  if (column <= kSentenceColumn) {
    m.SetHangingIndent(static_cast<int>(column + 2));
    m.WriteParagraph(console, caretLine + " " + e.sentence);
  } else {
    console.WriteLine(caretLine);
    m.SetHangingIndent(static_cast<int>(kIndent));
    m.WriteParagraph(console, std::string(kIndent, ' ') + e.sentence);
  }
  console.Flush();
}

}  // namespace vesk
