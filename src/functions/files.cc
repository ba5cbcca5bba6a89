// The file and directory functions: current directories, disk figures and
// labels, the search path, the entries of files, the pieces and full form
// of file names, directory tests and names for temporary files.
//
// Every answer comes from the platform at the moment of the call; a
// failure of any kind answers "?" (or the default a function gives) and
// never stops the program.  Name pieces are plain text work and never ask
// the platform, except for the current directory when no name is given.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/session.h"
#include "functions/function_table.h"
#include "functions/random.h"
#include "platform/charset.h"
#include "platform/dos_path.h"
#include "platform/dos_stamp.h"
#include "platform/platform.h"
#include "values/calendar.h"
#include "values/text.h"
#include "values/value.h"

namespace vesk {

namespace {

// Limits in characters of the code page.
constexpr size_t kDirectoryPieceLimit = 67;
constexpr size_t kNamePieceLimit = 8;
constexpr size_t kExtensionPieceLimit = 4;
constexpr size_t kPathArgumentLimit = 79;  // ISDIR and UNIQUE
constexpr size_t kTemporaryNameLength = 12;  // DDDDDDDD.TMP
constexpr int kUniqueAttempts = 10;
constexpr uint8_t kEveryAttribute = 0x3F;

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The drive a text names: its first character, upper-cased, when that is
// a letter and the text is one character long or has ":" second; 0 for no
// drive ("c", "C:", "c:\games" name drive 3; "", "1", "CD" none).
int DriveNumber(std::string_view text) {
  if (text.empty()) return 0;
  // Only ASCII letters name drives, in either code page.
  char c = ToUpperChar(text[0], CodePage::kUtf8);
  if (c < 'A' || c > 'Z') return 0;
  if (text.size() != 1 && text[1] != ':') return 0;
  return c - 'A' + 1;
}

// "C:\WORK" for drive 3 standing in WORK, "C:\" at the root; drive 0 is
// the current drive.  False when the platform cannot tell.
bool CurrentDirectoryText(Platform& platform, int drive, std::string* text) {
  if (drive == 0) drive = platform.CurrentDrive();
  std::string directory;
  if (drive < 1 || drive > 26 || platform.CurrentDirectory(drive, &directory) != kDosOk)
    return false;
  *text = std::string(1, static_cast<char>('A' + drive - 1)) + ":\\" + directory;
  return true;
}

std::string Dir(Session& s) {
  int drive = 0;
  if (s.arguments.Count() > 0) {
    drive = DriveNumber(s.argFromEnd[0].text);
    if (drive == 0) return "?";  // no drive: DOS refuses it as invalid
  }
  std::string text;
  return CurrentDirectoryText(s.platform, drive, &text) ? text : "?";
}

// DISKFREE, DISKSIZE and LABEL: only the first character of the argument
// counts.  Not a letter: free and total 0 and no label; a letter of no
// drive: "?".  The figures are the true byte counts, wider than DOS's.
std::string DiskInfo(Session& s, int code) {
  char letter;
  if (s.arguments.Count() > 0) {
    letter = s.argFromEnd[0].text[0];
  } else {
    // Without a current drive there is nothing to measure: "?", as for
    // every question about the current directory that cannot be answered
    // (not the "0" of an argument that is no letter).
    std::string current;
    if (!CurrentDirectoryText(s.platform, 0, &current)) return "?";
    letter = current[0];
  }
  letter = ToUpperChar(letter, s.codePage);
  std::string label;
  DiskSpace space;
  if (letter >= 'A' && letter <= 'Z') {
    DirEntry entry;
    std::string pattern = std::string(1, letter) + ":\\*.*";
    if (s.platform.FindFirst(pattern, kAttrVolumeLabel, &entry) == kDosOk) {
      label = entry.name.substr(0, 12);
      ReplaceFirst(".", "", &label, s.codePage);
    }
    if (s.platform.FreeSpace(letter - 'A' + 1, &space) != kDosOk) return "?";
  }
  switch (code) {
    case kDiskfree: case kDfree: return std::to_string(space.free);
    case kDisksize: case kDsize: return std::to_string(space.total);
    default: return label;
  }
}

// The full form of a name: drive, root, the current directory of the drive
// when the name is relative, then the name, with "." and ".." applied
// (never above the root) and the letters a-z upper-cased.  A trailing
// separator stays.  The file need not exist.  False when the current drive
// or directory is needed and cannot be told.
bool ExpandName(Platform& platform, std::string_view name, std::string* full) {
  int drive;
  std::string_view rest = name;
  if (name.size() >= 2 && IsLetter(name[0]) && name[1] == ':') {
    drive = DrivePrefix(name);
    rest.remove_prefix(2);
  } else {
    drive = platform.CurrentDrive();
    if (drive == 0) return false;
  }
  std::string current;
  if (rest.empty() || !IsDosSeparator(rest[0])) {
    if (platform.CurrentDirectory(drive, &current) != kDosOk) return false;
  }
  std::string path = "\\" + current + (current.empty() ? "" : "\\") + std::string(rest);
  std::vector<std::string> components = ApplyDosPath("", path);
  *full = std::string(1, static_cast<char>('A' + drive - 1)) + ":\\";
  for (size_t i = 0; i < components.size(); ++i) {
    if (i > 0) *full += '\\';
    *full += components[i];
  }
  if (!components.empty() && IsDosSeparator(path.back())) *full += '\\';
  for (char& c : *full)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return true;
}

std::string Expand(Session& s, std::string_view name) {
  std::string full;
  return ExpandName(s.platform, name, &full) ? full : "?";
}

// DOSPATH: the name as given, then the name in each directory of the
// program's own search path; the first that exists as a file (not a
// directory, not a label) is expanded.
std::string DosPath(Session& s) {
  const std::string name(s.argFromEnd[0].text);
  auto isFile = [&s](const std::string& candidate) {
    uint8_t attributes;
    return s.platform.GetAttributes(candidate, &attributes) == kDosOk &&
           (attributes & (kAttrDirectory | kAttrVolumeLabel)) == 0;
  };
  if (isFile(name)) return Expand(s, name);
  for (const std::string& directory : s.platform.SearchPath()) {
    std::string candidate = directory;
    if (!candidate.empty() && !IsDosSeparator(candidate.back()) && candidate.back() != ':')
      candidate += '\\';
    candidate += name;
    if (isFile(candidate)) return Expand(s, candidate);
  }
  return "?";  // the expansion of the empty name, which ends with "\"
}

// FILEATTR, FILESIZE, FILEDATE, FILETIME: the first entry that matches,
// with every attribute allowed.
std::string FileEntry(Session& s, int code) {
  DirEntry e;
  if (s.platform.FindFirst(s.argFromEnd[0].text, kEveryAttribute, &e) != kDosOk) return "?";
  LocalTime t = UnpackDosStamp(DosStamp{e.date, e.time});
  switch (code) {
    case kFileattr: case kFattr: {
      std::string letters = "----";
      if (e.attributes & kAttrArchive) letters[0] = 'a';
      if (e.attributes & kAttrReadOnly) letters[1] = 'r';
      if (e.attributes & kAttrHidden) letters[2] = 'h';
      if (e.attributes & kAttrSystem) letters[3] = 's';
      return letters;
    }
    case kFilesize: case kFsize:
      return std::to_string(e.size);  // a host file may exceed 32 bits
    case kFiledate: case kFdate:
      return FormatDate(static_cast<int16_t>(t.day), static_cast<int16_t>(t.month),
                        static_cast<int16_t>(t.year));
    default:
      return FormatTime(static_cast<int16_t>(t.hour), static_cast<int16_t>(t.minute),
                        static_cast<int16_t>(t.second));
  }
}

// A file name's three pieces: the directory piece up to and including the
// last "\", "/" or ":" (at most 67 characters), the name piece up to the
// first "." after it (at most 8), the extension piece from that "." (at
// most 4).  A cut piece keeps its first characters, cut on a character
// boundary; the next piece still starts where the whole piece ended.
struct FileNamePieces {
  std::string directory;
  std::string name;
  std::string extension;
};

FileNamePieces SplitFileName(std::string_view text, CodePage cp) {
  // The separators and "." are ASCII, which is never part of a longer
  // UTF-8 character: the pieces themselves end on character boundaries.
  size_t last = text.find_last_of("\\/:");
  size_t nameStart = last == std::string_view::npos ? 0 : last + 1;
  std::string_view directory = text.substr(0, nameStart);
  std::string_view file = text.substr(nameStart);
  size_t dot = file.find('.');
  if (dot == std::string_view::npos) dot = file.size();
  std::string_view name = file.substr(0, dot);
  std::string_view extension = file.substr(dot);
  auto first = [cp](std::string_view piece, size_t limit) {
    return std::string(piece.substr(0, CharOffset(piece, limit, cp)));
  };
  return FileNamePieces{first(directory, kDirectoryPieceLimit), first(name, kNamePieceLimit),
                        first(extension, kExtensionPieceLimit)};
}

// The innermost directory named in a directory piece: "UTIL" of
// "C:\DOS\UTIL\", "" of "C:\" and of "C:DOS\".
std::string InnermostDirectory(std::string_view directory) {
  size_t l = directory.size();
  while (l > 0 && IsDosSeparator(directory[l - 1])) --l;
  size_t p = l;
  while (p > 0 && !IsDosSeparator(directory[p - 1])) --p;
  if (p == l) return std::string();
  if (p == 0 && directory.size() >= 2 && directory[1] == ':') return std::string();
  return std::string(directory.substr(p, l - p));
}

std::string NamePiece(Session& s, int code) {
  std::string name;
  if (s.arguments.Count() > 0) {
    name = s.argFromEnd[0].text;
  } else if (!CurrentDirectoryText(s.platform, 0, &name)) {
    return "?";
  }
  FileNamePieces p = SplitFileName(name, s.codePage);
  switch (code) {
    case kFilepath: case kFpath: return p.directory;
    case kFilename: case kFname: return p.name;
    case kFileext: case kFext: return p.extension;
    case kFilenamex: case kFnamex: return p.name + p.extension;
    case kFiledir: case kFdir: return InnermostDirectory(p.directory);
    default: {
      int drive = DriveNumber(p.directory);
      if (drive == 0) return "?";
      return std::string(1, static_cast<char>('A' + drive - 1)) + ":";
    }
  }
}

// A path is a directory when opening it as a file is refused.  DOS refuses
// a directory with "access denied"; on the host that also answers files
// the user may not read and sockets, so a refusal counts only when the
// path has the directory attribute.
std::string IsDir(Session& s) {
  std::string_view argument = s.argFromEnd[0].text;
  std::string path(argument.substr(0, CharOffset(argument, kPathArgumentLimit, s.codePage)));
  if (path.size() == 2 && path[1] == ':') path += '.';
  constexpr CharSet kBlankAndTab = " \t";
  path = std::string(TrimRightChars(TrimLeftChars(path, kBlankAndTab), kBlankAndTab));
  if (path.empty()) return "0";
  bool driveRoot = path.size() == 3 && path[1] == ':' && IsDosSeparator(path[2]);
  if (IsDosSeparator(path.back()) && path.size() > 1 && !driveRoot) path.pop_back();
  if (s.platform.TryOpen(path, false) != kDosAccessDenied) return "0";
  uint8_t attributes;
  return s.platform.GetAttributes(path, &attributes) == kDosOk &&
                 (attributes & kAttrDirectory) != 0
             ? "1" : "0";
}

// Names of eight digits 0-8 and ".TMP", drawn from the generator RANDOM
// uses, seeded once from the clock: each further attempt draws a new name
// (seeding again within the same hundredth of a second would only repeat
// the name just refused).  A name is free when the open test finds no
// file; any error but "not found" ends the search.  Nothing is created.
// The answer is a name that was tested: a directory that leaves no room
// for a whole name within 79 characters answers "?".
std::string Unique(Session& s) {
  std::string directory;
  if (s.arguments.Count() > 0) {
    std::string_view argument = s.argFromEnd[0].text;
    directory = argument.substr(0, CharOffset(argument, kPathArgumentLimit, s.codePage));
    if (!IsDosSeparator(directory.back())) directory += '\\';
  }
  SeedRandomFromClock(s);
  if (CharCount(directory, s.codePage) + kTemporaryNameLength > kPathArgumentLimit) return "?";
  for (int attempt = 0; attempt < kUniqueAttempts; ++attempt) {
    std::string name;
    for (int i = 0; i < 8; ++i) name += static_cast<char>('0' + RandomBelow(NextRandom(s), 9));
    name += ".TMP";
    int code = s.platform.TryOpen(directory + name, true);
    if (code == kDosFileNotFound) return directory + name;
    if (code != kDosOk) return "?";
  }
  return "?";
}

}  // namespace

std::string EvaluateFiles(Session& s, int code) {
  switch (code) {
    case kDir: return Dir(s);
    case kDiskfree: case kDfree: case kDisksize: case kDsize: case kLabel: case kVolume:
      return DiskInfo(s, code);
    case kDospath: return DosPath(s);
    case kFileattr: case kFattr: case kFilesize: case kFsize:
    case kFiledate: case kFdate: case kFiletime: case kFtime:
      return FileEntry(s, code);
    case kFilepath: case kFpath: case kFilename: case kFname: case kFileext: case kFext:
    case kFilenamex: case kFnamex: case kFiledir: case kFdir: case kFiledrive: case kFdrive:
      return NamePiece(s, code);
    case kFexpand: case kFullpath: return Expand(s, s.argFromEnd[0].text);
    case kIsdir: return IsDir(s);
    case kUnique: case kTmpname: return Unique(s);
    default: break;
  }
  UnknownFunctionCode(s);
}

}  // namespace vesk
