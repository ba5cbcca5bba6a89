// Scanning CONFIG.SYS for a directive: every call of a CONFIG.SYS function
// reads the file from the top, so the scan must stay linear in the file's
// size however it is shaped.  100000 short lines with the directive last,
// and one line of 1 MB (cut at 255 characters, the rest skipped), should
// each take a few milliseconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "functions/config_sys.h"
#include "platform/line_reader.h"

namespace vesk {
namespace {

class MemorySource : public ByteSource {
 public:
  explicit MemorySource(const std::string& data) : data_(data) {}
  ssize_t Read(char* buffer, size_t size) override {
    size_t n = std::min(size, data_.size() - position_);
    data_.copy(buffer, n, position_);
    position_ += n;
    return static_cast<ssize_t>(n);
  }

 private:
  const std::string& data_;
  size_t position_ = 0;
};

void Scan(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    LineReader reader(std::make_unique<MemorySource>(text));
    ConfigLine found = ScanConfigLines(reader, "FILES=", "", CodePage::k437);
    benchmark::DoNotOptimize(found);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
}

void BM_ManyLinesDirectiveLast(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < 100000; ++i) text += "DEVICE=C:\\DOS\\DRIVER.SYS\r\n";
  text += "FILES=40\r\n";
  Scan(state, text);
}
BENCHMARK(BM_ManyLinesDirectiveLast)->Unit(benchmark::kMillisecond);

void BM_OneLongLine(benchmark::State& state) {
  Scan(state, "FILES=" + std::string(1 << 20, '9') + "\r\n");
}
BENCHMARK(BM_OneLongLine)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vesk

BENCHMARK_MAIN();
