// The terminal key decoder.
//
// Input: the bytes a terminal sends.  Invariants: every key is a code
// 0..255; a 0 is always followed by the scan code of a known key; each key
// takes at least one byte, so the decoder ends; after the end it stays at
// the end.
#include <memory>
#include <set>

#include "fuzz/fuzz_support.h"
#include "platform/fake_drive_tree.h"
#include "platform/key_decoder.h"

using namespace vesk;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::set<int> kScanCodes = {3,  15, 59, 60, 61, 62, 63, 64,  65,  66, 67,
                                           68, 71, 72, 73, 75, 77, 79, 80,  81,  82, 83,
                                           133, 134};
  ByteStream stream(std::make_unique<StringSource>(std::string(fuzz::AsText(data, size)), false));
  KeyDecoder decoder(stream, 0);
  size_t keys = 0;
  int key;
  while ((key = decoder.Next()) != -1) {
    fuzz::Expect(++keys <= size, "each key takes at least one byte");
    fuzz::Expect(key >= 0 && key <= 255, "a key is a code 0..255");
    if (key == 0) {
      int scan = decoder.Next();
      fuzz::Expect(kScanCodes.count(scan) == 1, "an extended key has a known scan code");
    }
  }
  fuzz::Expect(decoder.Next() == -1, "the end stays the end");
  return 0;
}
