/*
 * Buffers text for the platform, folds messages into lines of at most 79 columns and ends the
 * program. Warn, Fail and the banner build a text, set the hanging indent and pass it to
 * WriteParagraph, which hands finished lines to a Channel. The indent is shared state that stays
 * until it is set again, so it has to be set before a paragraph that may wrap. Start has to come
 * before the first message, since the program name it derives opens the line.
 */
#include "core/messages.h"

#include <cstdio>

#include "values/text.h"

namespace vesk {

namespace {

// Applied before tabs are expanded, so a paragraph with tabs can come out longer than this.
constexpr size_t kMessageLimit = 255;
// About 18.2, the rate of the PC timer: 182 ticks are shown as 10.0 seconds.
constexpr double kTicksPerSecond = 1193180.0 / 65536.0;

}  // namespace

void Channel::WriteLarge(std::string_view text) {
  // What is already buffered was written earlier and must go out first. With 1000 bytes waiting, a
  // text of 100 sends the 1000 and then starts the buffer anew.
  Flush();
  if (text.size() >= kBufferSize) {
    Send(text);
    return;
  }
  std::memcpy(buffer_, text.data(), text.size());
  used_ = text.size();
}

void Channel::Flush() {
  if (used_ == 0) return;
  Send(std::string_view(buffer_, used_));
  used_ = 0;
}

// Goes past the buffer, so a caller with text still waiting there must flush first to keep the
// order.
void Channel::Send(std::string_view text) {
  switch (sink_) {
    case Sink::kConsole: platform_.WriteConsole(text); break;
    case Sink::kOutput: platform_.WriteOutput(text); break;
    case Sink::kScreen: platform_.WriteScreen(text); break;
  }
}

// The two channels have separate buffers, so order is kept within each but not between them.
Messages::Messages(Platform& platform)
    : platform_(platform),
      codePage_(platform.SystemCodePage()),
      console_(platform, Channel::Sink::kConsole),
      output_(platform, Channel::Sink::kOutput) {}

void Messages::Start(std::string_view ownPath) {
  // Directory: up to the last "\" or ":"; name: up to the first "." after it.
  size_t cut = ownPath.find_last_of("\\:");
  std::string_view directory =
      cut == std::string_view::npos ? std::string_view() : ownPath.substr(0, cut + 1);
  std::string_view name =
      cut == std::string_view::npos ? ownPath : ownPath.substr(cut + 1);
  // Without a dot, find gives npos and substr keeps the whole name.
  name = name.substr(0, name.find('.'));
  programDirectory_ = UpperCase(directory.substr(0, CutPoint(directory, 67, codePage_)), codePage_);
  programName_ = UpperCase(name.substr(0, CutPoint(name, 8, codePage_)), codePage_);
  // A path such as C:\DIR\.hidden leaves nothing before the dot, and messages still need a name to
  // begin with.
  if (programName_.empty() || programName_[0] == ' ') programName_ = "(stdin)";
}

void Messages::SetHangingIndent(int n) {
  // WriteParagraph subtracts the indent from the line width in unsigned arithmetic; a value
  // outside 0 to 79 would turn into a huge room or indent.
  if (n < 0) n = 0;
  hangingIndent_ = n > kLineWidth ? kLineWidth : n;
}

void Messages::WriteParagraph(Channel& channel, std::string_view text) {
  // Has to outlive the loop, because `rest` is only a view into it.
  std::string expanded =
      ExpandTabs(text.substr(0, CutPoint(text, kMessageLimit, codePage_)), 8, codePage_);
  std::string_view rest(expanded);
  std::string line;
  bool first = true;
  for (;;) {
    rest = TrimRightChars(rest, kBlankChars);
    if (!first) rest = TrimLeftChars(rest, kBlankChars);
    // Only a forced one-character cut can use the text up exactly; the
    // line it started holds nothing then.
    if (rest.empty() && !first) return;
    // Reached only on the first pass: an empty or blank text still writes one empty line.
    if (rest.empty()) break;
    size_t col = first ? 0 : static_cast<size_t>(hangingIndent_);
    size_t room = kLineWidth - col;
    // Columns are characters: `fit` bytes fill the room.
    size_t fit = CharOffset(rest, room, codePage_);
    if (fit >= rest.size()) {
      line.append(rest);
      rest = {};
      break;
    }
    // Break at the last blank among the first room + 1 characters, dropping
    // the blanks before it; with no such break the word is cut.
    size_t take = 0;
    // Starts at the character just past the room, so a word that ends exactly at the last column
    // stays whole. That index is valid because `fit` is below the size here.
    for (size_t i = fit + 1; i-- > 0;) {
      if (IsBlankChar(rest[i])) {
        size_t end = i;
        while (end > 0 && IsBlankChar(rest[end - 1])) --end;
        // Stays 0 when only blanks lead up to the break, as with an indented word longer than the
        // line; the forced cut below then keeps those blanks.
        take = end;
        break;
      }
    }
    // An indent of the full line width leaves no room: still take one
    // character, or the writer would never finish.
    if (take == 0) take = room > 0 ? fit : CharLength(rest, 0, codePage_);
    line.append(rest.substr(0, take));
    rest.remove_prefix(take);
    channel.WriteLine(line);
    line.assign(static_cast<size_t>(hangingIndent_), ' ');
    first = false;
  }
  channel.WriteLine(line);
}

void Messages::Fail(std::string_view message) {
  // 9 is the length of ": Error: ", so continuation lines start under the message; Warn's 11 does
  // the same for ": Warning: ".
  SetHangingIndent(static_cast<int>(programName_.size()) + 9);
  std::string text = programName_ + ": Error: ";
  text.append(message);
  text += "! Type " + programName_ + " -h/-H for help";
  WriteParagraph(console_, text);
  Terminate(255);
}

void Messages::Warn(std::string_view message) {
  SetHangingIndent(static_cast<int>(programName_.size()) + 11);
  std::string text = programName_ + ": Warning: ";
  text.append(message);
  text += "!";
  WriteParagraph(console_, text);
  console_.Flush();  // warnings show at once, also while reading stdin
}

void Messages::WarnInLine(std::string_view message, int32_t lineNumber) {
  if (lineNumber <= 0) {
    Warn(message);
    return;
  }
  std::string text(message);
  text += " in line " + std::to_string(lineNumber);
  Warn(text);
}

void Messages::Terminate(int code) {
  // Must precede Exit, which does not return: text still in the buffers would be lost.
  Close(code);
  platform_.Exit(code);
  __builtin_unreachable();  // Exit does not return
}

void Messages::Close(int code) {
  if (debugLines_) {
    uint32_t now = platform_.TimerTicks();
    // The tick counter restarts at 0 each midnight. A start 9 ticks before it and an end 9 after
    // give 18 ticks, shown as 1.0 seconds; just one midnight is allowed for.
    if (now < startTicks_) now += kTicksPerDay;  // midnight passed
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", (now - startTicks_) / kTicksPerSecond);
    if (code == 0) {
      console_.WriteLine(std::string("       Successful termination after ") + seconds +
                         " seconds");
    } else {
      console_.WriteLine(std::string("       Abortion after ") + seconds +
                         " seconds, setting ERRORLEVEL to " + std::to_string(code));
    }
    MemoryFigures m = platform_.FreeMemory();
    console_.WriteLine("       Terminal free memory " + std::to_string(m.totalFree) +
                       " (" + std::to_string(m.largestBlock) + ") bytes");
  }
  console_.Flush();
  output_.Flush();
}

void Messages::AbortOnScreen(std::string_view line, int code) {
  // Earlier output goes out before the last line, and Close is passed over because it could add
  // the summary.
  console_.Flush();
  output_.Flush();
  std::string text(line);
  text += '\n';
  platform_.WriteScreen(text);
  platform_.Exit(code);
  __builtin_unreachable();  // Exit does not return
}

void Messages::ShowBanner() {
  // " v", a version of three characters and " -- " make 9, so wrapped text lines up after the
  // dashes; a longer kVersion would shift it.
  SetHangingIndent(static_cast<int>(programName_.size()) + 3 + 6);
  WriteParagraph(output_, programName_ + " v" + kVersion +
                              " -- expressions into environment variables");
  SetHangingIndent(9);
  WriteParagraph(output_, "         Made by the VESK project");
}

void Messages::IdentificationLine() {
  // Clears the indent that ShowBanner or a warning may have left behind.
  SetHangingIndent(0);
  WriteParagraph(output_, std::string("This is ") + kProgramId + " v" + kVersion +
                              "R - renamed to " + programName_ + " (from KORVAN 4).");
}

}  // namespace vesk
