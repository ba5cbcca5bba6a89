#include "platform/text_lengths.h"

#include <cstring>
#include <memory>

// On x86-64 a processor with AVX2 measures 32 bytes a step, in a loop
// without a call.  The sanitizers' builds measure with strlen: the vector
// loads read bytes beside the texts (see Avx2Length).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__SANITIZE_ADDRESS__)
#if defined(__has_feature)
#if !__has_feature(address_sanitizer)
#define VESK_AVX2_LENGTHS 1
#endif
#else
#define VESK_AVX2_LENGTHS 1
#endif
#endif

#ifdef VESK_AVX2_LENGTHS
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace vesk {

namespace {

// One text and its length into the views and the measure of all.
inline void Add(const char* text, size_t length, size_t i, std::string_view* views, char* firsts,
                 TextsMeasured* m) {
  std::construct_at(views + i, text, length);
  firsts[i] = text[0];
  m->bytes += length;
  if (length > m->longest) {
    m->longest = length;
    m->longestAt = i;
  }
}

#ifdef VESK_AVX2_LENGTHS
// A bit for each zero byte of the aligned 32-byte block.
[[gnu::target("avx2")]] inline uint32_t ZerosIn(const char* block) {
  return static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(
      _mm256_load_si256(reinterpret_cast<const __m256i*>(block)), _mm256_setzero_si256())));
}

// Each load is of the aligned block that holds the next byte of the text
// yet to be looked at: such a block never reaches into a page that the
// text does not, but it holds bytes before the text or after its zero,
// which are read and passed over.
[[gnu::target("avx2")]] inline size_t Avx2Length(const char* text) {
  const uintptr_t at = reinterpret_cast<uintptr_t>(text);
  const char* block = reinterpret_cast<const char*>(at & ~uintptr_t{31});
  uint32_t zeros = ZerosIn(block) >> (at & 31);
  if (zeros != 0) return static_cast<size_t>(__builtin_ctz(zeros));
  for (;;) {
    block += 32;
    zeros = ZerosIn(block);
    if (zeros != 0)
      return static_cast<size_t>(block - text) + static_cast<size_t>(__builtin_ctz(zeros));
  }
}

// Whether the processor has AVX2 and the system keeps its registers: asked
// once, at the first measure (the C library's own question would be asked
// at the start of every run).
bool HasAvx2() {
  static const bool has = [] {
    unsigned a, b, c, d;
    if (__get_cpuid(1, &a, &b, &c, &d) == 0 || (c & bit_OSXSAVE) == 0 || (c & bit_AVX) == 0)
      return false;
    unsigned low, high;
    __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    if ((low & 6) != 6) return false;  // the system saves the vector registers
    return __get_cpuid_count(7, 0, &a, &b, &c, &d) != 0 && (b & bit_AVX2) != 0;
  }();
  return has;
}

[[gnu::target("avx2")]] TextsMeasured MeasureAvx2(const char* const* texts, size_t count,
                                                  std::string_view* views, char* firsts) {
  TextsMeasured m;
  for (size_t i = 0; i < count; ++i) Add(texts[i], Avx2Length(texts[i]), i, views, firsts, &m);
  return m;
}
#endif

}  // namespace

TextsMeasured MeasureTexts(const char* const* texts, size_t count, std::string_view* views,
                           char* firsts) {
#ifdef VESK_AVX2_LENGTHS
  if (HasAvx2()) return MeasureAvx2(texts, count, views, firsts);
#endif
  TextsMeasured m;
  for (size_t i = 0; i < count; ++i) Add(texts[i], std::strlen(texts[i]), i, views, firsts, &m);
  return m;
}

}  // namespace vesk
