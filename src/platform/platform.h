// The one seam between VESK's logic and the machine it runs on.
//
// VESK was designed around the services of a DOS machine: a command tail,
// a process chain whose primary command interpreter owns the master
// environment, drives with current directories, a BIOS clock, a console,
// a keyboard and a text screen.  Every one of those services is a method
// here.  `PosixPlatform` (posix_platform.h) maps them onto a POSIX host;
// `FakePlatform` (fake_platform.h) keeps them in memory for tests.
//
// No method writes a message: each reports failure to its caller, which
// answers as the language says ("?", a default, a warning or Fail).
#ifndef VESK_PLATFORM_PLATFORM_H_
#define VESK_PLATFORM_PLATFORM_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/code_page.h"

namespace vesk {

class EntryList;

// DOS error codes that callers interpret.
inline constexpr int kDosOk = 0;
inline constexpr int kDosFileNotFound = 2;
inline constexpr int kDosPathNotFound = 3;
inline constexpr int kDosAccessDenied = 5;
inline constexpr int kDosInvalidDrive = 15;

// DOS file attribute bits.
inline constexpr uint8_t kAttrReadOnly = 0x01;
inline constexpr uint8_t kAttrHidden = 0x02;
inline constexpr uint8_t kAttrSystem = 0x04;
inline constexpr uint8_t kAttrVolumeLabel = 0x08;
inline constexpr uint8_t kAttrDirectory = 0x10;
inline constexpr uint8_t kAttrArchive = 0x20;

// Bits of the device information word of a standard handle.
inline constexpr uint16_t kDevConsoleInput = 0x01;
inline constexpr uint16_t kDevConsoleOutput = 0x02;
inline constexpr uint16_t kDevNull = 0x04;
inline constexpr uint16_t kDevCharacter = 0x80;

// The largest memory block DOS keeps an environment in, in bytes.
inline constexpr uint32_t kMaxBlockSize = 65535;

// The BIOS timer: 1193180 / 65536 ticks a second, 1573040 ticks a day.
inline constexpr uint32_t kTicksPerDay = 1573040;

// The timer's count at a moment of the day given in microseconds since
// midnight.  The product is taken in 64 bits: a day has 8.64e10
// microseconds, and 65536 x 1000000 alone does not fit in 32.
constexpr uint32_t TicksAtMicrosecond(uint64_t micros) {
  return static_cast<uint32_t>(micros * 1193180u / (uint64_t{65536} * 1000000u) %
                               kTicksPerDay);
}

struct DosVersion {
  int major = 6;
  int minor = 22;
};

// Date and time of day as DOS reports them.
struct DateTime {
  int year = 1980;
  int month = 1;
  int day = 1;
  int weekday = 2;  // 0 = Sunday
  int hour = 0;
  int minute = 0;
  int second = 0;
  int hundredths = 0;
};

// One entry found by a directory search.
struct DirEntry {
  uint8_t attributes = 0;
  uint16_t time = 0;  // packed DOS time: hhhhhmmmmmmsssss (seconds / 2)
  uint16_t date = 0;  // packed DOS date: yyyyyyymmmmddddd (years from 1980)
  uint64_t size = 0;
  std::string name;  // as the host has it; a label in 8.3 form
};

// Free and total bytes of a drive, in 64 bits (today's disks overflow the
// signed 32-bit products of DOS).
struct DiskSpace {
  uint64_t free = 0;
  uint64_t total = 0;
};

// Free memory of the program's pool.
struct MemoryFigures {
  uint64_t totalFree = 0;
  uint64_t largestBlock = 0;
};

// A memory control block: owner process and size of the block it heads.
// The size is in bytes; DOS blocks are whole paragraphs, the host's block
// file may have any length from 1 to 65535.
struct MemoryBlock {
  uint16_t owner = 0;
  uint32_t sizeBytes = 0;
};

// Result of reading one line from a text file.
enum class LineStatus { kLine, kEnd, kError };

// A text file opened for reading, delivering lines by the DOS rule (a line
// ends at CR, an LF right after it belongs to the line end, code 26 ends the
// file) plus the host rule that a lone LF also ends a line.
class TextReader {
 public:
  virtual ~TextReader() = default;
  // Reads the next line into *line, keeping at most `limit` characters and
  // skipping the rest of a longer line.  kEnd when no line is left; kError
  // when the device fails (the caller stops reading).
  virtual LineStatus ReadLine(std::string* line, size_t limit) = 0;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // --- own process ---------------------------------------------------------
  // The command tail: the arguments after the program name joined with
  // single blanks, whole (the driver refuses a statement too long to hold).
  virtual std::string CommandTail() = 0;
  // The lengths of the host's arguments that CommandTail joined, in order;
  // empty where the tail is the host's own raw command line.  A statement
  // given as one argument ("X = 10 -e") is thus told from option words.
  virtual std::vector<size_t> CommandTailPieces() { return {}; }
  // The program's own path in DOS form ("C:\USR\LOCAL\BIN\VESK"): the
  // directory of the executable and the name the program was started by.
  virtual std::string OwnPath() = 0;
  // The program's own environment as received, "NAME=value" texts in order.
  // The views hold for the whole run.
  virtual const std::vector<std::string_view>& OwnEnvironment() = 0;

