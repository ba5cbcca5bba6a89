#include "functions/function_table.h"

#include "values/text.h"

namespace vesk {

namespace {

// Sorted by name in byte order: the code of an entry is its position + 1.
constexpr FunctionEntry kFunctionTable[kFunctionCount] = {
    {"ABS", 1, 1, "r", Family::kMath},
    {"ACOS", 1, 1, "r", Family::kMath},
    {"ACOSD", 1, 1, "r", Family::kMath},
    {"AIF", 4, 4, "rsss", Family::kLists},
    {"ARCCOS", 1, 1, "r", Family::kMath},
    {"ARCCOSD", 1, 1, "r", Family::kMath},
    {"ARCSIN", 1, 1, "r", Family::kMath},
    {"ARCSIND", 1, 1, "r", Family::kMath},
    {"ARCTAN", 1, 1, "r", Family::kMath},
    {"ARCTAND", 1, 1, "r", Family::kMath},
    {"ARGS", 0, 64, "s", Family::kLists},
    {"ARITHIF", 4, 4, "rsss", Family::kLists},
    {"ASC", 1, 1, "s", Family::kStrings},
    {"ASIN", 1, 1, "r", Family::kMath},
    {"ASIND", 1, 1, "r", Family::kMath},
    {"ATAN", 1, 1, "r", Family::kMath},
    {"ATAND", 1, 1, "r", Family::kMath},
    {"BOOTDRIVE", 0, 0, "-", Family::kSystem},
    {"BOOTDRV", 0, 0, "-", Family::kSystem},
    {"BUFFERS", 0, 0, "-", Family::kConfig},
    {"CHAR", 1, 1, "i", Family::kStrings},
    {"CHR", 1, 1, "i", Family::kStrings},
    {"CONCAT", 1, 64, "s", Family::kStrings},
    {"COPY", 3, 3, "sii", Family::kStrings},
    {"COS", 1, 1, "r", Family::kMath},
    {"COSD", 1, 1, "r", Family::kMath},
    {"COSH", 1, 1, "r", Family::kMath},
    {"COUNT", 0, 64, "s", Family::kStrings},
    {"COUNTRY", 0, 0, "-", Family::kConfig},
    {"DATE", 0, 0, "-", Family::kDates},
    {"DAY", 0, 1, "s", Family::kDates},
    {"DAYOFYEAR", 0, 1, "s", Family::kDates},
    {"DELETE", 3, 3, "sii", Family::kStrings},
    {"DEVICE", 1, 1, "s", Family::kConfig},
    {"DFREE", 0, 1, "s", Family::kFiles},
    {"DIR", 0, 1, "s", Family::kFiles},
    {"DISKFREE", 0, 1, "s", Family::kFiles},
    {"DISKSIZE", 0, 1, "s", Family::kFiles},
    {"DOSPATH", 1, 1, "s", Family::kFiles},
    {"DOSVER", 0, 0, "-", Family::kSystem},
    {"DOY", 0, 1, "s", Family::kDates},
    {"DSIZE", 0, 1, "s", Family::kFiles},
    {"E", 0, 0, "-", Family::kMath},
    {"ENVCNT", 0, 0, "-", Family::kSystem},
    {"ENVCOUNT", 0, 0, "-", Family::kSystem},
    {"ENVUSED", 0, 0, "-", Family::kSystem},
    {"EPS", 0, 0, "-", Family::kMath},
    {"EVEN", 1, 1, "i", Family::kMath},
    {"EXP", 1, 1, "r", Family::kMath},
    {"FAC", 1, 1, "i", Family::kMath},
    {"FATTR", 1, 1, "s", Family::kFiles},
    {"FCBSX", 0, 0, "-", Family::kConfig},
    {"FCBSY", 0, 0, "-", Family::kConfig},
    {"FDATE", 1, 1, "s", Family::kFiles},
    {"FDIR", 0, 1, "s", Family::kFiles},
    {"FDRIVE", 0, 1, "s", Family::kFiles},
    {"FEXPAND", 1, 1, "s", Family::kFiles},
    {"FEXT", 1, 1, "s", Family::kFiles},
    {"FILEATTR", 1, 1, "s", Family::kFiles},
    {"FILEDATE", 1, 1, "s", Family::kFiles},
    {"FILEDIR", 0, 1, "s", Family::kFiles},
    {"FILEDRIVE", 0, 1, "s", Family::kFiles},
    {"FILEEXT", 1, 1, "s", Family::kFiles},
    {"FILENAME", 1, 1, "s", Family::kFiles},
    {"FILENAMEX", 1, 1, "s", Family::kFiles},
    {"FILEPATH", 0, 1, "s", Family::kFiles},
    {"FILES", 0, 0, "-", Family::kConfig},
    {"FILESIZE", 1, 1, "s", Family::kFiles},
    {"FILETIME", 1, 1, "s", Family::kFiles},
    {"FNAME", 1, 1, "s", Family::kFiles},
    {"FNAMEX", 1, 1, "s", Family::kFiles},
    {"FPATH", 0, 1, "s", Family::kFiles},
    {"FRAC", 1, 1, "r", Family::kMath},
    {"FSIZE", 1, 1, "s", Family::kFiles},
    {"FTIME", 1, 1, "s", Family::kFiles},
    {"FULLPATH", 1, 1, "s", Family::kFiles},
    {"GETKEY", 0, 1, "s", Family::kInput},
    {"GETLINE", 0, 2, "is", Family::kInput},
    {"GETNUM", 0, 4, "irii", Family::kInput},
    {"GETNUMBER", 0, 4, "irii", Family::kInput},
    {"GETSTR", 0, 4, "isii", Family::kInput},
    {"GETSTRING", 0, 4, "isii", Family::kInput},
    {"HOUR", 0, 0, "-", Family::kDates},
    {"IF", 3, 3, "bss", Family::kLists},
    {"INSTR", 2, 2, "ss", Family::kStrings},
    {"INT", 1, 1, "r", Family::kMath},
    {"ISDIR", 1, 1, "s", Family::kFiles},
    {"KEY", 0, 1, "s", Family::kInput},
    {"LABEL", 0, 1, "s", Family::kFiles},
    {"LASTDRIVE", 0, 0, "-", Family::kConfig},
    {"LASTDRV", 0, 0, "-", Family::kConfig},
    {"LEAP", 0, 1, "i", Family::kDates},
    {"LEAPYEAR", 0, 1, "i", Family::kDates},
    {"LEFT", 2, 2, "si", Family::kStrings},
    {"LEFTSTR", 2, 2, "si", Family::kStrings},
    {"LEN", 0, 1, "s", Family::kStrings},
    {"LENGTH", 0, 1, "s", Family::kStrings},
    {"LINE", 0, 2, "is", Family::kInput},
    {"LN", 1, 1, "r", Family::kMath},
    {"LOCASE", 0, 1, "s", Family::kStrings},
    {"LOG", 2, 2, "rr", Family::kMath},
    {"LOWER", 0, 1, "s", Family::kStrings},
    {"MAX", 1, 64, "s", Family::kLists},
    {"MEMFREE", 0, 0, "-", Family::kSystem},
    {"MID", 3, 3, "sii", Family::kStrings},
    {"MIN", 1, 64, "s", Family::kLists},
    {"MINUTE", 0, 0, "-", Family::kDates},
    {"MONTH", 0, 1, "s", Family::kDates},
    {"MONTHN", 0, 2, "ss", Family::kDates},
    {"MONTHNAME", 0, 2, "ss", Family::kDates},
    {"NTH", 2, 2, "is", Family::kStrings},
    {"NTHARG", 2, 64, "is", Family::kLists},
    {"ODD", 1, 1, "i", Family::kMath},
    {"ORD", 1, 1, "s", Family::kStrings},
    {"PI", 0, 0, "-", Family::kMath},
    {"PICK", 2, 2, "is", Family::kStrings},
    {"PICKARG", 2, 64, "is", Family::kLists},
    {"POS", 2, 2, "ss", Family::kStrings},
    {"QUOTE", 0, 1, "s", Family::kStrings},
    {"RAMFREE", 0, 0, "-", Family::kSystem},
    {"RANDOM", 0, 1, "i", Family::kMath},
    {"RIGHT", 2, 2, "si", Family::kStrings},
    {"RIGHTSTR", 2, 2, "si", Family::kStrings},
    {"RND", 0, 1, "i", Family::kMath},
    {"ROUND", 1, 1, "r", Family::kMath},
    {"SECOND", 0, 0, "-", Family::kDates},
    {"SGN", 1, 1, "r", Family::kMath},
    {"SHELL", 0, 0, "-", Family::kConfig},
    {"SIGN", 1, 1, "r", Family::kMath},
    {"SIN", 1, 1, "r", Family::kMath},
    {"SIND", 1, 1, "r", Family::kMath},
    {"SINH", 1, 1, "r", Family::kMath},
    {"SQR", 1, 1, "r", Family::kMath},
    {"SQRT", 1, 1, "r", Family::kMath},
    {"STACKX", 0, 0, "-", Family::kConfig},
    {"STACKY", 0, 0, "-", Family::kConfig},
    {"SUBALL", 3, 3, "sss", Family::kStrings},
    {"SUBST", 3, 3, "sss", Family::kStrings},
    {"SUBSTALL", 3, 3, "sss", Family::kStrings},
    {"SUBSTONE", 3, 3, "sss", Family::kStrings},
    {"TAN", 1, 1, "r", Family::kMath},
    {"TAND", 1, 1, "r", Family::kMath},
    {"TANH", 1, 1, "r", Family::kMath},
    {"TIME", 0, 0, "-", Family::kDates},
    {"TMPNAME", 0, 1, "s", Family::kFiles},
    {"TODAY", 0, 0, "-", Family::kDates},
    {"TRUNC", 1, 1, "r", Family::kMath},
    {"TYPE", 0, 1, "s", Family::kLists},
    {"UNIQUE", 0, 1, "s", Family::kFiles},
    {"UNQUOTE", 0, 1, "s", Family::kStrings},
    {"UPCASE", 0, 1, "s", Family::kStrings},
    {"UPPER", 0, 1, "s", Family::kStrings},
    {"VOLUME", 0, 1, "s", Family::kFiles},
    {"WDAY", 0, 1, "s", Family::kDates},
    {"WDAYN", 0, 2, "s", Family::kDates},
    {"WDAYNAME", 0, 2, "s", Family::kDates},
    {"WORDS", 0, 64, "s", Family::kStrings},
    {"YEAR", 0, 1, "s", Family::kDates},};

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
    upper[i] = ToUpperChar(word[i]);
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
