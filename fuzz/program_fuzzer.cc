// The whole program over the fake platform.
//
// Input: one flag byte, the command tail up to the first line feed, the
// statement file up to the first byte 0x1E, then the master environment
// block.  The statement file is S.VSK (host name), standard input and
// C:\CONFIG.SYS at once.  Flag bits: 1 the statement file fails after its
// text, 2 block writes fail, 4 there is no master environment, 8 DOS 3.30
// (no boot drive), 16..128 extra bytes of room in the block (x 32).
#include "driver/driver.h"
#include "fuzz/fuzz_support.h"

using namespace vesk;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view rest = fuzz::AsText(data, size);
  if (rest.empty()) return 0;
  uint8_t flags = static_cast<uint8_t>(rest[0]);
  rest.remove_prefix(1);
  std::string_view tail = fuzz::TakeUntil(&rest, '\n');
  std::string_view file = fuzz::TakeUntil(&rest, '\x1e');
  std::string_view block = rest;

  FakePlatform p;
  fuzz::SetUpMachine(p, file);
  p.commandTail = std::string(tail);
  p.files["S.VSK"] = std::string(file);
  p.files[""] = std::string(file);
  if (flags & 1) {
    p.failingFiles.insert("S.VSK");
    p.failingFiles.insert("");
  }
  p.failBlockWrites = (flags & 2) != 0;
  uint32_t blockSize = static_cast<uint32_t>(block.size()) + (flags >> 4) * 32u;
  if (!(flags & 4)) p.SetMasterEnvironment(block, blockSize);
  if (flags & 8) {
    p.version = DosVersion{3, 30};
    p.bootDrive = 0;
  }
  std::string before = p.MasterBytes();

  int code = -1;
  try {
    RunProgram(p);
  } catch (const FakeExit& e) {
    code = e.code;
  }
  fuzz::Expect(code >= 0 && code <= 255, "the exit code lies in 0..255");
  fuzz::Expect(p.MasterBytes().size() == before.size(), "the block keeps its size");
  if (p.failBlockWrites) fuzz::Expect(p.MasterBytes() == before, "a failed write changes nothing");
  fuzz::Expect(p.openLocks == 0, "every block update is ended");
  return 0;
}
