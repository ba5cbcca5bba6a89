// The text line reader.
//
// Input: a flag byte (1: the device fails after the text), a byte for the
// line limit (0 stands for 255), then the file's bytes.  Invariants: no
// line is longer than the limit or holds a carriage return, a line feed or
// Ctrl-Z; every line but the last consumes at least one byte, so the
// reader ends; after the end it stays at the end.
#include "fuzz/fuzz_support.h"
#include "platform/fake/fake_drive_tree.h"
#include "platform/line_reader.h"

using namespace vesk;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  bool fails = (data[0] & 1) != 0;
  size_t limit = data[1] == 0 ? 255 : data[1];
  std::string text(fuzz::AsText(data + 2, size - 2));
  LineReader reader(std::make_unique<StringSource>(text, fails));
  std::string line;
  size_t lines = 0;
  LineStatus status;
  while ((status = reader.ReadLine(&line, limit)) == LineStatus::kLine) {
    fuzz::Expect(++lines <= text.size() + 1, "the reader ends");
    fuzz::Expect(line.size() <= limit, "a line keeps the limit");
    fuzz::Expect(line.find_first_of("\r\n\x1a") == std::string::npos,
                 "line ends and Ctrl-Z stay out of a line");
  }
  fuzz::Expect(status == LineStatus::kEnd || (fails && status == LineStatus::kError),
               "only a failing device reports an error");
  if (status == LineStatus::kEnd)
    fuzz::Expect(reader.ReadLine(&line, limit) == LineStatus::kEnd, "the end stays the end");
  return 0;
}
