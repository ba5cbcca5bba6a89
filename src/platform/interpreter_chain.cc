#include "platform/interpreter_chain.h"

namespace vesk::chain {

namespace {

// The program's own block: what DOS grants a program, 640 KiB less what
// lies below it.
constexpr uint32_t kProgramBlockBytes = (0xA000 - kProgramPsp) * 16u;

}  // namespace

uint16_t ParentOf(uint16_t psp) {
  return psp == kProgramPsp || psp == kShellPsp ? kShellPsp : 0;
}

uint16_t EnvironmentOf(uint16_t psp) { return psp == kShellPsp ? kEnvironmentSegment : 0; }

bool BlockAt(uint16_t segment, uint32_t environmentBytes, MemoryBlock* block) {
  switch (segment) {
    case kShellPsp:
      *block = MemoryBlock{kShellPsp, kShellParagraphs * 16u};
      return true;
    case kProgramPsp:
      *block = MemoryBlock{kProgramPsp, kProgramBlockBytes};
      return true;
    case kEnvironmentSegment:
      // Without a master environment there is no environment block at all.
      if (environmentBytes == 0) return false;
      *block = MemoryBlock{kShellPsp, environmentBytes};
      return true;
    default:
      return false;
  }
}

}  // namespace vesk::chain
