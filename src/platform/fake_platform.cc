/*
 * Answers platform queries from maps and fields holding a process chain, memory blocks, files,
 * devices, waiting keys and a cursor. SetMasterEnvironment lays out two processes and their
 * blocks, and WriteBlock changes the same bytes that ReadBlock and MasterBytes return. Lookups
 * that find nothing answer with 0, false, null or an empty string instead of throwing.
 */
#include "platform/fake_platform.h"

#include "platform/line_reader.h"

namespace vesk {

FakePlatform::FakePlatform() {
  now = DateTime{1996, 3, 5, 2, 7, 4, 9, 0};
  deviceInfo[0] = kDevCharacter | kDevConsoleInput;
  deviceInfo[1] = kDevCharacter | kDevConsoleOutput;
}

// The process at shellPsp is its own parent, so a walk up the chain has to stop where a process
// names itself.
void FakePlatform::SetMasterEnvironment(std::string_view contents,
                                        uint32_t sizeBytes, uint16_t shellPsp,
                                        uint16_t envSegment) {
  processes[ownPsp] = Process{shellPsp, 0};
  processes[shellPsp] = Process{shellPsp, envSegment};
  blocks[shellPsp] = Block{shellPsp, 4096, std::string(4096, '\0')};
  Block env{shellPsp, sizeBytes, std::string(contents)};
  // This also cuts: contents longer than sizeBytes lose their end, so the bytes fit the size that
  // BlockAt reports.
  env.bytes.resize(sizeBytes, '\0');
  blocks[envSegment] = env;
  masterSegment_ = envSegment;
}

std::string FakePlatform::MasterBytes() const {
  auto it = blocks.find(masterSegment_);
  return it == blocks.end() ? std::string() : it->second.bytes;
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
  *bytes = it->second.bytes;
  return true;
}

// A refused call leaves openLocks alone, so it must not be paired with EndBlockUpdate, which
// lowers the count unconditionally.
bool FakePlatform::BeginBlockUpdate(uint16_t segment) {
  if (blocks.find(segment) == blocks.end()) return false;
  ++openLocks;
  return true;
}

bool FakePlatform::WriteBlock(uint16_t segment, std::string_view bytes) {
  ++writeBlockCalls;
  auto it = blocks.find(segment);
  // The call is already counted, refused or not. Bytes longer than the block are turned down
  // because replace would otherwise make the string grow past sizeBytes.
  if (failBlockWrites || it == blocks.end() || bytes.size() > it->second.sizeBytes)
    return false;
  it->second.bytes.replace(0, bytes.size(), bytes);
  return true;
}

void FakePlatform::EndBlockUpdate(uint16_t /*segment*/) { --openLocks; }

std::unique_ptr<TextReader> FakePlatform::OpenTextFile(std::string_view dosPath) {
  // An empty path goes straight to files, under the key ""; other paths try the drive tree first.
  if (!dosPath.empty())
    if (std::unique_ptr<TextReader> reader = drives.OpenTextFile(dosPath)) return reader;
  return OpenStatementFile(dosPath);
}

std::unique_ptr<TextReader> FakePlatform::OpenStatementFile(std::string_view hostName) {
  auto it = files.find(std::string(hostName));
  if (it == files.end()) return nullptr;
  // Each open gets a new source, so a second reader of the same name starts at the beginning
  // again.
  return std::make_unique<LineReader>(
      std::make_unique<StringSource>(it->second, failingFiles.count(it->first) > 0));
}

// With PATH=;C:\DOS;D:\BIN the leading ";" is at 0 and adds nothing, C:\DOS is added next, and
// D:\BIN ends the loop as no ";" follows it. Only the first PATH= entry counts, even an empty one.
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

int FakePlatform::ReadKey() {
  if (keys.empty()) return -1;
  int k = keys.front();
  keys.pop_front();
  return k;
}

bool FakePlatform::GetCursor(int* row, int* column) {
  *row = cursorRow_;
  *column = cursorColumn_;
  return true;
}

void FakePlatform::SetCursor(int row, int column) {
  cursorRow_ = row;
  cursorColumn_ = column;
}

}  // namespace vesk
