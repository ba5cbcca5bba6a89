#include "platform/posix/posix_platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "platform/dos_settings.h"
#include "platform/line_reader.h"
#include "platform/posix/block_file.h"
#include "platform/posix/posix_io.h"
#include "platform/shell_environment.h"

extern char** environ;

namespace vesk {

namespace {

// The code page of a locale name, language[_territory][.codeset][@modifier],
// read from the name alone: the C library's locale machinery is not loaded
// for this, so the start stays as cheap as it is.
CodePage LocaleCodePage(std::string_view locale) {
  size_t dot = locale.find('.');
  if (dot == std::string_view::npos) return CodePage::k437;
  std::string_view codeset = locale.substr(dot + 1);
  codeset = codeset.substr(0, codeset.find('@'));
  return NamesUtf8(codeset) ? CodePage::kUtf8 : CodePage::k437;
}

// The locale variables that decide the code page, strongest first.
constexpr std::string_view kLocaleVariables[] = {"LC_ALL=", "LC_CTYPE=", "LANG="};

// The descriptor a decimal text names when it is open for writing, else -1.
int WritableDescriptor(const std::string& text) {
  if (text.empty() || text.size() > 9 ||
      text.find_first_not_of("0123456789") != std::string::npos)
    return -1;
  int fd = std::atoi(text.c_str());
  int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) return -1;
  return fd;
}

}  // namespace

HostSettings HostSettings::Read(const char* const* env) {
  HostSettings s;
  s.drives.SetRoot(3, "/");
  std::string_view locales[std::size(kLocaleVariables)];
  std::string_view codePageSetting;  // VESK_CODEPAGE, decided after the locale
  for (const char* const* e = env; e != nullptr && *e != nullptr; ++e) {
    // Most variables are none of these: told by their first byte, without
    // measuring them.
    const char* raw = *e;
    if (raw[0] == 'V' ? std::strncmp(raw, "VESK_", 5) != 0
                      : !(raw[0] == 'L' && (raw[1] == 'C' || raw[1] == 'A'))) {
      continue;
    }
    std::string_view entry(raw);
    if (entry.size() > 4 && entry[0] == 'L' && (entry[1] == 'C' || entry[1] == 'A')) {
      for (size_t i = 0; i < std::size(kLocaleVariables); ++i) {
        if (entry.starts_with(kLocaleVariables[i])) {
          locales[i] = entry.substr(kLocaleVariables[i].size());
          break;
        }
      }
      continue;
    }
    if (entry.substr(0, 5) != "VESK_") continue;
    size_t eq = entry.find('=');
    if (eq == std::string_view::npos) continue;
    std::string_view name = entry.substr(0, eq);
    std::string value(entry.substr(eq + 1));
    auto letterOf = [&](std::string_view prefix) -> int {
      if (name.size() != prefix.size() + 1 || name.substr(0, prefix.size()) != prefix)
        return -1;
      char c = name.back();
      return c >= 'A' && c <= 'Z' ? c - 'A' : -1;
    };
    if (name == "VESK_MASTER") {
      s.masterPath = value;
    } else if (name == "VESK_SHELL_FD") {
      s.shellMode = true;
      s.shellFd = WritableDescriptor(value);
      if (s.shellFd < 0)
        s.notes.push_back("VESK_SHELL_FD is not a descriptor open for writing: "
                          "there is no master environment");
    } else if (name == "VESK_ENVSIZE") {
      s.envSize = BlockSizeSetting(value);
      if (s.envSize == 0 && !value.empty())
        s.notes.emplace_back(kEnvSizeNote);
    } else if (int d = letterOf("VESK_DRIVE_"); d >= 0) {
      // A relative root is taken from the working directory at start, as
      // every other program takes a relative path.
      std::string root = value;
      if (!root.empty() && root[0] != '/') {
        char cwd[4096];
        if (::getcwd(cwd, sizeof cwd) != nullptr) root = std::string(cwd) + "/" + root;
      }
      if (!s.drives.MapHostDirectory(d + 1, root)) {
        std::string note = std::string(name) + " is not a directory: drive " +
                           static_cast<char>('A' + d) + ": is not mapped";
        // Every file function on that drive would answer "?" or a DOS
        // default without a word: an unusable root is worth a warning.
        // An empty value unmaps the drive on purpose.
        if (!value.empty()) s.warnings.push_back(note);
        s.notes.push_back(std::move(note));
      }
    } else if (int l = letterOf("VESK_LABEL_"); l >= 0) {
      s.labels[l] = value.substr(0, 11);
    } else if (name == "VESK_BOOTDRIVE") {
      s.bootDrive = BootDriveSetting(value);
      if (s.bootDrive == 0) {
        s.bootDrive = 3;
        s.notes.emplace_back(kBootDriveNote);
      }
    } else if (name == "VESK_DOSVER") {
      if (!DosVersionSetting(value, &s.version)) s.notes.emplace_back(kDosVersionNote);
    } else if (name == "VESK_CODEPAGE") {
      codePageSetting = entry.substr(eq + 1);
    }
  }
  // An empty locale variable counts as unset, as in the C library.
  for (std::string_view locale : locales) {
    if (locale.empty()) continue;
    s.codePage = LocaleCodePage(locale);
    break;
  }
  if (codePageSetting == "437") {
    s.codePage = CodePage::k437;
  } else if (NamesUtf8(codePageSetting)) {
    s.codePage = CodePage::kUtf8;
  } else if (!codePageSetting.empty()) {
    s.notes.push_back(std::string("VESK_CODEPAGE is not 437 or UTF-8: the locale's ") +
                      (s.codePage == CodePage::kUtf8 ? "UTF-8" : "437") + " is used");
  }
  return s;
}

