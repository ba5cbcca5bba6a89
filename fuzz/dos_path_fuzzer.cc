// The DOS path texts: splitting, applying a path to a directory and
// wildcard matching.
//
// Input: a path and a name separated by the byte 0x1F.  Invariants: the
// four pieces of a path put together give the path again; an applied path
// has no empty, "." or ".." component; a name matches the pattern "*.*",
// itself (when it has no wildcard) and any case change of itself, in both
// code pages.
#include "fuzz/fuzz_support.h"
#include "platform/dos_path.h"

using namespace vesk;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string_view> parts = fuzz::SplitAt(fuzz::AsText(data, size), '\x1f', 2);
  std::string_view path = parts[0];
  std::string_view name = parts.size() > 1 ? parts[1] : parts[0];

  DosPathPieces pieces = SplitDosPath(path);
  std::string joined = std::string(pieces.drive) + std::string(pieces.directory) +
                       std::string(pieces.name) + std::string(pieces.extension);
  fuzz::Expect(joined == path, "the pieces make the path");
  int drive = DrivePrefix(path);
  fuzz::Expect(drive >= 0 && drive <= 26, "a drive number is 0..26");
  fuzz::Expect((drive != 0) == !pieces.drive.empty(), "a drive prefix is the drive piece");

  for (const std::string& component : ApplyDosPath(name, path.substr(pieces.drive.size()))) {
    fuzz::Expect(!component.empty() && component != "." && component != "..",
                 "an applied path is plain components");
    for (char c : component) fuzz::Expect(!IsDosSeparator(c), "a component holds no separator");
  }

  for (CodePage cp : {CodePage::k437, CodePage::kUtf8}) {
    if (name.find('\0') == std::string_view::npos) {
      fuzz::Expect(MatchesDosPattern("*.*", name, cp), "*.* matches every name");
      if (!HasWildcards(name)) {
        fuzz::Expect(MatchesDosPattern(name, name, cp), "a name matches itself");
        std::string capitals(name);
        for (char& c : capitals)
          if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        fuzz::Expect(MatchesDosPattern(capitals, name, cp), "a name matches its capitals");
      }
    }
    MatchesDosPattern(path, name, cp);
  }
  fuzz::Expect(SameNameIgnoringCase(name, name), "a name is itself");
  return 0;
}
