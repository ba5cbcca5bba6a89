// The DOS process chain and memory blocks on a POSIX host.
//
// The program looks for the master environment the DOS way: up the chain
// of program segment prefixes to the primary interpreter, then to the
// interpreter's environment block and its memory control block.  A POSIX
// process has no such chain, so we present the smallest one that leads to
// the block file: the program, whose parent is one interpreter that is its
// own parent.  The interpreter's environment field names the block, and so
// does the rule of DOS 3.20 to 3.29 (the block right after the
// interpreter's own one), so either way of locating it arrives at the file.
//
// Under the shell integration (VESK_SHELL_FD) the same chain leads to a
// block in memory made from the program's own environment, whose changes
// go to the shell as commands when the program ends.
#include <signal.h>

#include <cerrno>
#include <cstring>

#include "platform/block_file.h"
#include "platform/posix_io.h"
#include "platform/posix_platform.h"
#include "platform/shell_environment.h"

namespace vesk {

namespace {

constexpr uint16_t kShellPsp = 0x0100;
constexpr uint16_t kShellParagraphs = 0x0100;
// The interpreter's memory control block sits at kShellPsp - 1 and its
// block spans kShellParagraphs; the next control block, the environment's,
// follows right after it.
constexpr uint16_t kEnvironmentSegment = kShellPsp + kShellParagraphs + 1;
constexpr uint16_t kProgramPsp = 0x1000;
// The program's own block: what DOS grants a program, 640 KiB less what
// lies below it.
constexpr uint32_t kProgramBlockBytes = (0xA000 - kProgramPsp) * 16u;

}  // namespace

// Only a run inside another program's process gets here: the program
// itself ends through Exit.  An end by an interrupt or the quit key has
// not been through Exit.
PosixPlatform::~PosixPlatform() { Finish(); }

std::vector<VariableChange> PosixPlatform::Changes() const {
  return shell_ ? shell_->Changes() : std::vector<VariableChange>();
}

void PosixPlatform::StartShellEnvironment() {
  auto shell = std::make_unique<ShellEnvironment>();
  if (shell->Start(OwnEnvironment(), settings_.envSize, &startProblem_))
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

uint16_t PosixPlatform::OwnPsp() { return kProgramPsp; }

uint16_t PosixPlatform::ParentOf(uint16_t psp) {
  return psp == kProgramPsp || psp == kShellPsp ? kShellPsp : 0;
}

uint16_t PosixPlatform::EnvironmentOf(uint16_t psp) {
  // The program's own environment is reached through OwnEnvironment().
  return psp == kShellPsp ? kEnvironmentSegment : 0;
}

bool PosixPlatform::BlockAt(uint16_t segment, MemoryBlock* block) {
  switch (segment) {
    case kShellPsp:
      *block = MemoryBlock{kShellPsp, kShellParagraphs * 16u};
      return true;
    case kProgramPsp:
      *block = MemoryBlock{kProgramPsp, kProgramBlockBytes};
      return true;
    case kEnvironmentSegment: {
      if (settings_.shellMode) {
        if (!shell_) return false;
        *block = MemoryBlock{kShellPsp, static_cast<uint32_t>(shell_->block().size())};
        return true;
      }
      // Without a usable block file there is no environment block at all.
      uint32_t size = Master().Size();
      if (size == 0) return false;
      *block = MemoryBlock{kShellPsp, size};
      return true;
    }
    default:
      return false;
  }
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

void PosixPlatform::EndBlockUpdate(uint16_t segment) {
  if (segment == kEnvironmentSegment && !settings_.shellMode)
    Master().Unlock();
}

}  // namespace vesk
