#include "functions/function_table.h"

#include "values/text.h"

namespace vesk {

namespace {

constexpr FunctionEntry kFunctionTable[kFunctionCount] = {
#define VESK_FUNCTION_ENTRY(name, code, mina, maxa, atyp, family) \
  {#name, mina, maxa, atyp, Family::family},
    VESK_FUNCTIONS(VESK_FUNCTION_ENTRY)
#undef VESK_FUNCTION_ENTRY
};

// Compares a word with a table name as unsigned bytes, a proper prefix
// being smaller.
int CompareName(std::string_view word, const char* name) {
  size_t i = 0;
  for (; i < word.size() && name[i] != '\0'; ++i) {
    unsigned char a = static_cast<unsigned char>(word[i]);
    unsigned char b = static_cast<unsigned char>(name[i]);
    if (a != b) return a < b ? -1 : 1;
  }
  if (i == word.size()) return name[i] == '\0' ? 0 : -1;
  return 1;
}

}  // namespace

const FunctionEntry& FunctionAt(int code) { return kFunctionTable[code - 1]; }

int FindFunction(std::string_view word) {
  // Names are at most 9 capital ASCII letters: any other word is ruled out
  // before the search, which most words of a statement (numbers, paths)
  // thereby skip.
  if (word.empty() || word.size() > 9) return 0;
  char upper[9];
  for (size_t i = 0; i < word.size(); ++i) {
    char c = word[i];
    upper[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    if (upper[i] < 'A' || upper[i] > 'Z') return 0;
  }
  std::string_view key(upper, word.size());
  int low = 1;
  int high = kFunctionCount;
  while (low <= high) {
    int middle = low + (high - low) / 2;
    int c = CompareName(key, kFunctionTable[middle - 1].name);
    if (c == 0) return middle;
    if (c < 0) {
      high = middle - 1;
    } else {
      low = middle + 1;
    }
  }
  return 0;
}

}  // namespace vesk
