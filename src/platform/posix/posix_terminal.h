// The controlling terminal: the keyboard and the screen of the interactive
// functions.
//
// One read-write handle on /dev/tty serves keys, cursor and drawing.  While
// a function reads keys the terminal is raw: no echo, no line editing, no
// flow control, and the terminal makes no signals itself, so that Ctrl-Z
// arrives as code 26.  The interrupt and the quit character (Ctrl-C and
// Ctrl-\ as a rule, as the terminal's settings name them) are read here
// and do what the terminal would have done: the terminal is put back
// first, then the signal goes to the foreground process group, so that
// the run ends and the shell acts on the key as for any program (a script
// ends or runs its trap).  They never reach the functions as keys.  Inside
// a shell the run ends with the code of a program ended by the signal, or
// the code the shell's interrupt question gives (see AfterInterrupt).
//
// The terminal's settings are put back on every way out: at the end of each
// function, in the exit path (Restore, which PosixPlatform::Exit calls: the
// program ends without running destructors), from the handlers of every
// signal that ends a process by default and can be caught (tcsetattr is
// safe there; the handler then lets the signal end the process as it would
// have), when a write to the terminal fails, after which the terminal
// counts as gone, and when the shell that takes the changes has gone while
// a key is awaited (WatchCaller).  A shell that ends itself in the middle
// of a run inside it puts them back through PutTerminalBack (behind
// vesk_terminal_restore, hosts/embedded_run.h).  When the run ends with the
// cursor still in the row of a field, a line end follows, so the shell's
// prompt does not land inside the field.  Signals that the caller ignores
// or handles itself are left alone, and the handlers are there only while
// keys are read: the signals' former actions come back when the keys end.
//
// A stop (SIGTSTP) puts the settings back the same way before the program
// stops; when it is continued in the foreground the terminal is raw again,
// and the next key read answers Platform::kRedrawKey, so that the function
// draws its field anew (the shell has used the screen meanwhile).
#ifndef VESK_PLATFORM_POSIX_POSIX_TERMINAL_H_
#define VESK_PLATFORM_POSIX_POSIX_TERMINAL_H_

#include <memory>
#include <string_view>

#include "platform/key_decoder.h"
#include "platform/line_reader.h"

namespace vesk {

class TerminalSource;

class PosixTerminal {
 public:
  // How long the cursor-position report may take, in milliseconds.
  static constexpr int kReportWait = 300;

  // `embedded`: the run is inside another program's process: a signal key
  // ends the run (see RunEnded), and that program acts on the signal.
  explicit PosixTerminal(bool embedded = false) : embedded_(embedded) {}
  // Settings back, signals back as they were, and /dev/tty closed: for a
  // run inside another program's process, which goes on afterwards.
  ~PosixTerminal();
  PosixTerminal(const PosixTerminal&) = delete;
  PosixTerminal& operator=(const PosixTerminal&) = delete;

  // Opens /dev/tty on first use; false when there is no terminal.  Once a
  // terminal was there it stays the keyboard, also after it failed (keys
  // have then ended).
  bool Available();

  // Raw mode for reading keys, and back.  Nesting is not counted.
  void BeginKeys();
  void EndKeys();
  // The next key (see KeyDecoder), -1 when the terminal is gone,
  // Platform::kRedrawKey after a stop.
  int ReadKey();

  // The cursor by the cursor-position report.  False when the terminal does
  // not answer in time; it is not asked again in this run then.
  bool CursorPosition(int* row, int* column);
  // Rows and columns of the terminal, 24 x 80 when it does not say.
  void Size(int* rows, int* columns);
  // Places the cursor; row 0 means the current line.
  void MoveTo(int row, int column);
  // Draws characters at the cursor and marks the line as holding a field.
  void Draw(std::string_view text);
  // Text for the screen (messages); false when the terminal is gone.
  bool Write(std::string_view text);
  // Something other than a field was written to the terminal (through
  // standard output or the console): the cursor no longer rests in a field.
  void NoteOtherOutput();
  // Whether the cursor rests in the row of a field.
  bool FieldShown() const;

  // Settings back, and the cursor out of a field; for the exit path.
  void Restore();

  // The descriptor through which the shell that ran the program takes its
  // changes (VESK_SHELL_FD).  When its reader goes while a key is awaited,
  // the shell has gone (killed, say, while it waited for the program): the
  // settings go back at once (its reader closes before its parent learns
  // of its end and takes the terminal back), and the program ends as the
  // write of the changes would end it, by SIGPIPE.
  void WatchCaller(int fd) { caller_ = fd; }

 private:
  bool WriteRaw(std::string_view text);
  // Waits for a byte from the terminal; false when the program was stopped
  // and continued first.
  bool WaitForKey();
  // The terminal failed: settings back, no more use.
  void Lose();

  bool embedded_;
  int fd_ = -2;  // -2: not opened yet; -1: none
  bool lost_ = false;
  TerminalSource* source_ = nullptr;  // owned by stream_
  std::unique_ptr<ByteStream> stream_;
  std::unique_ptr<KeyDecoder> decoder_;
  bool reportsCursor_ = true;
  int caller_ = -1;  // see WatchCaller
};

// What Restore does, for a caller that holds no terminal: a shell that ends
// its process in the middle of a run inside it.  Safe in a signal handler.
void PutTerminalBack();

}  // namespace vesk

#endif  // VESK_PLATFORM_POSIX_POSIX_TERMINAL_H_
