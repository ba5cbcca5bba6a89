// The terminal key decoder.
//
// Input: a byte choosing how the decoder reads (in blocks or a byte at a
// time), then the bytes a terminal sends.  Invariants: every key is a code
// 0..255; a 0 is always followed by the scan code of a known key; each key
// takes at least one byte, so the decoder ends; after the end it stays at
// the end; both ways of reading give the same keys.
#include <memory>
#include <set>

#include "fuzz/fuzz_support.h"
#include "platform/fake/fake_drive_tree.h"
#include "platform/key_decoder.h"

using namespace vesk;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::set<int> kScanCodes = {3,  15, 59, 60, 61, 62, 63, 64,  65,  66, 67,
                                           68, 71, 72, 73, 75, 77, 79, 80,  81,  82, 83,
                                           133, 134};
  if (size == 0) return 0;
  std::string bytes(fuzz::AsText(data + 1, size - 1));
  KeyDecoder::Reading reading =
      data[0] & 1 ? KeyDecoder::Reading::kByteAtATime : KeyDecoder::Reading::kBlocks;
  ByteStream stream(std::make_unique<StringSource>(bytes, false));
  KeyDecoder decoder(stream, 0, reading);
  ByteStream otherStream(std::make_unique<StringSource>(bytes, false));
  KeyDecoder other(otherStream, 0,
                   reading == KeyDecoder::Reading::kBlocks ? KeyDecoder::Reading::kByteAtATime
                                                           : KeyDecoder::Reading::kBlocks);
  size_t keys = 0;
  int key;
  while ((key = decoder.Next()) != -1) {
    fuzz::Expect(++keys <= bytes.size(), "each key takes at least one byte");
    fuzz::Expect(key >= 0 && key <= 255, "a key is a code 0..255");
    fuzz::Expect(other.Next() == key, "both ways of reading give the same keys");
    if (key == 0) {
      int scan = decoder.Next();
      fuzz::Expect(kScanCodes.count(scan) == 1, "an extended key has a known scan code");
      fuzz::Expect(other.Next() == scan, "both ways of reading give the same keys");
    }
  }
  fuzz::Expect(other.Next() == -1, "both ways of reading end together");
  fuzz::Expect(decoder.Next() == -1, "the end stays the end");
  return 0;
}
