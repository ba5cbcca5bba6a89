// The DOS process chain that the hosts present to the program.
//
// The program looks for the master environment the DOS way: up the chain
// of program segment prefixes to the primary interpreter, then to the
// interpreter's environment block and its memory control block.  A host
// process has no such chain, so the hosts present the smallest one that
// leads to their master environment: the program, whose parent is one
// interpreter that is its own parent.  The interpreter's environment field
// names the environment block, and so does the rule of DOS 3.20 to 3.29
// (the block right after the interpreter's own one), so either way of
// locating it arrives at the same block.
#ifndef VESK_PLATFORM_INTERPRETER_CHAIN_H_
#define VESK_PLATFORM_INTERPRETER_CHAIN_H_

#include <cstdint>

#include "platform/platform.h"

namespace vesk::chain {

inline constexpr uint16_t kShellPsp = 0x0100;
inline constexpr uint16_t kShellParagraphs = 0x0100;
// The interpreter's memory control block sits at kShellPsp - 1 and its
// block spans kShellParagraphs; the next control block, the environment's,
// follows right after it.
inline constexpr uint16_t kEnvironmentSegment = kShellPsp + kShellParagraphs + 1;
inline constexpr uint16_t kProgramPsp = 0x1000;

uint16_t ParentOf(uint16_t psp);
// The program's own environment is reached through OwnEnvironment(), so
// only the interpreter names one.
uint16_t EnvironmentOf(uint16_t psp);
// The control block in front of `segment`, given the size of the master
// environment's block (0 when the host has none).
bool BlockAt(uint16_t segment, uint32_t environmentBytes, MemoryBlock* block);

}  // namespace vesk::chain

#endif  // VESK_PLATFORM_INTERPRETER_CHAIN_H_