  // --- process chain and memory blocks (the master environment) -------------
  // Segment of the program's own program segment prefix.
  virtual uint16_t OwnPsp() = 0;
  // Parent field of a PSP; a primary interpreter names itself.
  virtual uint16_t ParentOf(uint16_t psp) = 0;
  // Environment field of a PSP, 0 for none.
  virtual uint16_t EnvironmentOf(uint16_t psp) = 0;
  // The memory control block in front of the block at `segment`.  Answers
  // false when there is no such block.
  virtual bool BlockAt(uint16_t segment, MemoryBlock* block) = 0;
  // Reads the whole block at `segment` (its size in bytes).
  virtual bool ReadBlock(uint16_t segment, std::string* bytes) = 0;
  // An update of the block at `segment` is bracketed by Begin/End: between
  // them no other run changes the block, so a read-modify-write is atomic.
  // BeginBlockUpdate answers false when the block cannot be locked;
  // BlockBusy then tells whether that was because other runs held it for
  // longer than a run waits.
  virtual bool BeginBlockUpdate(uint16_t segment) = 0;
  virtual bool BlockBusy(uint16_t) { return false; }
  // Replaces the block's contents: `bytes` go to its start, the rest of the
  // block keeps its old bytes.  All or nothing: false leaves the block
  // exactly as it was.
  virtual bool WriteBlock(uint16_t segment, std::string_view bytes) = 0;
  virtual void EndBlockUpdate(uint16_t segment) = 0;
  // A host that keeps the block at `segment` as a list of entries (see
  // EntryList) lends the list, which is then changed in place between
  // Begin and End, instead of ReadBlock and WriteBlock: a change then
  // costs no copy of the block.  Null for a block kept as bytes.
  virtual EntryList* ListedBlock(uint16_t /*segment*/) { return nullptr; }

  // --- system facts ---------------------------------------------------------
  virtual DosVersion Version() = 0;
  // Boot drive number, 1 for A (asked only from DOS 4.0 on).
  virtual int BootDrive() = 0;

  // --- clock ----------------------------------------------------------------
  virtual DateTime Now() = 0;
  // Timer ticks since midnight, 0 .. kTicksPerDay - 1.
  virtual uint32_t TimerTicks() = 0;

  // --- drives and files -----------------------------------------------------
  // Every file service answers a DOS error code: kDosOk, kDosFileNotFound,
  // kDosPathNotFound, kDosAccessDenied (also for a directory opened as a
  // file, or a path the host will not let the user search) or
  // kDosInvalidDrive.  Drive numbers are 1 for A; 0 is the current drive.
  // Paths are DOS paths on the mapped drives ("C:\WORK\X.TXT", "X.TXT",
  // "..\Y"); "\" and "/" both separate, names match without case.
  //
  // Current drive number; 0 when it cannot be told.
  virtual int CurrentDrive() = 0;
  // Current directory of a drive, without drive and leading "\"
  // ("WORK\SUB", "" at the root).
  virtual int CurrentDirectory(int drive, std::string* directory) = 0;
  // Free and total bytes of a drive.
  virtual int FreeSpace(int drive, DiskSpace* space) = 0;
  // First directory entry matching a DOS pattern (with * and ?) whose
  // attributes fit `attributes` as DOS find-first does; with
  // kAttrVolumeLabel alone, only the volume label of a drive's root.
  virtual int FindFirst(std::string_view pattern, uint8_t attributes,
                        DirEntry* entry) = 0;
  // Attributes of a path (no wildcards).
  virtual int GetAttributes(std::string_view path, uint8_t* attributes) = 0;
  // Tries to open a file as DOS would (read-only, or read/write when
  // `readWrite`) and closes it again at once.  Never blocks, and nothing is
  // ever created, truncated or written: kDosOk opened (a FIFO or device
  // answers from its metadata and is never opened), kDosFileNotFound,
  // kDosAccessDenied (no permission, a directory, a socket).  With
  // `readWrite`, the test of a name for a new file, the last component is
  // the name exactly as the host would make it: on a host whose names keep
  // their case, one that differs only in case is another, free name.
  virtual int TryOpen(std::string_view path, bool readWrite) = 0;
  // Opens a text file by DOS path through the drive mapping (CONFIG.SYS,
  // LINE files); the empty name is standard input.  Only a regular file
  // opens.  Null when it cannot be opened.
  virtual std::unique_ptr<TextReader> OpenTextFile(std::string_view dosPath) = 0;
  // Opens the statement file of -f by its host name; the empty name is
  // standard input.  Null when it cannot be opened or is a directory.
  virtual std::unique_ptr<TextReader> OpenStatementFile(std::string_view hostName) = 0;
  // The program's own search path (its PATH) as DOS directories, in order
  // ("C:\USR\BIN"); empty elements and elements under no drive left out.
  virtual std::vector<std::string> SearchPath() = 0;

