// The master environment on a POSIX host, at the end of the process chain
// that interpreter_chain.h presents: a block file (VESK_MASTER), or under
// the shell integration (VESK_SHELL_FD) a block in memory made from the
// program's own environment, whose changes go to the shell as commands
// when the program ends.
#include <signal.h>

#include <cerrno>
#include <cstring>

#include "platform/interpreter_chain.h"
#include "platform/posix/block_file.h"
#include "platform/posix/posix_io.h"
#include "platform/posix/posix_platform.h"
#include "platform/shell_environment.h"

namespace vesk {

using chain::kEnvironmentSegment;

// Only a run inside another program's process gets here: the program
// itself ends through Exit.  An end by an interrupt or the quit key has
// not been through Exit.
PosixPlatform::~PosixPlatform() { Finish(); }

std::vector<VariableChange> PosixPlatform::Changes() const {
  return shell_ ? shell_->Changes() : std::vector<VariableChange>();
}

void PosixPlatform::StartShellEnvironment() {
  auto shell = std::make_unique<ShellEnvironment>();
  // From the array itself: the views of OwnEnvironment are made only when
  // a statement asks for them.
  if (shell->Start(start_.environment, settings_.envSize, &startProblem_))
    shell_ = std::move(shell);
}

int PosixPlatform::FlushShellEnvironment(int code) {
  std::string warnings;
  std::string commands = shell_->Commands(&warnings);
  shell_.reset();
  // A reader that is gone, or a file that reached the size limit, must not
  // kill the run before it can say so.
  ::signal(SIGPIPE, SIG_IGN);
  ::signal(SIGXFSZ, SIG_IGN);
  WriteAll(2, warnings);
  if (WriteAll(settings_.shellFd, commands)) return code;
  WriteAll(2, std::string("vesk: the changes cannot be written to descriptor ") +
                  std::to_string(settings_.shellFd) + ": " + std::strerror(errno) +
                  ": nothing is applied\n");
  return 255;
}

BlockFile& PosixPlatform::Master() {
  if (!master_) master_ = std::make_unique<BlockFile>(settings_.masterPath);
  return *master_;
}

uint16_t PosixPlatform::OwnPsp() { return chain::kProgramPsp; }
uint16_t PosixPlatform::ParentOf(uint16_t psp) { return chain::ParentOf(psp); }
uint16_t PosixPlatform::EnvironmentOf(uint16_t psp) { return chain::EnvironmentOf(psp); }

bool PosixPlatform::BlockAt(uint16_t segment, MemoryBlock* block) {
  uint32_t environmentBytes = 0;
  if (segment == kEnvironmentSegment) {
    if (settings_.shellMode) {
      if (shell_) environmentBytes = shell_->size();
    } else {
      environmentBytes = Master().Size();  // 0 without a usable block file
    }
  }
  return chain::BlockAt(segment, environmentBytes, block);
}

bool PosixPlatform::ReadBlock(uint16_t segment, std::string* bytes) {
  if (segment != kEnvironmentSegment) return false;
  if (settings_.shellMode) {
    if (!shell_) return false;
    *bytes = shell_->block();
    return true;
  }
  return Master().Read(bytes);
}

bool PosixPlatform::BeginBlockUpdate(uint16_t segment) {
  if (segment != kEnvironmentSegment) return false;
  if (settings_.shellMode) return shell_ != nullptr;  // one process, nothing to lock
  return Master().Lock();
}

bool PosixPlatform::WriteBlock(uint16_t segment, std::string_view bytes) {
  if (segment != kEnvironmentSegment) return false;
  if (settings_.shellMode) return shell_ != nullptr && shell_->Write(bytes);
  return Master().Write(bytes);
}

EntryList* PosixPlatform::ListedBlock(uint16_t segment) {
  return segment == kEnvironmentSegment && settings_.shellMode && shell_ ? &shell_->entries()
                                                                         : nullptr;
}

bool PosixPlatform::BlockBusy(uint16_t segment) {
  return segment == kEnvironmentSegment && !settings_.shellMode && Master().Busy();
}

void PosixPlatform::EndBlockUpdate(uint16_t segment) {
  if (segment == kEnvironmentSegment && !settings_.shellMode)
    Master().Unlock();
}

}  // namespace vesk
