// The platform on a Windows host, on the Win32 API.  DOS's own concepts
// exist here, and the real ones are used: drive letters with a current
// directory each, volume labels, attribute bits, the console.  Texts cross
// between Windows' UTF-16 and the run's code page (windows_text.h).
//
// The settings that describe the DOS machine keep their POSIX meaning
// (VESK_DOSVER, VESK_BOOTDRIVE, VESK_CODEPAGE); the drive mapping is a
// POSIX matter.  The master environment is the program's own environment
// in memory, whose changes go at the end to the cmd.exe that started the
// program, or under the batch integration (vesk.cmd, VESK_BATCH_FILE) to
// the file that vesk.cmd applies (windows_master.cc).  Without either the
// process chain leads to no environment block, and assignments warn.
//
// windows.h stays inside the .cc files: its macros rename members of the
// platform interface.  Handles are kept as void*.
#ifndef VESK_PLATFORM_WINDOWS_WINDOWS_PLATFORM_H_
#define VESK_PLATFORM_WINDOWS_WINDOWS_PLATFORM_H_

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/key_decoder.h"
#include "platform/line_reader.h"
#include "platform/platform.h"
#include "platform/shell_environment.h"
#include "platform/windows/windows_parent.h"

namespace vesk {

// The settings of a run, read once at start.
struct WindowsSettings {
  int bootDrive = 3;     // VESK_BOOTDRIVE
  DosVersion version;    // VESK_DOSVER
  // VESK_CODEPAGE ("437" or "UTF-8"), else UTF-8 when the console's output
  // code page is 65001, else 437.
  CodePage codePage = CodePage::k437;
  std::vector<std::string> notes;  // settings that could not be used

  // The batch integration (vesk.cmd): the file that takes the changes
  // (VESK_BATCH_FILE; empty when the program runs on its own), the
  // statement as cmd passed it (VESK_BATCH_ARGS, which then stands for the
  // command tail), and whether the caller has delayed expansion on
  // (VESK_BATCH_DELAYED=1).
  std::wstring batchFile;
  std::optional<std::wstring> batchArgs;
  bool batchDelayed = false;
  uint32_t envSize = 0;  // VESK_ENVSIZE, 0 for the default

  // Reads the settings from the program's environment (UTF-16 "NAME=value"
  // texts; only ASCII values matter here) and the console's output code
  // page (0 without a console).
  static WindowsSettings Read(const std::vector<std::wstring>& environment,
                              unsigned consoleCodePage);
};

// The program's environment block as texts, without the entries whose
// name starts with "=" (cmd.exe's current directory of each drive, its
// exit code).
std::vector<std::wstring> EnvironmentTexts();

// The command tail within a Windows command line: what follows the
// program's name (quoted or not, by the rule of the C runtime for
// argument 0), without the blanks and tabs in front and at the end (those
// cmd leaves before "|", "&" or ">").  Nothing else of the line is
// changed: quotes, backslashes and runs of blanks stay.
std::wstring_view CommandLineTail(std::wstring_view commandLine);

// Whether the last component of a path names a DOS device (CON, PRN, AUX,
// NUL, COM1-COM9, LPT1-LPT9, CLOCK$, with or without an extension).
bool IsDeviceName(std::string_view path);

// One key press of the console, as a console input record gives it.
struct ConsoleKeyPress {
  uint16_t virtualKey = 0;  // VK_...
  uint16_t scanCode = 0;    // the PC keyboard's make code
  char32_t character = 0;   // 0 for none
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// The DOS key codes of a key press: the bytes of its character in the code
// page, or 0 and the scan code of an extended key (cursor and editing keys,
// function keys with F11 133 and F12 134 as the BIOS gives them, Alt with a
// key, Shift-Tab 15).  None for a modifier key alone or a character that
// code page 437 lacks.
std::vector<int> ConsoleKeyCodes(const ConsoleKeyPress& key, CodePage cp);

class WindowsPlatform : public Platform {
 public:
  WindowsPlatform();
  ~WindowsPlatform() override;

  const WindowsSettings& settings() const { return settings_; }
  // The message line that says why the batch integration's environment
  // could not be made (it does not fit a block); "" when it was, or when
  // there is none.
  const std::string& StartProblem() const { return startProblem_; }

