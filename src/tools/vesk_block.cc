// vesk-block: makes and reads master environment block files for the shell
// integration (shell/vesk.sh) and for anyone who keeps a block by hand.
//
//   vesk-block new [SIZE]      a private directory holding "block" (made from
//                              our environment) and "original" (a copy);
//                              prints the directory's path
//   vesk-block apply DIR       prints the shell commands that carry the
//                              block's changes into the shell, then removes DIR
//   vesk-block create FILE [SIZE]   a block file from our environment
//   vesk-block show FILE       the block's entries, one a line
//
// The commands that `apply` prints are read by the shell's eval, so every
// value goes out in single quotes and only valid shell names are named;
// everything else is skipped with a warning.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/block_file.h"
#include "platform/env_block.h"
#include "platform/posix_io.h"

extern char** environ;

namespace vesk {
namespace {

constexpr uint32_t kDefaultFree = 4096;
// Room kept beyond the longest variable: a block rejects every change while
// its free space is smaller than one of its variables.
constexpr uint32_t kRoomBeyondLongest = 512;

// Makes a new directory "vesk.XXXXXX" with mode 0700 in `parent` and gives
// its path.
bool MakePrivateDirectory(const std::string& parent, std::string* path) {
  std::string name = parent + "/vesk.XXXXXX";
  if (::mkdtemp(name.data()) == nullptr) return false;  // mode 0700
  *path = name;
  return true;
}

// Removes a directory made by MakePrivateDirectory with the files in it.
// Refuses (false) a directory whose name does not start with "vesk.", that
// is not ours or not private, or that holds a subdirectory.
bool RemovePrivateDirectory(const std::string& path) {
  size_t slash = path.rfind('/');
  std::string_view base =
      std::string_view(path).substr(slash == std::string::npos ? 0 : slash + 1);
  struct stat st;
  // Only a directory that looks like one of ours: removing the files of a
  // directory named by mistake would lose data.
  if (base.substr(0, 5) != "vesk." || ::lstat(path.c_str(), &st) != 0 ||
      !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
      (st.st_mode & 0777) != 0700)
    return false;
  DIR* dir = ::opendir(path.c_str());
  if (dir == nullptr) return false;
  while (struct dirent* e = ::readdir(dir)) {
    std::string_view name(e->d_name);
    if (name == "." || name == "..") continue;
    ::unlinkat(::dirfd(dir), e->d_name, 0);  // a subdirectory stays, and so does the directory
  }
  ::closedir(dir);
  return ::rmdir(path.c_str()) == 0;
}

// Creates a new file with mode 0600 (failing when it exists) and writes the
// bytes to it.
bool CreateFileWith(const std::string& path, std::string_view bytes) {
  int fd = ::open(path.c_str(),
                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes);
  if (::close(fd) != 0) ok = false;
  if (!ok) ::unlink(path.c_str());
  return ok;
}

void Complain(std::string_view text) {
  WriteAll(2, "vesk-block: ");
  WriteAll(2, text);
  WriteAll(2, "\n");
}

// Control characters, backslash and bytes above 126 as escapes, so that a
// hostile name or value cannot drive the terminal.
std::string Visible(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c < 32 || c > 126) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

bool IsShellName(std::string_view name) {
  if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return false;
  for (char c : name)
    if (!(c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
          (c >= '0' && c <= '9')))
      return false;
  return true;
}

// The value as one single-quoted shell word: a quote inside becomes '\''.
std::string SingleQuoted(std::string_view value) {
  std::string out = "'";
  for (char c : value) {
    if (c == '\'') out += "'\\''";
    else out += c;
  }
  out += "'";
  return out;
}

std::vector<std::string> OwnEntries() {
  std::vector<std::string> entries;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e)
    if (**e != '\0') entries.emplace_back(*e);
  return entries;
}

// SIZE as given, or room for the entries plus kDefaultFree bytes (more when
// a long variable needs it), at most a block's largest size.  0 with a
// message when the entries do not fit.
uint32_t BlockSize(const std::vector<std::string>& entries, std::string_view given) {
  uint32_t used = EntriesBytes(entries);
  uint32_t size = 0;
  if (!given.empty()) {
    char* end = nullptr;
    std::string text(given);
    unsigned long n = std::strtoul(text.c_str(), &end, 10);
    if (text.find_first_not_of("0123456789") == std::string::npos && n >= 1 &&
        n <= kMaxBlockSize) {
      size = static_cast<uint32_t>(n);
    } else {
      Complain("size \"" + Visible(given) + "\" is not a number from 1 to " +
               std::to_string(kMaxBlockSize) + ": the default is used");
    }
  }
  if (size == 0) {
    size_t longest = 0;
    for (const std::string& e : entries) longest = std::max(longest, e.size());
    uint64_t free = std::max<uint64_t>(kDefaultFree, longest + kRoomBeyondLongest);
    size = static_cast<uint32_t>(std::min<uint64_t>(kMaxBlockSize, used + free));
  }
  if (used > size) {
    Complain("the exported variables take " + std::to_string(used) +
             " bytes, more than the block size of " + std::to_string(size));
    return 0;
  }
  return size;
}

bool MakeBlockFile(const std::string& path, std::string_view given,
                   std::string* block) {
  std::vector<std::string> entries = OwnEntries();
  uint32_t size = BlockSize(entries, given);
  if (size == 0 || !BuildBlock(entries, size, block)) return false;
  if (!CreateFileWith(path, *block)) {
    Complain("cannot create " + Visible(path) + ": " + std::strerror(errno));
    return false;
  }
  return true;
}

int New(std::string_view given) {
  const char* tmp = std::getenv("TMPDIR");
  std::string parent = tmp != nullptr && tmp[0] == '/' && !std::strchr(tmp, '\n')
                           ? tmp : "/tmp";
  std::string dir;
  if (!MakePrivateDirectory(parent, &dir)) {
    Complain("cannot make a directory in " + Visible(parent) + ": " +
             std::strerror(errno));
    return 1;
  }
  std::string block;
  if (!MakeBlockFile(dir + "/block", given, &block) ||
      !CreateFileWith(dir + "/original", block)) {
    RemovePrivateDirectory(dir);
    return 1;
  }
  WriteAll(1, dir + "\n");
  return 0;
}

// NAME -> value of each entry with a "=" after its first character; the
// first entry of a name wins, as it does for getenv.
std::map<std::string, std::string> Variables(const std::vector<std::string_view>& entries) {
  std::map<std::string, std::string> variables;
  for (std::string_view e : entries) {
    size_t eq = e.find('=');
    if (eq == std::string::npos || eq == 0) continue;
    variables.emplace(e.substr(0, eq), e.substr(eq + 1));
  }
  return variables;
}

// Shell commands that turn the variables of `before` into those of `after`:
// changed and new ones exported, removed ones unset, in block order.
std::string Changes(const std::vector<std::string_view>& before,
                    const std::vector<std::string_view>& after) {
  std::map<std::string, std::string> old = Variables(before);
  std::map<std::string, std::string> now = Variables(after);
  std::string commands;
  std::map<std::string, bool> done;
  auto change = [&](const std::string& name, const std::string& command) {
    if (done[name]) return;
    done[name] = true;
    if (!IsShellName(name)) {
      WriteAll(2, "vesk: warning: \"" + Visible(name) +
                   "\" is not a valid shell name: not applied\n");
      return;
    }
    commands += command;
  };
  for (std::string_view e : after) {
    std::string name(e.substr(0, e.find('=')));
    auto it = now.find(name);
    if (it == now.end()) continue;  // no "NAME=value"
    auto was = old.find(name);
    if (was == old.end() || was->second != it->second)
      change(name, "\\export " + name + "=" + SingleQuoted(it->second) + "\n");
  }
  for (std::string_view e : before) {
    std::string name(e.substr(0, e.find('=')));
    if (old.count(name) && !now.count(name)) change(name, "\\unset -v " + name + "\n");
  }
  return commands;
}

int Apply(const std::string& dir) {
  std::string original, block;
  bool read = BlockFile(dir + "/original").Read(&original) &&
              BlockFile(dir + "/block").Read(&block);
  if (!read) Complain("cannot read the block in " + Visible(dir) + ": nothing applied");
  if (!RemovePrivateDirectory(dir))
    Complain("cannot remove " + Visible(dir));
  if (!read) return 1;
  WriteAll(1, Changes(BlockEntries(original), BlockEntries(block)));
  return 0;
}

int Create(const std::string& path, std::string_view given) {
  std::string block;
  return MakeBlockFile(path, given, &block) ? 0 : 1;
}

int Show(const std::string& path) {
  std::string block;
  if (!BlockFile(path).Read(&block)) {
    Complain(Visible(path) + " is not a block file");
    return 1;
  }
  std::string out;
  for (std::string_view e : BlockEntries(block)) out += Visible(e) + "\n";
  WriteAll(1, out);
  return 0;
}

int Usage() {
  WriteAll(2,
           "usage: vesk-block new [SIZE]\n"
           "       vesk-block apply DIRECTORY\n"
           "       vesk-block create FILE [SIZE]\n"
           "       vesk-block show FILE\n");
  return 2;
}

int Run(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage();
  const std::string& command = args[0];
  std::string_view size = args.size() > 2 ? std::string_view(args[2]) : "";
  if (command == "new" && args.size() <= 2)
    return New(args.size() == 2 ? std::string_view(args[1]) : "");
  if (command == "apply" && args.size() == 2) return Apply(args[1]);
  if (command == "create" && (args.size() == 2 || args.size() == 3))
    return Create(args[1], size);
  if (command == "show" && args.size() == 2) return Show(args[1]);
  return Usage();
}

}  // namespace
}  // namespace vesk

int main(int argc, char** argv) { return vesk::Run(argc, argv); }