PosixPlatform::PosixPlatform(int argc, char** argv)
    : PosixPlatform(PosixStart{argc, argv, environ, {}, false}) {}

namespace {

// The start with the process's own environment where none was given.
PosixStart WithEnvironment(PosixStart start) {
  if (start.environment == nullptr) start.environment = environ;
  return start;
}

// The settings, from the walk that keeps the shell integration's entries
// when the run starts with that block (`shell`): the one walk over the
// environment that such a run makes.
HostSettings ReadSettings(char** environment, ShellEnvironment* shell) {
  if (shell == nullptr) return HostSettings::Read(environment);
  std::vector<const char*> noticed;
  shell->Take(environment, &noticed);
  noticed.push_back(nullptr);
  return HostSettings::Read(noticed.data());
}

}  // namespace

PosixPlatform::PosixPlatform(const PosixStart& start)
    : shell_(start.embedded ? std::make_unique<ShellEnvironment>() : nullptr),
      start_(WithEnvironment(start)),
      settings_(ReadSettings(start_.environment, shell_.get())),
      files_(settings_.drives, settings_.labels, settings_.codePage),
      terminal_(start.embedded) {
  if (start_.embedded) {
    // The caller applies the changes itself: no descriptor is involved.
    settings_.shellMode = true;
    settings_.shellFd = -1;
    std::erase_if(settings_.notes, [](const std::string& note) {
      return note.starts_with("VESK_SHELL_FD");
    });
    if (!shell_->Size(settings_.envSize, &startProblem_)) shell_.reset();
  } else if (settings_.shellMode && settings_.shellFd >= 0) {
    StartShellEnvironment();
    terminal_.WatchCaller(settings_.shellFd);
  }
}

std::string PosixPlatform::CommandTail() {
  std::string tail;
  for (int i = 1; i < start_.argc; ++i) {
    if (i > 1) tail.push_back(' ');
    tail += start_.argv[i];
  }
  return tail;
}

std::vector<size_t> PosixPlatform::CommandTailPieces() {
  std::vector<size_t> pieces;
  pieces.reserve(start_.argc > 1 ? static_cast<size_t>(start_.argc - 1) : 0);
  for (int i = 1; i < start_.argc; ++i) pieces.push_back(std::strlen(start_.argv[i]));
  return pieces;
}

