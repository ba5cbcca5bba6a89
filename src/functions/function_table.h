// The table of the 158 intrinsic function names and the call protocol.
//
// The table is sorted by name in byte order and a name's code is its
// position from 1, so FindFunction can bisect it; keep it sorted.  Each
// entry names the family whose evaluator runs the function's step.
#ifndef VESK_FUNCTIONS_FUNCTION_TABLE_H_
#define VESK_FUNCTIONS_FUNCTION_TABLE_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace vesk {

struct Session;

enum class Family : uint8_t {
  kMath,     // math.cc
  kStrings,  // strings.cc
  kDates,    // dates.cc
  kFiles,    // files.cc
  kSystem,   // system.cc
  kConfig,   // config.cc
  kInput,    // input.cc
  kLists,    // lists.cc
};

struct FunctionEntry {
  const char* name;  // capital letters, at most 9
  uint8_t mina;      // least number of arguments
  uint8_t maxa;      // greatest number of arguments
  const char* atyp;  // type letters "s", "r", "i", "b"; "-" when maxa is 0
  Family family;
};

inline constexpr int kFunctionCount = 158;

// Function codes: the position of the name in the table.
enum FunctionCode : int {
  kAbs = 1,
  kAcos = 2,
  kAcosd = 3,
  kAif = 4,
  kArccos = 5,
  kArccosd = 6,
  kArcsin = 7,
  kArcsind = 8,
  kArctan = 9,
  kArctand = 10,
  kArgs = 11,
  kArithif = 12,
  kAsc = 13,
  kAsin = 14,
  kAsind = 15,
  kAtan = 16,
  kAtand = 17,
  kBootdrive = 18,
  kBootdrv = 19,
  kBuffers = 20,
  kChar = 21,
  kChr = 22,
  kConcat = 23,
  kCopy = 24,
  kCos = 25,
  kCosd = 26,
  kCosh = 27,
  kCount = 28,
  kCountry = 29,
  kDate = 30,
  kDay = 31,
  kDayofyear = 32,
  kDelete = 33,
  kDevice = 34,
  kDfree = 35,
  kDir = 36,
  kDiskfree = 37,
  kDisksize = 38,
  kDospath = 39,
  kDosver = 40,
  kDoy = 41,
  kDsize = 42,
  kE = 43,
  kEnvcnt = 44,
  kEnvcount = 45,
  kEnvused = 46,
  kEps = 47,
  kEven = 48,
  kExp = 49,
  kFac = 50,
  kFattr = 51,
  kFcbsx = 52,
  kFcbsy = 53,
  kFdate = 54,
  kFdir = 55,
  kFdrive = 56,
  kFexpand = 57,
  kFext = 58,
  kFileattr = 59,
  kFiledate = 60,
  kFiledir = 61,
  kFiledrive = 62,
  kFileext = 63,
  kFilename = 64,
  kFilenamex = 65,
  kFilepath = 66,
  kFiles = 67,
  kFilesize = 68,
  kFiletime = 69,
  kFname = 70,
  kFnamex = 71,
  kFpath = 72,
  kFrac = 73,
  kFsize = 74,
  kFtime = 75,
  kFullpath = 76,
  kGetkey = 77,
  kGetline = 78,
  kGetnum = 79,
  kGetnumber = 80,
  kGetstr = 81,
  kGetstring = 82,
  kHour = 83,
  kIf = 84,
  kInstr = 85,
  kInt = 86,
  kIsdir = 87,
  kKey = 88,
  kLabel = 89,
  kLastdrive = 90,
  kLastdrv = 91,
  kLeap = 92,
  kLeapyear = 93,
  kLeft = 94,
  kLeftstr = 95,
  kLen = 96,
  kLength = 97,
  kLine = 98,
  kLn = 99,
  kLocase = 100,
  kLog = 101,
  kLower = 102,
  kMax = 103,
  kMemfree = 104,
  kMid = 105,
  kMin = 106,
  kMinute = 107,
  kMonth = 108,
  kMonthn = 109,
  kMonthname = 110,
  kNth = 111,
  kNtharg = 112,
  kOdd = 113,
  kOrd = 114,
  kPi = 115,
  kPick = 116,
  kPickarg = 117,
  kPos = 118,
  kQuote = 119,
  kRamfree = 120,
  kRandom = 121,
  kRight = 122,
  kRightstr = 123,
  kRnd = 124,
  kRound = 125,
  kSecond = 126,
  kSgn = 127,
  kShell = 128,
  kSign = 129,
  kSin = 130,
  kSind = 131,
  kSinh = 132,
  kSqr = 133,
  kSqrt = 134,
  kStackx = 135,
  kStacky = 136,
  kSuball = 137,
  kSubst = 138,
  kSubstall = 139,
  kSubstone = 140,
  kTan = 141,
  kTand = 142,
  kTanh = 143,
  kTime = 144,
  kTmpname = 145,
  kToday = 146,
  kTrunc = 147,
  kType = 148,
  kUnique = 149,
  kUnquote = 150,
  kUpcase = 151,
  kUpper = 152,
  kVolume = 153,
  kWday = 154,
  kWdayn = 155,
  kWdayname = 156,
  kWords = 157,
  kYear = 158,};

// Entry of a code 1..158.
const FunctionEntry& FunctionAt(int code);

// The code of a word (any case), 0 when it names no function.
int FindFunction(std::string_view word);

// Runs the call of function `code` on the pending arguments and returns the
// result text (at most 255 characters); "?" when the arguments are refused,
// which leaves them on the stack.
std::string EvaluateFunction(Session& s, int code);

// Whether the pending arguments fit the entry's counts and type letters;
// writes the debug lines of the call first when the debug option is on.
bool CheckArguments(Session& s, int code);

// The family evaluators: each runs the step of one of its codes after the
// arguments were checked and ArgFromEnd1..4 classified.
std::string EvaluateMath(Session& s, int code);
std::string EvaluateStrings(Session& s, int code);
std::string EvaluateDates(Session& s, int code);
std::string EvaluateFiles(Session& s, int code);
std::string EvaluateSystem(Session& s, int code);
std::string EvaluateConfig(Session& s, int code);
std::string EvaluateInput(Session& s, int code);
std::string EvaluateLists(Session& s, int code);

}  // namespace vesk

#endif  // VESK_FUNCTIONS_FUNCTION_TABLE_H_
