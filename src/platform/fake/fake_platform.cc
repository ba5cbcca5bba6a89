#include "platform/fake/fake_platform.h"

#include "platform/line_reader.h"

namespace vesk {

FakePlatform::FakePlatform() {
  now = DateTime{1996, 3, 5, 2, 7, 4, 9, 0};
  deviceInfo[0] = kDevCharacter | kDevConsoleInput;
  deviceInfo[1] = kDevCharacter | kDevConsoleOutput;
}

void FakePlatform::SetMasterEnvironment(std::string_view contents,
                                        uint32_t sizeBytes, uint16_t shellPsp,
                                        uint16_t envSegment) {
  processes[ownPsp] = Process{shellPsp, 0};
  processes[shellPsp] = Process{shellPsp, envSegment};
  blocks[shellPsp] = Block{shellPsp, 4096, std::string(4096, '\0')};
  Block env{shellPsp, sizeBytes, std::string(contents)};
  // Contents longer than sizeBytes are cut here and shorter ones padded, so the bytes match the
  // size that BlockAt reports.
  env.bytes.resize(sizeBytes, '\0');
  blocks[envSegment] = env;
  // A list lent from the earlier block would otherwise hide the new bytes from BytesOf. Pointers
  // to that list end here.
  lists_.erase(envSegment);
  masterSegment_ = envSegment;
}

std::string FakePlatform::MasterBytes() const {
  auto it = blocks.find(masterSegment_);
  return it == blocks.end() ? std::string() : BytesOf(it->first, it->second);
}

std::string FakePlatform::BytesOf(uint16_t segment, const Block& block) const {
  auto list = lists_.find(segment);
  if (list == lists_.end()) return block.bytes;
  std::string bytes = list->second.Bytes();
  // The list renders only its entries and closing zeros; readers expect the full block, so the
  // rest is filled up.
  bytes.resize(block.sizeBytes, '\0');
  return bytes;
}

EntryList* FakePlatform::ListedBlock(uint16_t segment) {
  auto it = blocks.find(segment);
  if (!listBlocks || it == blocks.end()) return nullptr;
  auto list = lists_.find(segment);
  // Lent as the shell integration lends its list: a view of the entries
  // as they were, which changes leave alone.
  if (list == lists_.end())
    list = lists_.emplace(segment, EntryList(it->second.bytes, &listBases_[segment], &listFirsts_[segment])).first;
  return &list->second;
}

uint16_t FakePlatform::ParentOf(uint16_t psp) {
  auto it = processes.find(psp);
  return it == processes.end() ? 0 : it->second.parent;
}

uint16_t FakePlatform::EnvironmentOf(uint16_t psp) {
  auto it = processes.find(psp);
  return it == processes.end() ? 0 : it->second.environment;
}

bool FakePlatform::BlockAt(uint16_t segment, MemoryBlock* block) {
  auto it = blocks.find(segment);
  if (it == blocks.end()) return false;
  *block = MemoryBlock{it->second.owner, it->second.sizeBytes};
  return true;
}

bool FakePlatform::ReadBlock(uint16_t segment, std::string* bytes) {
  auto it = blocks.find(segment);
  if (it == blocks.end()) return false;
  *bytes = BytesOf(segment, it->second);
  return true;
}

// Only a successful call raises openLocks, so EndBlockUpdate belongs after success alone if the
// count is to return to 0.
bool FakePlatform::BeginBlockUpdate(uint16_t segment) {
  if (blockBusy || blocks.find(segment) == blocks.end()) return false;
  ++openLocks;
  return true;
}

bool FakePlatform::WriteBlock(uint16_t segment, std::string_view bytes) {
  ++writeBlockCalls;
  auto it = blocks.find(segment);
  if (failBlockWrites || it == blocks.end() || bytes.size() > it->second.sizeBytes)
    return false;
  // Edits made through a lent list are rendered into the block before the list is dropped. The
  // write may cover just the front of the block, and what stays behind it must be the edited
  // bytes.
  if (lists_.count(segment) != 0) {
    it->second.bytes = BytesOf(segment, it->second);
    lists_.erase(segment);
  }
  it->second.bytes.replace(0, bytes.size(), bytes);
  return true;
}

void FakePlatform::EndBlockUpdate(uint16_t /*segment*/) { --openLocks; }

std::unique_ptr<TextReader> FakePlatform::OpenTextFile(std::string_view dosPath) {
  if (!dosPath.empty())
    if (std::unique_ptr<TextReader> reader = drives.OpenTextFile(dosPath)) return reader;
  return OpenStatementFile(dosPath);
}

// The stream for "" is built at the first open, from the text and failure flag as they are then;
// changing either later has no effect on it. Other names get a new source at each open and start
// at the beginning.
std::unique_ptr<TextReader> FakePlatform::OpenStatementFile(std::string_view hostName) {
  auto it = files.find(std::string(hostName));
  if (it == files.end()) return nullptr;
  if (hostName.empty()) {
    // Standard input is one stream for the run, as on the host.
    if (!stdin_)
      stdin_ = std::make_unique<ByteStream>(std::make_unique<StringSource>(
          it->second, failingFiles.count(it->first) > 0));
    return std::make_unique<LineReader>(*stdin_);
  }
  return std::make_unique<LineReader>(
      std::make_unique<StringSource>(it->second, failingFiles.count(it->first) > 0));
}

// Uses the first entry that starts with PATH= and drops empty parts: PATH=C:\DOS;;C:\BIN; gives
// C:\DOS and C:\BIN, because the second ";" is found at position 0 and is only skipped.
std::vector<std::string> FakePlatform::SearchPath() {
  std::vector<std::string> path;
  for (const std::string& entry : environment) {
    if (entry.compare(0, 5, "PATH=") != 0) continue;
    std::string_view value = std::string_view(entry).substr(5);
    while (!value.empty()) {
      size_t semicolon = value.find(';');
      if (semicolon != 0) path.emplace_back(value.substr(0, semicolon));
      if (semicolon == std::string_view::npos) break;
      value.remove_prefix(semicolon + 1);
    }
    break;
  }
  return path;
}

bool FakePlatform::DeviceInformation(int handle, uint16_t* info) {
  auto it = deviceInfo.find(handle);
  if (it == deviceInfo.end()) return false;
  *info = it->second;
  return true;
}

void FakePlatform::WriteScreen(std::string_view text) {
  screen += text;
  Put(text);
}

void FakePlatform::BeginKeyInput() {
  ++keyInputDepth;
  ++keyInputBrackets;
}

void FakePlatform::EndKeyInput() { --keyInputDepth; }

void FakePlatform::DrawText(std::string_view text) {
  if (!hasScreen) return;
  drawn += text;
  Put(text);
}

bool FakePlatform::ScreenSize(int* rows, int* columns) {
  if (!hasScreen) return false;
  *rows = screenRows;
  *columns = screenColumns;
  return true;
}

void FakePlatform::Put(std::string_view text) {
  // The grid is made at the first write, so screenRows and screenColumns must be set before it and
  // then stay: the bounds test below uses their current values.
  if (cells_.empty())
    cells_.assign(static_cast<size_t>(screenRows),
                  std::vector<std::string>(static_cast<size_t>(screenColumns), " "));
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r') { cursorColumn_ = 1; continue; }
    if (c == '\n') { ++cursorRow_; cursorColumn_ = 1; continue; }
    if (c == '\b') { if (cursorColumn_ > 1) --cursorColumn_; continue; }
    if (c == '\a') continue;  // the bell: nothing shows
    size_t length = 1;
    // A byte with both top bits set starts a sequence, and the 10xxxxxx bytes after it join its
    // cell: C3 A9 takes one column.
    if (screenUtf8 && (static_cast<unsigned char>(c) & 0xC0) == 0xC0) {
      while (i + length < text.size() &&
             (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80)
        ++length;
    }
    // Rows neither wrap nor scroll: with 80 columns the 81st character is dropped, yet the cursor
    // moves on to 82.
    if (cursorRow_ >= 1 && cursorRow_ <= screenRows && cursorColumn_ >= 1 &&
        cursorColumn_ <= screenColumns)
      cells_[cursorRow_ - 1][cursorColumn_ - 1] = std::string(text.substr(i, length));
    i += length - 1;
    ++cursorColumn_;
  }
}

std::string FakePlatform::ScreenLine(int row) const {
  std::string line;
  if (row < 1 || row > static_cast<int>(cells_.size())) return line;
  for (const std::string& cell : cells_[row - 1]) line += cell;
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

int FakePlatform::ReadKey() {
  if (keys.empty()) return -1;
  int k = keys.front();
  keys.pop_front();
  return k;
}

bool FakePlatform::GetCursor(int* row, int* column) {
  // Tested first, so without a screen the answer is 1, 1 and true whatever screenTellsCursor says.
  if (!hasScreen) {
    *row = *column = 1;
    return true;
  }
  if (!screenTellsCursor) {
    *row = 0;
    *column = 1;
    return false;
  }
  *row = cursorRow_;
  *column = cursorColumn_;
  return true;
}

void FakePlatform::SetCursor(int row, int column) {
  if (!hasScreen) return;
  if (row > 0) cursorRow_ = row;  // row 0: the current line
  cursorColumn_ = column;
}

}  // namespace vesk
