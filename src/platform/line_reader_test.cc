#include "platform/line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/fake_drive_tree.h"
#include "platform/fake/fake_platform.h"

namespace vesk {
namespace {

// A device that hands out at most `chunk` bytes a read, so that line ends
// fall across the reader's refills.
class ChunkedSource : public ByteSource {
 public:
  ChunkedSource(std::string data, size_t chunk) : data_(std::move(data)), chunk_(chunk) {}
  ssize_t Read(char* buffer, size_t size) override {
    size_t n = std::min({size, chunk_, data_.size() - at_});
    data_.copy(buffer, n, at_);
    at_ += n;
    return static_cast<ssize_t>(n);
  }

 private:
  std::string data_;
  size_t chunk_;
  size_t at_ = 0;
};

// Reads the lines left in `reader` and joins them as "[line]".
std::string Rest(TextReader& reader, size_t limit) {
  std::string out, line;
  for (int guard = 0; guard < 100; ++guard) {
    if (reader.ReadLine(&line, limit) != LineStatus::kLine) return out;
    out += "[" + line + "]";
  }
  return out + "(loop)";
}

// Reads every line of `data` (limit 10) and joins them as "[line]"; "!"
// marks a read error.  With a chunk size the bytes come that many at a time.
std::string Lines(const std::string& data, size_t chunk = 0) {
  std::unique_ptr<TextReader> reader;
  FakePlatform p;
  if (chunk == 0) {
    p.files["f"] = data;
    reader = p.OpenStatementFile("f");
  } else {
    reader = std::make_unique<LineReader>(std::make_unique<ChunkedSource>(data, chunk));
  }
  std::string out, line;
  for (int guard = 0; guard < 100; ++guard) {
    LineStatus st = reader->ReadLine(&line, 10);
    if (st == LineStatus::kEnd) return out;
    if (st == LineStatus::kError) return out + "!";
    out += "[" + line + "]";
  }
  return out + "(loop)";
}

TEST(LineReader, SplitsLinesByTheDosAndHostRules) {
  struct Case {
    std::string data;
    std::string expected;
  } cases[] = {
      {"", ""},
      {"A=1", "[A=1]"},
      {"A=1\r\nB=2\r\n", "[A=1][B=2]"},
      {"A=1\rB=2\r", "[A=1][B=2]"},
      {"A=1\nB=2\n", "[A=1][B=2]"},
      {"A=1\r\n\r\nB", "[A=1][][B]"},
      {"\n\n", "[][]"},
      {"A\r\r\nB", "[A][][B]"},
      {"A=1\x1a" "B=2\r\n", "[A=1]"},
      {"\x1a", ""},
      {"A\r\x1a", "[A]"},
      {std::string("A\0B\r\n", 5), std::string("[A\0B]", 5)},
      {"0123456789abcdef\r\nX", "[0123456789][X]"},
      {"0123456789abcdef\nX", "[0123456789][X]"},
      {"\xff\x80\r\n", "[\xff\x80]"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Lines(c.data), c.expected) << c.data;
    for (size_t chunk : {1, 2, 3}) {
      EXPECT_EQ(Lines(c.data, chunk), c.expected) << c.data << " in chunks of " << chunk;
    }
  }
}

// The lines of `data` by the rules, byte by byte, as "[line]" with at most
// `limit` bytes of each.
std::string ReferenceLines(const std::string& data, size_t limit) {
  std::string out, line;
  bool any = false;
  for (size_t i = 0; i < data.size(); ++i) {
    char c = data[i];
    if (c == '\x1a') break;
    if (c == '\r' || c == '\n') {
      out += "[" + line + "]";
      line.clear();
      any = false;
      if (c == '\r' && i + 1 < data.size() && data[i + 1] == '\n') ++i;
      continue;
    }
    any = true;
    if (line.size() < limit) line += c;
  }
  return any ? out + "[" + line + "]" : out;
}

// Lines whose end is an LF in the buffer go over in one piece; every other
// line is put together piece by piece.  Every text of up to six bytes of
// a letter and the bytes that matter, read whole and a byte a read (which
// leaves the whole-line way almost nothing), against the rules byte by
// byte, with a limit that cuts some lines.
TEST(LineReader, WholeLinesAndPiecesAgreeWithTheRules) {
  const char kBytes[] = {'a', '\n', '\r', '\x1a', '\0'};
  std::vector<std::string> texts = {""};
  for (size_t from = 0; texts[from].size() < 6; ++from) {
    for (char b : kBytes) texts.push_back(texts[from] + b);
  }
  for (const std::string& data : texts) {
    std::string expected = ReferenceLines(data, 2);
    for (size_t chunk : {size_t{4096}, size_t{1}}) {
      LineReader reader(std::make_unique<ChunkedSource>(data, chunk));
      EXPECT_EQ(Rest(reader, 2), expected) << testing::PrintToString(data) << " in chunks of "
                                           << chunk;
    }
  }
}

// A device that delivers some bytes, then fails.
class FailingSource : public ByteSource {
 public:
  ssize_t Read(char* buffer, size_t size) override {
    if (calls_++ > 0) return -1;
    std::string data = "A=1\r\nB=";
    size_t n = std::min(size, data.size());
    data.copy(buffer, n);
    return static_cast<ssize_t>(n);
  }

