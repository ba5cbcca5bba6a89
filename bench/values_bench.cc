// Classification, real formatting and addition on the texts a statement
// typically carries.  The program aims at a million statements a second,
// each with a few operators, so these should stay well below a microsecond.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "values/operators.h"
#include "values/value.h"

namespace vesk {
namespace {

const char* const kTexts[] = {"1", "42", "-7", "3.141593", "6.283186", "0.5",
                              "12345678.9", "1e3", "$FF", "abc", "Hello world", ""};

void BM_Classify(benchmark::State& state) {
  std::string_view text = kTexts[state.range(0)];
  Value v;
  for (auto _ : state) {
    Classify(text, &v);
    benchmark::DoNotOptimize(v);
  }
  state.SetLabel(std::string("'") + std::string(text) + "'");
}
BENCHMARK(BM_Classify)->DenseRange(0, sizeof kTexts / sizeof kTexts[0] - 1);

void BM_ClassifyLongDigits(benchmark::State& state) {
  std::string text = "123456789012345678901234567890.123456789";
  Value v;
  for (auto _ : state) {
    Classify(text, &v);
    benchmark::DoNotOptimize(v);
  }
}
BENCHMARK(BM_ClassifyLongDigits);

void BM_FormatReal(benchmark::State& state) {
  const Extended kValues[] = {2, 0.5L, 1.0L / 3, 3.141593L, 12345678.9L, 1e20L, 1.5e37L};
  StoredReal r;
  StoredReal::FromExtended(kValues[state.range(0)], &r);
  for (auto _ : state) benchmark::DoNotOptimize(FormatReal(r));
  state.SetLabel(FormatReal(r));
}
BENCHMARK(BM_FormatReal)->DenseRange(0, 6);

void BM_OpAdd(benchmark::State& state) {
  static const char* const kPairs[][2] = {
      {"2", "3"}, {"2", "3.5"}, {"3.141593", "6.283186"}, {"abc", "def"}};
  const char* const* pair = kPairs[state.range(0)];
  Value left, right;
  for (auto _ : state) benchmark::DoNotOptimize(OpAdd({left, right, CodePage::k437}, pair[0], pair[1]));
  state.SetLabel(std::string(pair[0]) + " + " + pair[1]);
}
BENCHMARK(BM_OpAdd)->DenseRange(0, 3);

}  // namespace
}  // namespace vesk

BENCHMARK_MAIN();
