#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vesk {
namespace {

// Bytes in chunks, as separate reads deliver them; a chunk marked with a
// pause does not come within the escape wait.
class ChunkSource : public ByteSource {
 public:
  struct Chunk {
    std::string bytes;
    bool pauseBefore = false;
  };
  explicit ChunkSource(std::vector<Chunk> chunks) : chunks_(std::move(chunks)) {}

  ssize_t Read(char* buffer, size_t size) override {
    while (next_ < chunks_.size() && chunks_[next_].bytes.empty()) ++next_;
    if (next_ == chunks_.size()) return 0;
    Chunk& c = chunks_[next_];
    size_t n = std::min(size, c.bytes.size());
    c.bytes.copy(buffer, n);
    c.bytes.erase(0, n);
    c.pauseBefore = false;
    return static_cast<ssize_t>(n);
  }
  bool Wait(int /*milliseconds*/) override {
    if (next_ < chunks_.size() && chunks_[next_].bytes.empty()) ++next_;
    if (next_ < chunks_.size() && chunks_[next_].pauseBefore) {
      chunks_[next_].pauseBefore = false;  // it comes after the wait
      return false;
    }
    return true;
  }

 private:
  std::vector<Chunk> chunks_;
  size_t next_ = 0;
};

std::vector<int> Decode(std::vector<ChunkSource::Chunk> chunks) {
  ByteStream stream(std::make_unique<ChunkSource>(std::move(chunks)));
  KeyDecoder decoder(stream);
  std::vector<int> keys;
  for (int k = decoder.Next(); k >= 0 && keys.size() < 100; k = decoder.Next()) keys.push_back(k);
  return keys;
}

std::vector<int> Decode(const std::string& bytes) {
  return Decode(std::vector<ChunkSource::Chunk>{ChunkSource::Chunk{bytes, false}});
}

TEST(KeyDecoder, PlainBytesAndTheTerminalsHabits) {
  struct Case {
    std::string bytes;
    std::vector<int> keys;
  } cases[] = {
      {"aZ", {'a', 'Z'}},
      {"\x7f\b", {8, 8}},
      {"\r\n\n\r\r", {13, 13, 13, 13}},  // CR LF is one Enter
      {std::string("\0", 1), {0, 3}},
      {"\x03\x19\x1a\xfa", {3, 25, 26, 0xfa}},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes), c.keys) << c.bytes;
}

TEST(KeyDecoder, SequencesBecomeScanCodes) {
  struct Case {
    const char* bytes;
    int scan;
  } cases[] = {
      {"\x1b[A", 72},   {"\x1b[B", 80},   {"\x1b[C", 77},   {"\x1b[D", 75},
      {"\x1bOA", 72},   {"\x1bOD", 75},   {"\x1b[H", 71},   {"\x1bOH", 71},
      {"\x1b[1~", 71},  {"\x1b[7~", 71},  {"\x1b[F", 79},   {"\x1bOF", 79},
      {"\x1b[4~", 79},  {"\x1b[8~", 79},  {"\x1b[2~", 82},  {"\x1b[3~", 83},
      {"\x1b[5~", 73},  {"\x1b[6~", 81},  {"\x1bOP", 59},   {"\x1bOS", 62},
      {"\x1b[[A", 59},  {"\x1b[[E", 63},  {"\x1b[11~", 59}, {"\x1b[15~", 63},
      {"\x1b[17~", 64}, {"\x1b[21~", 68}, {"\x1b[23~", 133}, {"\x1b[24~", 134},
      {"\x1b[Z", 15},   {"\x1b[1;1C", 77},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Decode(std::string(c.bytes) + "x"), (std::vector<int>{0, c.scan, 'x'}))
        << c.bytes + 1;
  }
}

TEST(KeyDecoder, UnknownSequencesAreReadWholeAndIgnored) {
  const char* cases[] = {
      "\x1b[99~",    "\x1b[1;5C", "\x1b[200~", "\x1b[?1;2c", "\x1b[12;40R",
      "\x1b[ q",     "\x1bO5P",   "\x1bOz",    "\x1bx",      "\x1b[[z",
  };
  for (const char* c : cases) EXPECT_EQ(Decode(std::string(c) + "y"), (std::vector<int>{'y'})) << c + 1;
}

