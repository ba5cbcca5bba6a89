// The master environment on a Windows host, at the end of the process
// chain that interpreter_chain.h presents: the program's own environment
// as received, held in memory as the POSIX shell integration holds it.
// The statements change it; at the end the changes go to cmd.exe in one of
// two ways.
//
// Run straight from a batch line, the program sets them in the cmd.exe
// that started it (windows_parent.h): values go as UTF-16, so no code page
// is involved.  The parent is looked for when the first statement needs
// the master environment; without a cmd.exe that can take the changes
// there is none, and assignments are refused with a hint that says why.
//
// Under vesk.cmd (VESK_BATCH_FILE set) the changes go as "NAME=value"
// lines, closed by kBatchDoneMarker, to the file that vesk.cmd named, and
// vesk.cmd gives each line to `set`.  cmd reads that file in its console's
// code page, so the lines are written in it; an assignment whose value cmd
// could not take (a line end, a character that code page lacks, a "!"
// under delayed expansion) is refused when it is made, as one that finds
// no room is.  The wrapper's own variables (VESK_BATCH_...) are never
// among the lines.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
// The platform interface has a member of this name.
#undef WriteConsole

#include "platform/env_block.h"
#include "platform/interpreter_chain.h"
#include "platform/shell_environment.h"
#include "platform/windows/windows_io.h"
#include "platform/windows/windows_parent.h"
#include "platform/windows/windows_platform.h"
#include "platform/windows/windows_text.h"

