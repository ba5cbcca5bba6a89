// The platform on a POSIX host.  The DOS machine is described by settings
// read once at start from the environment (VESK_MASTER, VESK_SHELL_FD,
// VESK_ENVSIZE, VESK_DRIVE_x, VESK_BOOTDRIVE, VESK_DOSVER, VESK_LABEL_x,
// VESK_CODEPAGE, and the locale variables for the code page); see
// docs/host.md.
#ifndef VESK_PLATFORM_POSIX_POSIX_PLATFORM_H_
#define VESK_PLATFORM_POSIX_POSIX_PLATFORM_H_

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/drive_map.h"
#include "platform/key_decoder.h"
#include "platform/line_reader.h"
#include "platform/platform.h"
#include "platform/posix/posix_drive_tree.h"
#include "platform/posix/posix_terminal.h"
#include "platform/shell_environment.h"
#include "platform/shell_environment.h"

namespace vesk {

class BlockFile;

// The host settings, read once.
struct HostSettings {
  std::string masterPath;                 // VESK_MASTER, "" for none
  bool shellMode = false;                  // VESK_SHELL_FD is set
  int shellFd = -1;                        // its descriptor, -1 when unusable
  uint32_t envSize = 0;                    // VESK_ENVSIZE, 0 for the default
  DriveMap drives;                         // VESK_DRIVE_x
  int bootDrive = 3;                       // VESK_BOOTDRIVE
  DosVersion version;                      // VESK_DOSVER
  std::array<std::string, 26> labels;      // VESK_LABEL_x
  // VESK_CODEPAGE, else the codeset of the first non-empty of LC_ALL,
  // LC_CTYPE and LANG: UTF-8 for a codeset "UTF-8" or "utf8" in any case,
  // code page 437 for anything else.
  CodePage codePage = CodePage::k437;
  std::vector<std::string> notes;          // settings that could not be used
  std::vector<std::string> warnings;       // those worth a warning in every run

  // Reads the settings from the environment `env` (a null-terminated array
  // of "NAME=value").
  static HostSettings Read(const char* const* env);
};

// What a run starts from.
struct PosixStart {
  int argc = 0;
  char** argv = nullptr;
  // The environment, a null-terminated array of "NAME=value"; null for the
  // process's own.
  char** environment = nullptr;
  // The program's host path; "" for the executable that runs.
  std::string programPath;
  // The run is inside another program's process (the bash builtin,
  // posix_embedded.cc): the master environment is the given environment in
  // memory, as under the shell integration; every end of the run throws
  // RunEnded (posix_io.h) instead of ending the process, and nothing the
  // run sets up outlives the platform.
  bool embedded = false;
};

class PosixPlatform : public Platform {
 public:
  PosixPlatform(int argc, char** argv);
  explicit PosixPlatform(const PosixStart& start);
  ~PosixPlatform() override;

  const HostSettings& settings() const { return settings_; }

  // The message line that says why the run cannot start, "" when it can:
  // under the shell integration, an environment too large for its block
  // (posix_master.cc).
  const std::string& StartProblem() const { return startProblem_; }

  // What the run changed in its master environment, for a run inside
  // another program's process that completed; the views hold while the
  // platform lives.
  std::vector<VariableChange> Changes() const;
  // The terminal back and unread input handed back, once: at the end of
  // the run, however it ends (Exit and the destructor call it too).
  void Finish();

  std::string CommandTail() override;
  std::vector<size_t> CommandTailPieces() override;
  std::string OwnPath() override;
  const std::vector<std::string_view>& OwnEnvironment() override;
  uint16_t OwnPsp() override;
  uint16_t ParentOf(uint16_t psp) override;
  uint16_t EnvironmentOf(uint16_t psp) override;
  bool BlockAt(uint16_t segment, MemoryBlock* block) override;
  bool ReadBlock(uint16_t segment, std::string* bytes) override;
  bool BeginBlockUpdate(uint16_t segment) override;
  bool BlockBusy(uint16_t segment) override;
  bool WriteBlock(uint16_t segment, std::string_view bytes) override;
  EntryList* ListedBlock(uint16_t segment) override;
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
  std::vector<std::string> SettingWarnings() override { return settings_.warnings; }
  CodePage SystemCodePage() override { return settings_.codePage; }
  std::string IntegrationScript() override;
  MemoryFigures FreeMemory() override;
  [[noreturn]] void Exit(int code) override;

 private:
  // The master environment block file, opened on first use
  // (posix_master.cc).
  BlockFile& Master();
  std::unique_ptr<BlockFile> master_;
  // Under the shell integration, the master environment in memory, made
  // at start (inside another program's process, from the walk that reads
  // the settings); at the end its changes go to settings_.shellFd.
  void StartShellEnvironment();
  // Writes the changes; the exit code, 255 when they cannot be written.
  int FlushShellEnvironment(int code);
  bool finished_ = false;
  std::unique_ptr<ShellEnvironment> shell_;
  std::string startProblem_;

  // The program's host path: the one given, else the executable's; "" when
  // the host does not tell.
  std::string ProgramFile() const;

  PosixStart start_;
  HostSettings settings_;
  PosixDriveTree files_;  // the drives and files (posix_files.cc)
  std::optional<std::vector<std::string_view>> environment_;

  // Keyboard and screen (posix_keyboard.cc).  Standard input is one stream
  // for the run, shared by the statement file, LINE and, without a
  // terminal, the keys.
  ByteStream& StandardInput();
  // Hands bytes read ahead from a seekable standard input back to it, so
  // that the next program reads on from where this one stopped.
  void ReturnUnreadInput();
  PosixTerminal terminal_;
  std::unique_ptr<ByteStream> stdin_;
  std::unique_ptr<KeyDecoder> stdinKeys_;
};

}  // namespace vesk

#endif  // VESK_PLATFORM_POSIX_POSIX_PLATFORM_H_
