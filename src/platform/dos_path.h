// DOS path texts: splitting, normalising and wildcard matching.
//
// Pure text work, no host access: the host platform, the fake platform and
// the file functions all read paths the same way.  Both "\" and "/"
// separate components (DOS itself accepts "/" in its file services, and
// host users type it).  Letters compare without case in the ASCII range;
// bytes from 128 up are names' own bytes and compare exactly.
#ifndef VESK_PLATFORM_DOS_PATH_H_
#define VESK_PLATFORM_DOS_PATH_H_

#include <string>
#include <string_view>
#include <vector>

#include "platform/code_page.h"

namespace vesk {

inline bool IsDosSeparator(char c) { return c == '\\' || c == '/'; }

// The drive number of a leading "X:" (1 for A, either case), else 0.
int DrivePrefix(std::string_view path);

// The pieces of a path, each a view into the text given:
//   drive      "C:" or "";
//   directory  after the drive, up to and including the last separator;
//   name       the last component up to its first ".";
//   extension  the rest of the last component, from that ".".
// "C:\DOS\FORMAT.COM" gives "C:", "\DOS\", "FORMAT", ".COM";
// "LETTER.OLD.TXT" gives "", "", "LETTER", ".OLD.TXT"; ".." gives a name ""
// and an extension "..".
struct DosPathPieces {
  std::string_view drive;
  std::string_view directory;
  std::string_view name;
  std::string_view extension;
};
DosPathPieces SplitDosPath(std::string_view path);

// Applies the components of `path` (a path without its drive) to the
// directory `current` ("WORK\SUB", "" for the root) and returns the
// resulting components from the root.  A path that starts with a
// separator starts at the root.  "." is dropped; ".." removes the component
// before it and never climbs above the root; doubled separators count once.
std::vector<std::string> ApplyDosPath(std::string_view current,
                                      std::string_view path);

// Whether the text holds a DOS wildcard, "*" or "?".
bool HasWildcards(std::string_view text);

// Whether two names are equal apart from the case of ASCII letters.
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

// Whether `name` matches the DOS pattern.  Pattern and name split at their
// last "." into a base and an extension ("." and ".." are bases), and the
// two fields match separately: "?" matches one character, or nothing at the
// end of a field; "*" matches any run of characters.  A pattern without
// "." matches only names without an extension, as DOS matches "*"; "*.*"
// matches every name.  Host names longer than 8.3 match by the same rules.
// Characters are those of the code page: under UTF-8 "?" matches a whole
// UTF-8 sequence, under code page 437 one byte.
bool MatchesDosPattern(std::string_view pattern, std::string_view name, CodePage cp);

}  // namespace vesk

#endif  // VESK_PLATFORM_DOS_PATH_H_
