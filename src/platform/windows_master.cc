// The master environment on a Windows host, at the end of the process
// chain that interpreter_chain.h presents.  Run on its own, the chain
// leads to no environment block: cmd.exe's environment is out of
// reach of a child process.  Under the batch integration (vesk.cmd sets
// VESK_BATCH_FILE) the block is the program's own environment, held in
// memory as the POSIX shell integration holds it; at the end the changes
// go as "NAME=value" lines, closed by kBatchDoneMarker, to the file that
// vesk.cmd named, and vesk.cmd gives each line to `set`.
//
// cmd reads that file in its console's code page, so the lines are written
// in it; an assignment whose value cmd could not take (a line end, a
// character that code page lacks, a "!" under delayed expansion) is
// refused when it is made, as one that finds no room is.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
// The platform interface has a member of this name.
#undef WriteConsole

#include "platform/env_block.h"
#include "platform/interpreter_chain.h"
#include "platform/shell_environment.h"
#include "platform/windows_io.h"
#include "platform/windows_platform.h"
#include "platform/windows_text.h"

namespace vesk {

using chain::kEnvironmentSegment;

void WindowsPlatform::StartBatchEnvironment() {
  auto batch = std::make_unique<ShellEnvironment>();
  if (batch->Start(OwnEnvironment(), settings_.envSize, &startProblem_)) {
    batch_ = std::move(batch);
    batchPage_ = BatchCodePage();
  }
}

// cmd.exe reads the lines of "for /f" in the console's output code page
// (what chcp sets), the ANSI code page without a console.  Wine's cmd
// reads them in the ANSI code page always.  Asked once, at start.
unsigned WindowsPlatform::BatchCodePage() {
  HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  bool wine = ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
  UINT page = wine ? 0 : ::GetConsoleOutputCP();
  return page != 0 ? page : ::GetACP();
}

bool WindowsPlatform::BatchCanTake(const std::string& block) {
  bool same = batchPage_ == WindowsCodePage(settings_.codePage);
  for (const VariableChange& c : batch_->Changes(block)) {
    if (c.removed) continue;
    if (!BatchCanHold(c.value, settings_.batchDelayed)) return false;
    if (same) continue;
    bool nameKept, valueKept;
    NarrowTo(Widen(c.name, settings_.codePage), batchPage_, &nameKept);
    NarrowTo(Widen(c.value, settings_.codePage), batchPage_, &valueKept);
    if (!nameKept || !valueKept) return false;
  }
  return true;
}

int WindowsPlatform::FlushBatchEnvironment(int code) {
  unsigned page = batchPage_;
  bool same = page == WindowsCodePage(settings_.codePage);
  // Every entry in cmd's code page; those that lack a character there are
  // unchanged ones (assignments were refused otherwise), so the "?" of
  // the conversion stands on both sides and makes no change.
  auto converted = [&](std::vector<std::string_view> entries, std::vector<std::string>* out) {
    for (std::string_view e : entries)
      out->push_back(same ? std::string(e) : NarrowTo(Widen(e, settings_.codePage), page));
    return std::vector<std::string_view>(out->begin(), out->end());
  };
  std::vector<std::string> beforeTexts, afterTexts;
  std::vector<std::string_view> before = converted(batch_->original(), &beforeTexts);
  std::vector<std::string_view> after = converted(BlockEntries(batch_->block()), &afterTexts);
  std::string warnings;
  std::string lines = BatchChanges(before, after, settings_.batchDelayed, &warnings);
  lines += kBatchDoneMarker;
  batch_.reset();
  WriteConsole(warnings);
  // A new file only: a name that is taken is no file of this call.
  HANDLE h = ::CreateFileW(settings_.batchFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  bool written = h != INVALID_HANDLE_VALUE && WriteAllBytes(h, lines);
  if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
  if (written) return code;
  WriteConsole("vesk: the changes cannot be written to " +
               Narrow(settings_.batchFile, settings_.codePage) + ": nothing is applied\n");
  return 255;
}

std::string WindowsPlatform::MasterHint() {
  // In a directory on PATH, "vesk" finds vesk.exe before vesk.cmd.
  return "to store results, call vesk.cmd (call vesk.cmd X = 1); -n/-p print";
}

uint16_t WindowsPlatform::OwnPsp() { return chain::kProgramPsp; }
uint16_t WindowsPlatform::ParentOf(uint16_t psp) { return chain::ParentOf(psp); }
uint16_t WindowsPlatform::EnvironmentOf(uint16_t psp) { return chain::EnvironmentOf(psp); }

bool WindowsPlatform::BlockAt(uint16_t segment, MemoryBlock* block) {
  // On its own: no master environment.
  uint32_t environmentBytes =
      segment == kEnvironmentSegment && batch_ ? static_cast<uint32_t>(batch_->block().size()) : 0;
  return chain::BlockAt(segment, environmentBytes, block);
}

bool WindowsPlatform::ReadBlock(uint16_t segment, std::string* bytes) {
  if (segment != kEnvironmentSegment || !batch_) return false;
  *bytes = batch_->block();
  return true;
}

bool WindowsPlatform::BeginBlockUpdate(uint16_t segment) {
  return segment == kEnvironmentSegment && batch_ != nullptr;  // one process: no lock
}

bool WindowsPlatform::WriteBlock(uint16_t segment, std::string_view bytes) {
  if (segment != kEnvironmentSegment || !batch_ || bytes.size() > batch_->block().size())
    return false;
  std::string block = batch_->block();
  block.replace(0, bytes.size(), bytes);
  return BatchCanTake(block) && batch_->Write(bytes);
}

void WindowsPlatform::EndBlockUpdate(uint16_t) {}

}  // namespace vesk