  std::string CommandTail() override;
  std::string OwnPath() override;
  const std::vector<std::string_view>& OwnEnvironment() override;
  uint16_t OwnPsp() override;
  uint16_t ParentOf(uint16_t psp) override;
  uint16_t EnvironmentOf(uint16_t psp) override;
  bool BlockAt(uint16_t segment, MemoryBlock* block) override;
  bool ReadBlock(uint16_t segment, std::string* bytes) override;
  bool BeginBlockUpdate(uint16_t segment) override;
  bool WriteBlock(uint16_t segment, std::string_view bytes) override;
  void EndBlockUpdate(uint16_t segment) override;
  DosVersion Version() override { return settings_.version; }
  int BootDrive() override { return settings_.bootDrive; }
  DateTime Now() override;
  uint32_t TimerTicks() override;
  int CurrentDrive() override;
  int CurrentDirectory(int drive, std::string* directory) override;
  int FreeSpace(int drive, DiskSpace* space) override;
  int FindFirst(std::string_view pattern, uint8_t attributes,
                DirEntry* entry) override;
  int GetAttributes(std::string_view path, uint8_t* attributes) override;
  int TryOpen(std::string_view path, bool readWrite) override;
  std::unique_ptr<TextReader> OpenTextFile(std::string_view dosPath) override;
  std::unique_ptr<TextReader> OpenStatementFile(std::string_view hostName) override;
  std::vector<std::string> SearchPath() override;
  bool DeviceInformation(int handle, uint16_t* info) override;
  void WriteConsole(std::string_view text) override;
  void WriteOutput(std::string_view text) override;
  void WriteScreen(std::string_view text) override;
  void BeginKeyInput() override;
  void EndKeyInput() override;
  int ReadKey() override;
  bool GetCursor(int* row, int* column) override;
  void SetCursor(int row, int column) override;
  void DrawText(std::string_view text) override;
  bool ScreenSize(int* rows, int* columns) override;
  std::vector<std::string> SettingNotes() override { return settings_.notes; }
  CodePage SystemCodePage() override { return settings_.codePage; }
  std::string MasterHint() override;
  std::string_view HostName() override { return "Windows"; }
  std::string ReferencePath() override;
  ScriptLanguage Scripts() override { return ScriptLanguage::kCmdBatch; }
  MemoryFigures FreeMemory() override;
  [[noreturn]] void Exit(int code) override;

 private:
  // A DOS path as a Win32 path (the same path in UTF-16: Windows knows
  // drives, their current directories and both separators).
  std::wstring HostPath(std::string_view dosPath) const;
  // The drive a path names, its current drive when it names none; 0 when
  // that drive does not exist.
  int DriveOf(std::string_view dosPath);

  // Writes to a standard handle (STD_OUTPUT_HANDLE, STD_ERROR_HANDLE) or
  // the console: LF becomes CR LF, and a console gets the characters.
  void WriteHandle(void* handle, std::string_view text, bool* lastWasCr);

  // The console (windows_console.cc): CONIN$ and CONOUT$, opened on first
  // use; null when there is none.
  void* ConsoleInput();
  void* ConsoleOutput();
  // Puts the console's input mode back as it was before BeginKeyInput.
  void RestoreConsole();
  // Standard input, one stream for the run (statement file, LINE, and the
  // keys when standard input is no console).
  ByteStream& StandardInput();
  bool KeysFromConsole();
  int ConsoleKey();

  // The master environment (windows_master.cc).  Under vesk.cmd it is
  // made at start; run on its own, when a statement first needs it, if the
  // cmd.exe that started the program can take the changes.  Null when
  // there is none.
  ShellEnvironment* Master();
  void StartBatchEnvironment();
  // Whether the block `bytes` would leave only changes that cmd can take:
  // values it can hold, under vesk.cmd in the code page it reads the
  // changes with.
  bool CanTake(const std::string& block);
  // Sets the changes in the parent cmd.exe; the exit code to end with (255
  // when they cannot be set).
  int ApplyToParent(int code);
  // Writes the changes and the marker to the file; the exit code to end
  // with (255 when they cannot be written).
  int FlushBatchEnvironment(int code);
  // The code page in which cmd reads the changes.
  static unsigned BatchCodePage();

  WindowsSettings settings_;
  std::unique_ptr<ShellEnvironment> master_;
  std::unique_ptr<ParentShell> parent_;  // run straight from cmd.exe
  bool parentTried_ = false;
  std::string parentProblem_;  // why the parent cannot take the changes
  unsigned batchPage_ = 0;  // BatchCodePage(), under the batch integration
  std::string startProblem_;
  std::optional<std::vector<std::string>> environment_;
  std::vector<std::string_view> environmentViews_;  // of environment_
  bool outputLastCr_ = false;
  bool consoleLastCr_ = false;
  bool screenLastCr_ = false;

  std::optional<void*> conin_;
  std::optional<void*> conout_;
  bool inputModeSaved_ = false;
  uint32_t savedInputMode_ = 0;
  std::deque<int> pendingKeys_;  // the rest of a key that gives several codes
  std::unique_ptr<ByteStream> stdin_;
  std::unique_ptr<KeyDecoder> stdinKeys_;
};

}  // namespace vesk

#endif  // VESK_PLATFORM_WINDOWS_WINDOWS_PLATFORM_H_
