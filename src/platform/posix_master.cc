#include "platform/posix_platform.h"

namespace vesk {

// No interpreter is presented yet: the program finds no master environment.
struct PosixPlatform::MasterState {};

PosixPlatform::~PosixPlatform() = default;
uint16_t PosixPlatform::OwnPsp() { return 1; }
uint16_t PosixPlatform::ParentOf(uint16_t /*psp*/) { return 0; }
uint16_t PosixPlatform::EnvironmentOf(uint16_t /*psp*/) { return 0; }
bool PosixPlatform::BlockAt(uint16_t /*segment*/, MemoryBlock* /*block*/) { return false; }
bool PosixPlatform::ReadBlock(uint16_t /*segment*/, std::string* /*bytes*/) { return false; }
bool PosixPlatform::BeginBlockUpdate(uint16_t /*segment*/) { return false; }
bool PosixPlatform::WriteBlock(uint16_t /*segment*/, std::string_view /*bytes*/) { return false; }
void PosixPlatform::EndBlockUpdate(uint16_t /*segment*/) {}

}  // namespace vesk
