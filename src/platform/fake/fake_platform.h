// An in-memory platform for tests: settable command tail, environment,
// clock, DOS version and process chain; drives and files in an in-memory
// tree; statement files held as strings; every output recorded; Exit
// throws FakeExit so a test can see the exit code.
#ifndef VESK_PLATFORM_FAKE_FAKE_PLATFORM_H_
#define VESK_PLATFORM_FAKE_FAKE_PLATFORM_H_

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/env_block.h"
#include "platform/fake/fake_drive_tree.h"
#include "platform/line_reader.h"
#include "platform/platform.h"

namespace vesk {

// Thrown by FakePlatform::Exit.
struct FakeExit {
  int code;
};

class FakePlatform : public Platform {
 public:
  // One process of the DOS chain: its PSP, parent and environment segment.
  struct Process {
    uint16_t parent = 0;
    uint16_t environment = 0;
  };
  // One memory block: its owner, size in bytes and contents.
  struct Block {
    uint16_t owner = 0;
    uint32_t sizeBytes = 0;
    std::string bytes;  // sizeBytes long
  };

  FakePlatform();

  // --- what tests set -------------------------------------------------------
  std::string commandTail;
  std::vector<size_t> tailPieces;  // CommandTailPieces; empty: not known
  std::string ownPath = "C:\\VESK.EXE";
  std::vector<std::string> environment;
  DosVersion version;
  int bootDrive = 3;
  DateTime now;
  int clockReads = 0;  // calls of Now
  uint32_t ticks = 0;
  MemoryFigures memory{500000, 400000};
  uint16_t ownPsp = 0x2000;
  std::map<uint16_t, Process> processes;  // by PSP segment
  std::map<uint16_t, Block> blocks;       // by block segment
  bool failBlockWrites = false;           // WriteBlock answers false
  bool blockBusy = false;                 // the lock gives up: others hold it
  bool listBlocks = false;                // blocks are lent as entry lists (ListedBlock)
  // Text files by exact name: statement files by host name, "" standard
  // input.  OpenTextFile looks here too when no file of the drive tree
  // matches the DOS path.
  std::map<std::string, std::string> files;
  std::set<std::string> failingFiles;        // these fail once their text is read
  std::map<int, uint16_t> deviceInfo;        // by handle; absent: query fails
  std::deque<int> keys;                      // ReadKey's answers
  FakeDriveTree drives;  // drives, directories, files, labels, free space
  CodePage codePage = CodePage::k437;
  ScriptLanguage scripts = ScriptLanguage::kPosixShell;
  // The screen: a grid of character cells with a cursor that moves as
  // WriteScreen and DrawText write.  Without it (hasScreen false) nothing
  // is drawn and the cursor counts as 1, 1.
  bool hasScreen = true;
  bool screenTellsCursor = true;  // false: GetCursor answers row 0
  bool screenUtf8 = false;        // a UTF-8 sequence takes one cell
  int screenRows = 25;
  int screenColumns = 80;

  // Sets up the usual chain: the program at ownPsp, its parent the primary
  // interpreter at shellPsp (its own parent), whose environment block at
  // envSegment holds `contents` padded with zeros to sizeBytes.
  void SetMasterEnvironment(std::string_view contents, uint32_t sizeBytes,
                            uint16_t shellPsp = 0x1000,
                            uint16_t envSegment = 0x0F00);
  // The master environment block's bytes, or "" when there is none.
  std::string MasterBytes() const;

  // --- what tests read ------------------------------------------------------
  std::string console;
  std::string output;
  std::string screen;        // everything WriteScreen wrote
  std::string drawn;         // everything DrawText wrote
  int keyInputDepth = 0;     // BeginKeyInput without EndKeyInput
  int keyInputBrackets = 0;  // BeginKeyInput calls
  // The characters of a screen row (1-based), blanks at the right removed.
  std::string ScreenLine(int row) const;
  int CursorRow() const { return cursorRow_; }
  int CursorColumn() const { return cursorColumn_; }
  // Places the cursor as a program before this one left it.
  void PlaceCursor(int row, int column) { cursorRow_ = row; cursorColumn_ = column; }
  int writeBlockCalls = 0;
  int openLocks = 0;  // Begin without End

