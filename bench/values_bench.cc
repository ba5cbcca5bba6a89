// Classification, real formatting and addition on the texts a statement
// typically carries.  The program aims at a million statements a second,
// each with a few operators, so these should stay well below a microsecond.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "values/operators.h"
#include "values/text.h"
#include "values/value.h"

namespace vesk {
namespace {

// A benchmark's argument is an index into this table, so reordering the texts changes which one a
// numbered run measures. "2147483648" is one past the largest int32_t, and the empty text is an
// entry too.
const char* const kTexts[] = {"1", "42", "-7", "3.141593", "6.283186", "0.5",
                              "12345678.9", "1e3", "$FF", "abc", "Hello world", "",
                              " 12", "2147483648", "12345678901234567890.5"};

// The one Value is reused by every pass, so building a new one is not part of the time. The label
// puts the text in quotes to keep the empty text and the leading blank of " 12" visible.
void BM_Classify(benchmark::State& state) {
  std::string_view text = kTexts[state.range(0)];
  Value v;
  for (auto _ : state) {
    Classify(text, &v);
    benchmark::DoNotOptimize(v);
  }
  state.SetLabel(std::string("'") + std::string(text) + "'");
}
// DenseRange includes both ends, hence the - 1: 15 texts give the arguments 0 to 14.
BENCHMARK(BM_Classify)->DenseRange(0, sizeof kTexts / sizeof kTexts[0] - 1);

// 30 digits before the point and 9 after it, far more than an int32_t can hold.
void BM_ClassifyLongDigits(benchmark::State& state) {
  std::string text = "123456789012345678901234567890.123456789";
  Value v;
  for (auto _ : state) {
    Classify(text, &v);
    benchmark::DoNotOptimize(v);
  }
}
BENCHMARK(BM_ClassifyLongDigits);

void BM_FormatInteger(benchmark::State& state) {
  // The range registered below is written by hand: 6 values, arguments 0 to 5. A larger argument
  // would read past the array.
  const int32_t kValues[] = {0, 1, 42, 1234, -7, 2147483647};
  int32_t n = kValues[state.range(0)];
  for (auto _ : state) benchmark::DoNotOptimize(FormatInteger(n));
  state.SetLabel(FormatInteger(n));
}
BENCHMARK(BM_FormatInteger)->DenseRange(0, 5);

void BM_FormatReal(benchmark::State& state) {
  const Extended kValues[] = {2, 0.5L, 1.0L / 3, 3.141593L, 12345678.9L, 1e20L, 1.5e37L};
  StoredReal r;
  // Converted once ahead of the loop, so only the writing of the text is timed.
  StoredReal::FromExtended(kValues[state.range(0)], &r);
  for (auto _ : state) benchmark::DoNotOptimize(FormatReal(r));
  state.SetLabel(FormatReal(r));
}
BENCHMARK(BM_FormatReal)->DenseRange(0, 6);

// A quotient as the operators produce it: rounded to StoredReal, then written.
void BM_FormatRealResult(benchmark::State& state) {
  Extended x = 1234.0L / 7;
  for (auto _ : state) {
    // Makes the compiler treat x as changed in each pass, so it cannot work out the text once from
    // the constant quotient. The division itself stays outside the loop.
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(FormatRealResult(x));
  }
}
BENCHMARK(BM_FormatRealResult);

void BM_OpCompare(benchmark::State& state) {
  static const char* const kPairs[][2] = {{"1234", "50"}, {"0.142857", "0.5"}, {"abc", "abd"}};
  const char* const* pair = kPairs[state.range(0)];
  Value left, right;
  for (auto _ : state) {
    // Reading both operands is timed along with the comparison, as left and right are filled again
    // in every pass. In the first pair 1234 is the greater number, though "1234" sorts before "50"
    // as text.
    benchmark::DoNotOptimize(
        OpCompare(ReadOperands(pair[0], pair[1], left, right, CodePage::k437), pair[0], pair[1],
                  Relation::kGreater));
  }
  state.SetLabel(std::string(pair[0]) + " gt " + pair[1]);
}
BENCHMARK(BM_OpCompare)->DenseRange(0, 2);

void BM_UpperCase(benchmark::State& state) {
  std::string text = state.range(0) == 0 ? "abc1234" : std::string(100, 'x');
  CodePage cp = state.range(1) == 0 ? CodePage::k437 : CodePage::kUtf8;
  for (auto _ : state) benchmark::DoNotOptimize(UpperCase(text, cp));
}
// Runs all four combinations: the 7-character text and the 100 letters, each in both code pages.
BENCHMARK(BM_UpperCase)->ArgsProduct({{0, 1}, {0, 1}});

void BM_OpAdd(benchmark::State& state) {
  static const char* const kPairs[][2] = {
      {"2", "3"}, {"2", "3.5"}, {"3.141593", "6.283186"}, {"abc", "def"}};
  const char* const* pair = kPairs[state.range(0)];
  Value left, right;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        OpAdd(ReadOperands(pair[0], pair[1], left, right, CodePage::k437), pair[0], pair[1]));
  }
  state.SetLabel(std::string(pair[0]) + " + " + pair[1]);
}
BENCHMARK(BM_OpAdd)->DenseRange(0, 3);

}  // namespace
}  // namespace vesk

BENCHMARK_MAIN();