  // --- devices --------------------------------------------------------------
  // Device information word of standard handle 0 (input) or 1 (output), as
  // DOS function 4400h gives it.  False when the query fails.
  virtual bool DeviceInformation(int handle, uint16_t* info) = 0;
  // Raw text output, unbuffered: the console device (standard error on the
  // host), standard output, and the screen (the terminal, else standard
  // error).
  virtual void WriteConsole(std::string_view text) = 0;
  virtual void WriteOutput(std::string_view text) = 0;
  virtual void WriteScreen(std::string_view text) = 0;

  // --- keyboard and screen --------------------------------------------------
  // Bracket a function that waits for keys: in between, keys are read one
  // by one without echo (a terminal is raw); afterwards the keyboard is as
  // it was.
  virtual void BeginKeyInput() = 0;
  virtual void EndKeyInput() = 0;
  // Reads one key without echo: a character code, or 0 followed (on the
  // next call) by a scan code for an extended key.  -1 when no key can be
  // read (no keyboard, end of input).  kRedrawKey when the screen was given
  // back to the program after others used it (the program was stopped and
  // has been continued): what the caller shows is to be drawn again; it
  // never comes between a 0 and its scan code.
  static constexpr int kRedrawKey = 256;
  virtual int ReadKey() = 0;
  // Cursor position, 1-based.  Without a screen: 1, 1.  A screen that does
  // not tell: row 0 (the current line, number unknown), column 1, and false.
  virtual bool GetCursor(int* row, int* column) = 0;
  // Places the cursor; row 0 is the current line.  Nothing without a screen.
  virtual void SetCursor(int row, int column) = 0;
  // Writes characters at the cursor, which moves right with them; code 7
  // rings the bell and leaves the cursor.  Nothing at all without a screen
  // (unlike WriteScreen, which falls back).
  virtual void DrawText(std::string_view text) = 0;
  // Rows and columns of the screen; false when there is none.
  virtual bool ScreenSize(int* rows, int* columns) = 0;

  // --- host notes -----------------------------------------------------------
  // Lines for the -* start-up report about host settings that could not be
  // used and therefore count as absent.
  virtual std::vector<std::string> SettingNotes() { return {}; }
  // Those of them that make the run answer differently from what the user
  // asked for (a drive whose root is unusable): a warning in every run.
  virtual std::vector<std::string> SettingWarnings() { return {}; }
  // The hosts this build runs on, as the -* report names them.
  virtual std::string_view HostName() { return "POSIX hosts"; }
  // The code page of texts, fixed for the run.
  virtual CodePage SystemCodePage() { return CodePage::k437; }

  // The host path of the shell integration installed with this program
  // (PREFIX/share/vesk/vesk.sh for PREFIX/bin/vesk); "" when there is none.
  virtual std::string IntegrationScript() { return {}; }
  // What runs the scripts that use this program: the notes screen writes
  // its examples in that language.
  enum class ScriptLanguage { kPosixShell, kCmdBatch };
  virtual ScriptLanguage Scripts() { return ScriptLanguage::kPosixShell; }
  // The hint after an assignment refused for want of a master environment,
  // after "NAME: Hint: "; "" for the words of a POSIX host, which name
  // IntegrationScript().
  virtual std::string MasterHint() { return {}; }
  // The host path of the function reference installed with this program,
  // where no manual page reaches it (PREFIX\share\doc\vesk\vesk.html);
  // "" when there is none.
  virtual std::string ReferencePath() { return {}; }

  // --- memory and end -------------------------------------------------------
  virtual MemoryFigures FreeMemory() = 0;
  // Ends the run with the code (0..255): the process, or, for a run inside
  // another program's process (the shells' modules), the run alone, which
  // returns to where it began.  Output is flushed by the caller first.
  [[noreturn]] virtual void Exit(int code) = 0;
};

}  // namespace vesk

#endif  // VESK_PLATFORM_PLATFORM_H_