  // --- Platform -------------------------------------------------------------
  std::string CommandTail() override { return commandTail; }
  std::vector<size_t> CommandTailPieces() override { return tailPieces; }
  std::string OwnPath() override { return ownPath; }
  const std::vector<std::string_view>& OwnEnvironment() override {
    environmentViews_.assign(environment.begin(), environment.end());
    return environmentViews_;
  }
  uint16_t OwnPsp() override { return ownPsp; }
  uint16_t ParentOf(uint16_t psp) override;
  uint16_t EnvironmentOf(uint16_t psp) override;
  bool BlockAt(uint16_t segment, MemoryBlock* block) override;
  bool ReadBlock(uint16_t segment, std::string* bytes) override;
  bool BeginBlockUpdate(uint16_t segment) override;
  bool BlockBusy(uint16_t) override { return blockBusy; }
  bool WriteBlock(uint16_t segment, std::string_view bytes) override;
  void EndBlockUpdate(uint16_t segment) override;
  EntryList* ListedBlock(uint16_t segment) override;
  DosVersion Version() override { return version; }
  int BootDrive() override { return bootDrive; }
  DateTime Now() override {
    ++clockReads;
    return now;
  }
  uint32_t TimerTicks() override { return ticks; }
  int CurrentDrive() override { return drives.CurrentDrive(); }
  int CurrentDirectory(int drive, std::string* directory) override {
    return drives.CurrentDirectory(drive, directory);
  }
  int FreeSpace(int drive, DiskSpace* space) override {
    return drives.FreeSpace(drive, space);
  }
  int FindFirst(std::string_view pattern, uint8_t attributes,
                DirEntry* entry) override {
    drives.codePage() = codePage;  // tests set the platform's
    return drives.FindFirst(pattern, attributes, entry);
  }
  int GetAttributes(std::string_view path, uint8_t* attributes) override {
    return drives.GetAttributes(path, attributes);
  }
  int TryOpen(std::string_view path, bool readWrite) override {
    return drives.TryOpen(path, readWrite);
  }
  std::unique_ptr<TextReader> OpenTextFile(std::string_view dosPath) override;
  std::unique_ptr<TextReader> OpenStatementFile(std::string_view hostName) override;
  // The PATH of `environment`, split at ";" (DOS form already).
  std::vector<std::string> SearchPath() override;
  bool DeviceInformation(int handle, uint16_t* info) override;
  void WriteConsole(std::string_view text) override { console += text; }
  void WriteOutput(std::string_view text) override { output += text; }
  void WriteScreen(std::string_view text) override;
  void BeginKeyInput() override;
  void EndKeyInput() override;
  int ReadKey() override;
  bool GetCursor(int* row, int* column) override;
  void SetCursor(int row, int column) override;
  CodePage SystemCodePage() override { return codePage; }
  ScriptLanguage Scripts() override { return scripts; }
  void DrawText(std::string_view text) override;
  bool ScreenSize(int* rows, int* columns) override;
  MemoryFigures FreeMemory() override { return memory; }
  [[noreturn]] void Exit(int code) override { throw FakeExit{code}; }

 private:
  uint16_t masterSegment_ = 0;
  // Writes characters at the cursor: CR, LF and BS move it.
  void Put(std::string_view text);
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  std::vector<std::vector<std::string>> cells_;  // by row, then column
  std::unique_ptr<ByteStream> stdin_;            // shared by every reader of ""
  std::vector<std::string_view> environmentViews_;  // of environment
  // Under listBlocks, the blocks lent so far; their bytes are the lists'.
  std::map<uint16_t, EntryList> lists_;
  std::map<uint16_t, std::vector<std::string_view>> listBases_;  // their bases
  std::map<uint16_t, std::string> listFirsts_;                    // and first bytes
  // A block's bytes, from its list when it was lent.
  std::string BytesOf(uint16_t segment, const Block& block) const;
};

}  // namespace vesk

#endif  // VESK_PLATFORM_FAKE_FAKE_PLATFORM_H_