namespace vesk {

using chain::kEnvironmentSegment;

namespace {

// The names of vesk.cmd's own variables, which no statement may change.
constexpr std::string_view kBatchPrefix = "VESK_BATCH_";

bool IsWrapperName(std::string_view name) {
  if (name.size() < kBatchPrefix.size()) return false;
  for (size_t i = 0; i < kBatchPrefix.size(); ++i) {
    char c = name[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (c != kBatchPrefix[i]) return false;
  }
  return true;
}

}  // namespace

void WindowsPlatform::StartBatchEnvironment() {
  auto batch = std::make_unique<ShellEnvironment>();
  if (batch->Start(OwnEnvironment(), settings_.envSize, &startProblem_)) {
    master_ = std::move(batch);
    batchPage_ = BatchCodePage();
  }
}

ShellEnvironment* WindowsPlatform::Master() {
  if (master_ || !settings_.batchFile.empty() || parentTried_) return master_.get();
  parentTried_ = true;
  auto parent = std::make_unique<ParentShell>();
  parentProblem_ = parent->Find();
  if (!parentProblem_.empty()) return nullptr;
  auto master = std::make_unique<ShellEnvironment>();
  std::string problem;
  if (!master->Start(OwnEnvironment(), settings_.envSize, &problem)) {
    parentProblem_ = "cmd's variables do not fit an environment block (VESK_ENVSIZE)";
    return nullptr;
  }
  parent_ = std::move(parent);
  master_ = std::move(master);
  return master_.get();
}

int WindowsPlatform::ApplyToParent(int code) {
  std::vector<ParentChange> changes;
  std::vector<std::wstring> received = EnvironmentTexts();
  for (const VariableChange& c : master_->Changes()) {
    ParentChange change;
    change.name = Widen(c.name, settings_.codePage);
    // A variable that exists keeps the spelling it has (names compare
    // without case; the program's copy is in capitals).
    for (const std::wstring& entry : received) {
      std::wstring_view name = std::wstring_view(entry).substr(0, entry.find(L'='));
      if (name.size() == change.name.size() &&
          ::CompareStringOrdinal(name.data(), static_cast<int>(name.size()),
                                 change.name.data(), static_cast<int>(change.name.size()),
                                 TRUE) == CSTR_EQUAL) {
        change.name = name;
        break;
      }
    }
    if (!c.removed) change.value = Widen(c.value, settings_.codePage);
    changes.push_back(std::move(change));
  }
  master_.reset();
  std::string why = parent_->Apply(changes);
  if (why.empty()) return code;
  WriteConsole("vesk: the variables cannot be set in cmd.exe: " + why +
               ": nothing is changed; call vesk.cmd works there\n");
  return 255;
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

bool WindowsPlatform::CanTake(const std::string& block) {
  bool batch = !settings_.batchFile.empty();
  bool same = batchPage_ == WindowsCodePage(settings_.codePage);
  for (const VariableChange& c : master_->Changes(block)) {
    if (c.removed) continue;
    // cmd.exe holds no line end in a variable that it could use: "%X%"
    // would end the batch line there.
    if (!BatchCanHold(c.value, batch && settings_.batchDelayed)) return false;
    if (!batch) continue;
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
  auto converted = [&](Entries entries, std::vector<std::string>* out) {
    for (std::string_view e : entries)
      out->push_back(same ? std::string(e) : NarrowTo(Widen(e, settings_.codePage), page));
    return std::vector<std::string_view>(out->begin(), out->end());
  };
  std::vector<std::string> beforeTexts, afterTexts;
  std::vector<std::string_view> before = converted(master_->original(), &beforeTexts);
  std::vector<std::string_view> entries = master_->entries().entries();
  std::string warnings;
  // vesk.cmd's own variables stay its own.
  std::erase_if(entries, [&](std::string_view e) {
    if (!IsWrapperName(e)) return false;
    warnings += "vesk: warning: \"" + std::string(e.substr(0, e.find('='))) +
                "\" belongs to vesk.cmd: not applied\n";
    return true;
  });
  std::vector<std::string_view> after = converted(std::move(entries), &afterTexts);
  std::string lines = BatchChanges(before, after, settings_.batchDelayed, &warnings);
  lines += kBatchDoneMarker;
  master_.reset();
  WriteConsole(warnings);
  // The file's directory is made here, at the end of a run that completed,
  // so that a run stopped before (Ctrl-C, killed) leaves nothing in %TEMP%.
  // A new directory and a new file only: a name that is taken is none of
  // this call's.
  const std::wstring& file = settings_.batchFile;
  size_t slash = file.find_last_of(L"\\/");
  bool made = slash != std::wstring::npos && slash > 0 &&
              ::CreateDirectoryW(file.substr(0, slash).c_str(), nullptr);
  HANDLE h = made ? ::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr)
                  : INVALID_HANDLE_VALUE;
  bool written = h != INVALID_HANDLE_VALUE && WriteAllBytes(h, lines);
  if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
  if (written) return code;
  WriteConsole("vesk: the changes cannot be written to " +
               Narrow(settings_.batchFile, settings_.codePage) + ": nothing is applied\n");
  return 255;
}

std::string WindowsPlatform::MasterHint() {
  // Said only when there is no master environment: why the cmd.exe that
  // started the program cannot take the changes.
  return parentProblem_ + "; call vesk.cmd X = 1 stores there, -n/-p print";
}

uint16_t WindowsPlatform::OwnPsp() { return chain::kProgramPsp; }
uint16_t WindowsPlatform::ParentOf(uint16_t psp) { return chain::ParentOf(psp); }
uint16_t WindowsPlatform::EnvironmentOf(uint16_t psp) { return chain::EnvironmentOf(psp); }

bool WindowsPlatform::BlockAt(uint16_t segment, MemoryBlock* block) {
    ShellEnvironment* master = segment == kEnvironmentSegment ? Master() : nullptr;
  uint32_t environmentBytes = master ? master->size() : 0;
  return chain::BlockAt(segment, environmentBytes, block);
}

bool WindowsPlatform::ReadBlock(uint16_t segment, std::string* bytes) {
  if (segment != kEnvironmentSegment || !Master()) return false;
  *bytes = master_->block();
  return true;
}

bool WindowsPlatform::BeginBlockUpdate(uint16_t segment) {
  return segment == kEnvironmentSegment && Master() != nullptr;  // one process: no lock
}

bool WindowsPlatform::WriteBlock(uint16_t segment, std::string_view bytes) {
  if (segment != kEnvironmentSegment || !Master() || bytes.size() > master_->size())
    return false;
  std::string block = master_->block();
  block.replace(0, bytes.size(), bytes);
  return CanTake(block) && master_->Write(bytes);
}

void WindowsPlatform::EndBlockUpdate(uint16_t) {}

}  // namespace vesk