 private:
  int calls_ = 0;
};

TEST(LineReader, AFailurePartWayEndsTheReading) {
  LineReader reader(std::make_unique<FailingSource>());
  std::string line;
  EXPECT_EQ(reader.ReadLine(&line, 255), LineStatus::kLine);
  EXPECT_EQ(line, "A=1");
  EXPECT_EQ(reader.ReadLine(&line, 255), LineStatus::kError);
  EXPECT_EQ(reader.ReadLine(&line, 255), LineStatus::kError);
}

TEST(LineReader, LongLinesAcrossBuffersAreCut) {
  std::string big(100000, 'x');
  FakePlatform p;
  p.files["f"] = big + "\r\nnext\n";
  auto reader = p.OpenStatementFile("f");
  std::string line;
  EXPECT_EQ(reader->ReadLine(&line, 255), LineStatus::kLine);
  EXPECT_EQ(line, big.substr(0, 255));
  EXPECT_EQ(reader->ReadLine(&line, 255), LineStatus::kLine);
  EXPECT_EQ(line, "next");
  EXPECT_EQ(reader->ReadLine(&line, 255), LineStatus::kEnd);
}

// The reader looks for CR and Ctrl-Z once a buffer: line ends just before,
// at and just after the end of a full buffer.
TEST(LineReader, LineEndsAroundTheBufferEnd) {
  for (size_t end = 4093; end <= 4098; ++end) {
    // The second line's end is the byte at offset `end`.
    const std::string second(end - 2, 'x');
    for (std::string stop : {"\n", "\r\n", "\r", "\x1a"}) {
      FakePlatform p;
      p.files["f"] = "C\r" + second + stop + "D\nE";
      auto reader = p.OpenStatementFile("f");
      std::string expected = "[C][" + second + "]" + (stop == "\x1a" ? "" : "[D][E]");
      EXPECT_EQ(Rest(*reader, 5000), expected) << "end at " << end << ", stop " << int(stop[0]);
    }
  }
}

// Another reader of a shared stream (LINE, the keys) takes bytes between
// two lines, before or past the CR the line reader found last.
TEST(LineReader, SharedStreamTakenByAnotherReader) {
  struct Case {
    std::string data;
    int taken;  // bytes the other reader takes after the first line
    std::string rest;
  } cases[] = {
      {"AB\nCD\rE\n", 1, "[D][E]"},
      {"AB\nC\rD\rE\n", 2, "[D][E]"},
      {"AB\nC\rD\x1a" "E\n", 2, "[D]"},
      {"AB\r\nC\rD\n", 1, "[][D]"},
  };
  for (const Case& c : cases) {
    ByteStream stream(std::make_unique<StringSource>(c.data, false));
    LineReader reader(stream);
    std::string line;
    ASSERT_EQ(reader.ReadLine(&line, 255), LineStatus::kLine);
    EXPECT_EQ(line, "AB");
    for (int i = 0; i < c.taken; ++i) stream.Next();
    EXPECT_EQ(Rest(reader, 255), c.rest) << c.data;
  }
}

}  // namespace
}  // namespace vesk
