// The program's voice: output channels, the word-wrapping paragraph writer,
// and Fail / Warn / Terminate, through which every message and the end of
// the program pass.
#ifndef VESK_CORE_MESSAGES_H_
#define VESK_CORE_MESSAGES_H_

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace vesk {

// A buffered text output.  Text is handed to the platform when the buffer
// is full, on Flush, and when the program ends.
class Channel {
 public:
  enum class Sink { kConsole, kOutput, kScreen };
  static constexpr size_t kBufferSize = 1024;

  Channel(Platform& platform, Sink sink) : platform_(platform), sink_(sink) {}
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;

  // A result line is written in a few pieces: each is copied into the
  // buffer while it has room.
  void Write(std::string_view text) {
    if (text.size() <= kBufferSize - used_) {
      // An empty view may have no data at all, which memcpy must not see.
      if (text.empty()) return;
      std::memcpy(buffer_ + used_, text.data(), text.size());
      used_ += text.size();
    } else {
      WriteLarge(text);
    }
  }
  // Writes the text and a line end.
  void WriteLine(std::string_view text) {
    Write(text);
    Write("\n");
  }
  // The next `n` bytes of the buffer, for the caller to fill at once in
  // place of a few Writes.  Nullptr when they do not fit into what is left
  // of it: Flush and claim them again, or, when `n` is more than the whole
  // buffer, Write the text instead.  Never flushes itself, so that a
  // caller's way through it makes no call.
  char* Claim(size_t n) {
    if (n > kBufferSize - used_) return nullptr;
    char* room = buffer_ + used_;
    used_ += n;
    return room;
  }
  void Flush();

 private:
  // Text that does not fit into what is left of the buffer.
  void WriteLarge(std::string_view text);
  void Send(std::string_view text);

  Platform& platform_;
  Sink sink_;
  size_t used_ = 0;
  char buffer_[kBufferSize];
};

class Messages {
 public:
  // Line width of the paragraph writer.
  static constexpr int kLineWidth = 79;
  static constexpr const char* kVersion = "1.0";
  static constexpr const char* kProgramId = "VESK/2";

  explicit Messages(Platform& platform);

  // Takes ProgramName and ProgramDirectory from the program's own path.
  void Start(std::string_view ownPath);

  Channel& Console() { return console_; }  // ConsoleChannel
  Channel& Output() { return output_; }    // OutputChannel
  // ScreenOutput: straight to the screen, unbuffered.
  void Screen(std::string_view text) { platform_.WriteScreen(text); }

  const std::string& ProgramName() const { return programName_; }
  const std::string& ProgramDirectory() const { return programDirectory_; }

  // Sets the indentation of continuation lines, at most the line width.
  void SetHangingIndent(int n);
  // Writes the text word-wrapped at 79 columns with the hanging indent.
  void WriteParagraph(Channel& channel, std::string_view text);

  // "NAME: Error: message! Type NAME -h/-H for help", then Terminate(255).
  [[noreturn]] void Fail(std::string_view message);
  // "NAME: Warning: message!"
  void Warn(std::string_view message);
  // Warn with " in line N" appended when lineNumber > 0.
  void WarnInLine(std::string_view message, int32_t lineNumber);
  // Closing summary when debug lines are on, channels flushed, exit.
  [[noreturn]] void Terminate(int code);
  // Terminate without the exit, for a run that returns its code.
  void Close(int code);
  // The ends that bypass Terminate (the scanner's overflow, a failed
  // redirection probe): the line on the screen, channels flushed, exit
  // without a summary.
  [[noreturn]] void AbortOnScreen(std::string_view line, int code);

  // Also starts the clock of the closing summary: a run without -* never
  // reads the time of day, which costs a look at the time zone.
  void EnableDebugLines() {
    debugLines_ = true;
    startTicks_ = platform_.TimerTicks();
  }
  bool DebugLines() const { return debugLines_; }
  // A plain, unwrapped line on the console (the -* traces).
  void DebugLine(std::string_view text) { console_.WriteLine(text); }

  void ShowBanner();
  void IdentificationLine();

 private:
  Platform& platform_;
  CodePage codePage_;
  Channel console_;
  Channel output_;
  std::string programName_;
  std::string programDirectory_;
  int hangingIndent_ = 0;
  bool debugLines_ = false;
  uint32_t startTicks_ = 0;
};

}  // namespace vesk

#endif  // VESK_CORE_MESSAGES_H_