TEST(KeyDecoder, ASequenceTooLongIsDroppedAtItsLimit) {
  const int limit = KeyDecoder::kLongestSequence;
  // At the limit a sequence is still a key.
  EXPECT_EQ(Decode("\x1b[" + std::string(limit - 1, '0') + "3~y"), (std::vector<int>{0, 83, 'y'}));
  EXPECT_EQ(Decode("\x1b[" + std::string(limit, '0') + "~y"), (std::vector<int>{'y'}));
  // One byte past it, the sequence so far is dropped and the bytes after
  // it are keys.
  struct Case {
    std::string introducer;
    char filler;
  } cases[] = {{"\x1b[", '1'}, {"\x1b[", ';'}, {"\x1b[", ' '}, {"\x1b[1", ' '}, {"\x1bO", '5'}};
  for (const Case& c : cases) {
    std::string bytes = c.introducer + std::string(limit + 1 - (c.introducer.size() - 2), c.filler);
    EXPECT_EQ(Decode(bytes + "\x1b[Dy"), (std::vector<int>{0, 75, 'y'})) << bytes;
    EXPECT_EQ(Decode(bytes + "xy"), (std::vector<int>{'x', 'y'})) << bytes;
  }
  // An endless one is a stream of keys after the limit.
  std::vector<int> keys = Decode("\x1b[" + std::string(100000, '1'));
  EXPECT_EQ(keys, std::vector<int>(100, '1'));
}

// Counts what the decoder takes from its source.
class CountingSource : public ByteSource {
 public:
  explicit CountingSource(std::string bytes) : bytes_(std::move(bytes)) {}
  ssize_t Read(char* buffer, size_t size) override {
    size_t n = std::min(size, bytes_.size() - taken_);
    bytes_.copy(buffer, n, taken_);
    taken_ += n;
    ++reads_;
    return static_cast<ssize_t>(n);
  }
  size_t taken_ = 0;
  int reads_ = 0;

 private:
  std::string bytes_;
};

TEST(KeyDecoder, ReadsInBlocksOrLeavesWhatFollowsAKey) {
  const std::string bytes = "a\x1b[3~" + std::string(1000, 'z');
  auto blocks = std::make_unique<CountingSource>(bytes);
  CountingSource* counted = blocks.get();
  ByteStream stream(std::move(blocks));
  KeyDecoder decoder(stream);
  EXPECT_EQ(decoder.Next(), 'a');
  EXPECT_EQ(counted->reads_, 1);
  EXPECT_EQ(counted->taken_, bytes.size());
  // The rest stays in the stream for the next reader.
  EXPECT_EQ(stream.Buffered(), bytes.size() - 1);

  auto single = std::make_unique<CountingSource>(bytes);
  counted = single.get();
  ByteStream byByte(std::move(single));
  KeyDecoder leaving(byByte, KeyDecoder::kEscapeWait, KeyDecoder::Reading::kByteAtATime);
  EXPECT_EQ(leaving.Next(), 'a');
  EXPECT_EQ(counted->taken_, 1u);
  EXPECT_EQ(leaving.Next(), 0);
  EXPECT_EQ(leaving.Next(), 83);
  EXPECT_EQ(counted->taken_, 5u);
}

TEST(KeyDecoder, LoneEscapeAndSplitSequences) {
  using Chunks = std::vector<ChunkSource::Chunk>;
  // Nothing within the wait: the Esc key.
  EXPECT_EQ(Decode(Chunks{{"\x1b"}, {"[A", true}}), (std::vector<int>{27, '[', 'A'}));
  EXPECT_EQ(Decode("\x1b"), (std::vector<int>{27}));
  EXPECT_EQ(Decode("\x1b\x1b[D"), (std::vector<int>{27, 0, 75}));
  // Parts of a sequence in separate reads, each within the wait.
  EXPECT_EQ(Decode(Chunks{{"a\x1b"}, {"["}, {"3"}, {"~b"}}), (std::vector<int>{'a', 0, 83, 'b'}));
  EXPECT_EQ(Decode(Chunks{{"\x1b"}, {"O"}, {"H"}}), (std::vector<int>{0, 71}));
  // A sequence that stops coming is dropped; what follows is a key again.
  EXPECT_EQ(Decode(Chunks{{"\x1b[1"}, {"x", true}}), (std::vector<int>{'x'}));
  // A byte that cannot belong to a sequence cuts it short and is a key.
  EXPECT_EQ(Decode("\x1b[1\x03"), (std::vector<int>{3}));
  // The end of input inside a sequence.
  EXPECT_EQ(Decode("\x1b[1;"), (std::vector<int>{}));
}

}  // namespace
}  // namespace vesk