std::string PosixPlatform::ProgramFile() const {
  if (!start_.programPath.empty()) return start_.programPath;
  char buffer[4096];
  ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

std::string PosixPlatform::OwnPath() {
  // The directory is where the executable really is; the file name is the
  // one the program was started by, so that a symbolic link `setit` to
  // vesk calls itself SETIT, as a copy or a hard link does.
  std::string_view started = start_.argc > 0 && start_.argv[0] != nullptr
                                 ? std::string_view(start_.argv[0])
                                 : std::string_view();
  std::string_view startedName = started.substr(started.find_last_of('/') + 1);
  std::string path = ProgramFile();
  if (!path.empty()) {
    if (!startedName.empty()) {
      path.resize(path.find_last_of('/') + 1);
      path += startedName;
    }
  } else {
    path = started;
  }
  if (path.empty() || path[0] != '/') {
    // Not absolute: the host form with "\" separators.
    for (char& c : path)
      if (c == '/') c = '\\';
    return path;
  }
  std::string dos;
  if (settings_.drives.ToDosPath(path, &dos)) return dos;
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

// Views of the texts the process (or the embedding shell) holds: copying
// each one would cost a call more than the rest of a short statement.
const std::vector<std::string_view>& PosixPlatform::OwnEnvironment() {
  if (!environment_) {
    environment_.emplace();
    size_t count = 0;
    for (char** e = start_.environment; e != nullptr && e[count] != nullptr;) ++count;
    environment_->resize(count);
    std::string_view* views = environment_->data();
    for (size_t i = 0; i < count; ++i) views[i] = start_.environment[i];
  }
  return *environment_;
}

namespace {

// The host clock in local time, with its microseconds.
struct tm LocalNow(suseconds_t* micros) {
  struct timeval tv;
  ::gettimeofday(&tv, nullptr);
  time_t seconds = tv.tv_sec;
  struct tm local;
  ToLocalTime(seconds, &local);
  *micros = tv.tv_usec;
  return local;
}

}  // namespace

DateTime PosixPlatform::Now() {
  suseconds_t micros;
  struct tm local = LocalNow(&micros);
  DateTime t;
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.weekday = local.tm_wday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  t.second = local.tm_sec;
  t.hundredths = static_cast<int>(micros / 10000);
  return t;
}

uint32_t PosixPlatform::TimerTicks() {
  suseconds_t fraction;
  struct tm local = LocalNow(&fraction);
  uint64_t micros =
      (static_cast<uint64_t>(local.tm_hour) * 3600 + local.tm_min * 60 + local.tm_sec) *
          1000000u + static_cast<uint64_t>(fraction);
  return TicksAtMicrosecond(micros);
}

std::unique_ptr<TextReader> PosixPlatform::OpenStatementFile(std::string_view hostName) {
  if (hostName.empty()) return std::make_unique<LineReader>(StandardInput());
  std::string path(hostName);
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return nullptr;
  struct stat st;
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<LineReader>(std::make_unique<FdSource>(fd, true));
}

bool PosixPlatform::DeviceInformation(int handle, uint16_t* info) {
  struct stat st;
  if (::fstat(handle, &st) != 0) return false;
  if (::isatty(handle)) {
    *info = kDevCharacter | (handle == 0 ? kDevConsoleInput : kDevConsoleOutput);
    return true;
  }
  if (S_ISCHR(st.st_mode)) {
    struct stat null;
    bool isNull = ::stat("/dev/null", &null) == 0 && S_ISCHR(null.st_mode) &&
                  null.st_rdev == st.st_rdev;
    *info = kDevCharacter | (isNull ? kDevNull : 0);
    return true;
  }
  *info = 0;  // a file or a pipe
  return true;
}

// A failed write of a message or a result has nowhere left to be reported.
// Output to the terminal through standard output or the console moves the
// cursor away from a field.
void PosixPlatform::WriteConsole(std::string_view text) {
  if (terminal_.FieldShown() && ::isatty(2)) terminal_.NoteOtherOutput();
  WriteAll(2, text);
}
void PosixPlatform::WriteOutput(std::string_view text) {
  if (terminal_.FieldShown() && ::isatty(1)) terminal_.NoteOtherOutput();
  WriteAll(1, text);
}

void PosixPlatform::WriteScreen(std::string_view text) {
  if (!terminal_.Write(text)) WriteAll(2, text);
}

std::string PosixPlatform::IntegrationScript() {
  std::string directory = ProgramFile();
  if (directory.empty()) return {};
  directory.resize(directory.find_last_of('/') + 1);
  std::string candidate = directory + "../share/vesk/vesk.sh";
  struct stat st;
  if (::stat(candidate.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  char* resolved = ::realpath(candidate.c_str(), nullptr);
  if (resolved == nullptr) return {};
  std::string path(resolved);
  std::free(resolved);
  return path;
}

MemoryFigures PosixPlatform::FreeMemory() {
  MemoryFigures m;
  int fd = ::open("/proc/meminfo", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return m;
  char buffer[4096];
  ssize_t n = ::read(fd, buffer, sizeof buffer - 1);
  ::close(fd);
  if (n <= 0) return m;
  buffer[n] = '\0';
  const char* p = std::strstr(buffer, "MemAvailable:");
  if (p == nullptr) return m;
  uint64_t kib = std::strtoull(p + 13, nullptr, 10);
  m.totalFree = m.largestBlock = kib * 1024;
  return m;
}

void PosixPlatform::Finish() {
  if (finished_) return;
  finished_ = true;
  terminal_.Restore();
  ReturnUnreadInput();
}

// Every way out of the program passes here, so the shell integration's
// changes are written whatever ended the run.
void PosixPlatform::Exit(int code) {
  // Destructors do not run on this way out: put the terminal back here.
  Finish();
  if (start_.embedded) throw RunEnded{code & 0xFF, true};
  if (shell_) code = FlushShellEnvironment(code);
  std::exit(code & 0xFF);
}

}  // namespace vesk
