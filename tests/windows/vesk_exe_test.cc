// vesk.exe end to end on Windows (under wine in CI): the program is started
// with an exact command line, as cmd.exe starts it, with standard input,
// output and error in files, and its exit code, output bytes and messages
// are compared.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct Result {
  DWORD code = 0;
  std::string out;
  std::string err;
};

std::wstring Directory() {
  wchar_t path[MAX_PATH];
  DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring p(path, n);
  return p.substr(0, p.find_last_of(L'\\') + 1);
}

std::wstring TempFile(const wchar_t* prefix) {
  wchar_t dir[MAX_PATH];
  wchar_t name[MAX_PATH];
  ::GetTempPathW(MAX_PATH, dir);
  ::GetTempFileNameW(dir, prefix, 0, name);
  return name;
}

void WriteBytes(const std::wstring& path, std::string_view bytes) {
  HANDLE h = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD written;
  ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  ::CloseHandle(h);
}

std::string ReadBytes(const std::wstring& path) {
  HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                           OPEN_EXISTING, 0, nullptr);
  std::string bytes;
  char buffer[4096];
  DWORD n;
  while (::ReadFile(h, buffer, sizeof buffer, &n, nullptr) && n > 0) bytes.append(buffer, n);
  ::CloseHandle(h);
  return bytes;
}

HANDLE Inheritable(const std::wstring& path, bool write) {
  SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
  return ::CreateFileW(path.c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                       write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Runs vesk.exe with `tail` after its name; `environment` entries are set
// for the run only ("NAME=" removes), `input` is standard input.
Result RunVesk(const std::wstring& tail, std::string_view input = "",
           const std::vector<std::pair<std::wstring, std::wstring>>& environment = {}) {
  std::wstring in = TempFile(L"vin"), out = TempFile(L"vout"), err = TempFile(L"verr");
  WriteBytes(in, input);
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = Inheritable(in, false);
  si.hStdOutput = Inheritable(out, true);
  si.hStdError = Inheritable(err, true);
  std::vector<std::pair<std::wstring, std::wstring>> saved;
  for (const auto& [name, value] : environment) {
    wchar_t old[4096];
    DWORD n = ::GetEnvironmentVariableW(name.c_str(), old, 4096);
    saved.emplace_back(name, n > 0 && n < 4096 ? std::wstring(old, n) : std::wstring());
    ::SetEnvironmentVariableW(name.c_str(), value.empty() ? nullptr : value.c_str());
  }
  std::wstring line = L"\"" + Directory() + L"" VESK_EXE_W L"\" " + tail;
  PROCESS_INFORMATION pi;
  Result r;
  r.code = 9999;
  if (::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si,
                       &pi)) {
    ::WaitForSingleObject(pi.hProcess, 60000);
    ::GetExitCodeProcess(pi.hProcess, &r.code);
    ::CloseHandle(pi.hProcess);
    ::CloseHandle(pi.hThread);
  }
  for (const auto& [name, value] : saved)
    ::SetEnvironmentVariableW(name.c_str(), value.empty() ? nullptr : value.c_str());
  ::CloseHandle(si.hStdInput);
  ::CloseHandle(si.hStdOutput);
  ::CloseHandle(si.hStdError);
  r.out = ReadBytes(out);
  r.err = ReadBytes(err);
  ::DeleteFileW(in.c_str());
  ::DeleteFileW(out.c_str());
  ::DeleteFileW(err.c_str());
  return r;
}

struct Case {
  std::wstring tail;
  DWORD code;
  std::string out;
};

void RunTable(const std::vector<Case>& cases,
              const std::vector<std::pair<std::wstring, std::wstring>>& environment = {}) {
  for (const Case& c : cases) {
    Result r = RunVesk(c.tail, "", environment);
    std::string shown(c.tail.begin(), c.tail.end());  // for the message only
    EXPECT_EQ(r.code, c.code) << shown << "\n" << r.err;
    EXPECT_EQ(r.out, c.out) << shown << "\n" << r.err;
  }
}

TEST(VeskExeTest, OptionsAndExitCodes) {
  RunTable({
      {L"-n X = 17 + 25", 0, "X=42\r\n"},
      {L"/n X=6*7", 0, "X=42\r\n"},
      {L"-e -n X := 5 gt 3", 1, ""},
      {L"-e -n X := 7", 7, ""},
      {L"-n -e X := 0", 0, ""},
      {L"-en X = 1", 255, ""},
      {L"-n -p X = 1", 0, "X=1\r\n"},
      {L"-r -n X = 1", 0, "> X = 1\r\nX=1\r\n"},
      // Failures end the run with 255, also under -e when there is no result.
      {L"-n X = (1", 255, ""},
      {L"-e -n X = (1", 255, ""},
      // Option words go whole; paths and other words keep their text.
      {L"-n X = 'C:/n/e' + '-e'", 0, "X=C:/n/e-e\r\n"},
      // A statement holds 255 bytes; a longer one is refused, never cut.
      {L"-n X = '" + std::wstring(249, L'a') + L"'", 0, "X=" + std::string(249, 'a') + "\r\n"},
      {L"-n X = '" + std::wstring(250, L'a') + L"'", 255, ""},
  });
  Result help = RunVesk(L"-h");
  EXPECT_EQ(help.code, 1u);
  EXPECT_FALSE(help.out.empty() && help.err.empty());
  // The notes speak of batch files here.
  Result notes = RunVesk(L"-H");
  EXPECT_EQ(notes.code, 1u);
  EXPECT_NE(notes.out.find("\r\n   vesk BUF = BUFFERS"), std::string::npos) << notes.out;
  EXPECT_EQ(notes.out.find("vesk.sh"), std::string::npos) << notes.out;
}

TEST(VeskExeTest, TheCommandLineReachesTheProgramUnchanged) {
  RunTable({
      {L"-n S = 'a  b' c", 0, "S=a  bc\r\n"},      // runs of blanks stay
      {L"-n S = 'a\\\"b'", 0, "S=a\\\"b\r\n"},    // no C runtime unquoting
      {L"-n S = UPCASE('*.txt')", 0, "S=*.TXT\r\n"},  // no wildcard expansion
  });
}

TEST(VeskExeTest, AStatementPerFunctionFamily) {
  RunTable({
      {L"-n W = WDAYN(G, 24.12.1995)", 0, "W=Sonntag\r\n"},
      {L"-n D = DAYOFYEAR(31.12.2000)", 0, "D=366\r\n"},
      {L"-n T = UPCASE('hello')", 0, "T=HELLO\r\n"},
      {L"-n L = LEN('abc') + POS('c', 'abc')", 0, "L=6\r\n"},
      {L"-n M = SQRT(16) * FAC(4)", 0, "M=96\r\n"},
      {L"-n A = MAX(3, 9, 4)", 0, "A=9\r\n"},
      {L"-n V = DOSVER", 0, "V=6.22\r\n"},
      {L"-n E = FEXT('C:\\DOS\\FORMAT.COM')", 0, "E=.COM\r\n"},
      {L"-n X = ISDIR('C:\\')", 0, "X=1\r\n"},
  });
  RunTable({{L"-n V = DOSVER", 0, "V=5.0\r\n"}, {L"-n B = BOOTDRIVE", 0, "B=D:\r\n"}},
           {{L"VESK_DOSVER", L"5.0"}, {L"VESK_BOOTDRIVE", L"d"}});
}

TEST(VeskExeTest, StatementFilesWithCrLf) {
  std::wstring file = TempFile(L"vsk");
  WriteBytes(file, "A = 1\r\nB = 2 + 1\r\n\r\n# a comment\r\nC = 2 * 3\r\n");
  Result r = RunVesk(L"-n -f \"" + file + L"\"");
  EXPECT_EQ(r.code, 0u) << r.err;
  EXPECT_EQ(r.out, "A=1\r\nB=3\r\nC=6\r\n");
  ::DeleteFileW(file.c_str());

  Result piped = RunVesk(L"-n -f", "X = 2\r\nY = 2 ** 3\r\n");
  EXPECT_EQ(piped.code, 0u) << piped.err;
  EXPECT_EQ(piped.out, "X=2\r\nY=8\r\n");
}

TEST(VeskExeTest, TextsInCodePage437AndUtf8) {
  // The command line is UTF-16; the output file gets the run's bytes.
  RunTable({{L"-n S = UPCASE('\u00e4\u00e9\u00fc')", 0, "S=\x8e\x90\x9a\r\n"},
            {L"-n B = '\u2554\u2550\u2557'", 0, "B=\xc9\xcd\xbb\r\n"},
            {L"-n N = LEN('\u00e4\u2550')", 0, "N=2\r\n"}},
           {{L"VESK_CODEPAGE", L"437"}});
  RunTable({{L"-n S = UPCASE('\u00e4\u00e9\u00fc')", 0, "S=\xc3\x84\xc3\x89\xc3\x9c\r\n"},
            {L"-n B = '\u2554\u2550\u2557'", 0, "B=\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97\r\n"},
            {L"-n N = LEN('\u00e4\u2550')", 0, "N=2\r\n"}},
           {{L"VESK_CODEPAGE", L"UTF-8"}});
}

TEST(VeskExeTest, TheProgramsOwnEnvironment) {
  // A lone name shows the value on the console; names compare without case.
  Result r = RunVesk(L"-n vesk_e2e", "", {{L"Vesk_E2E", L"H\u00e4llo"}, {L"VESK_CODEPAGE", L"437"}});
  EXPECT_EQ(r.code, 0u) << r.err;
  EXPECT_NE(r.err.find("VESK_E2E=H\x84llo\r\n"), std::string::npos) << r.err;
}

TEST(VeskExeTest, KeysFromStandardInputWithoutAConsole) {
  Result r = RunVesk(L"-n K = GETKEY", "A");
  EXPECT_EQ(r.code, 0u) << r.err;
  EXPECT_EQ(r.out, "K=A\r\n");
}

TEST(VeskExeTest, AssignmentsWarnWithoutAMasterEnvironment) {
  Result r = RunVesk(L"X = 1");
  EXPECT_EQ(r.code, 255u);
  EXPECT_TRUE(r.out.empty());
  EXPECT_NE(r.err.find("environment"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("\r\n"), std::string::npos);  // lines end in CR LF
  // The hint says why (this test is the parent) and where it works.
  EXPECT_NE(r.err.find("not started by cmd.exe but by"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("windows_e2e_tests.exe"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("call vesk.cmd"), std::string::npos) << r.err;
  // Runs that store nothing need no parent.
  EXPECT_EQ(RunVesk(L"-e -n X := 7").code, 7u);
}

TEST(VeskExeTest, UnderVeskCmdTheChangesGoToTheNamedFile) {
  // The file in a directory that the program makes at the end of the run.
  std::wstring dir = TempFile(L"vbd");
  ::DeleteFileW(dir.c_str());
  std::wstring file = dir + L"\\changes";
  auto remove = [&] {
    ::DeleteFileW(file.c_str());
    ::RemoveDirectoryW(dir.c_str());
  };
  Result r = RunVesk(L"ignored", "", {{L"VESK_BATCH_FILE", file},
                                      {L"VESK_BATCH_ARGS", L"  X = 'a&b' + CHR(37)"},
                                      {L"E2E_GONE", L"1"}});
  EXPECT_EQ(r.code, 0u) << r.err;
  EXPECT_EQ(ReadBytes(file), "X=a&b%\r\n=vesk: done\r\n");
  // A directory that is taken is none of this run's: nothing is written.
  r = RunVesk(L"", "", {{L"VESK_BATCH_FILE", file}, {L"VESK_BATCH_ARGS", L"E2E_GONE ="},
                        {L"E2E_GONE", L"1"}});
  EXPECT_EQ(r.code, 255u);
  EXPECT_NE(r.err.find("nothing is applied"), std::string::npos) << r.err;
  EXPECT_EQ(ReadBytes(file), "X=a&b%\r\n=vesk: done\r\n");
  remove();
  r = RunVesk(L"", "", {{L"VESK_BATCH_FILE", file}, {L"VESK_BATCH_ARGS", L"E2E_GONE ="},
                        {L"E2E_GONE", L"1"}, {L"VESK_BATCH_DELAYED", L"1"}});
  EXPECT_EQ(r.code, 0u) << r.err;
  EXPECT_EQ(ReadBytes(file), "E2E_GONE=\r\n=vesk: done\r\n");
  remove();
  // Under delayed expansion a "!" is refused when it is assigned.
  r = RunVesk(L"", "", {{L"VESK_BATCH_FILE", file}, {L"VESK_BATCH_ARGS", L"Y = 'hi!'"},
                        {L"VESK_BATCH_DELAYED", L"1"}});
  EXPECT_EQ(r.code, 255u);
  EXPECT_NE(r.err.find("Out of environment space"), std::string::npos) << r.err;
  EXPECT_EQ(ReadBytes(file), "=vesk: done\r\n");
  remove();
  // Variables that do not fit the block: nothing runs, and no file is made.
  r = RunVesk(L"", "", {{L"VESK_BATCH_FILE", file}, {L"VESK_BATCH_ARGS", L"Y = 1"},
                        {L"VESK_ENVSIZE", L"8"}});
  EXPECT_EQ(r.code, 255u);
  EXPECT_NE(r.err.find("nothing was run"), std::string::npos) << r.err;
  EXPECT_EQ(::GetFileAttributesW(dir.c_str()), INVALID_FILE_ATTRIBUTES);
  // vesk.cmd's own variables stay its own: a statement that sets one is
  // refused with a warning.
  r = RunVesk(L"", "", {{L"VESK_BATCH_FILE", file},
                        {L"VESK_BATCH_ARGS", L"vesk_batch_dir = 'C:\\'"}});
  EXPECT_NE(r.err.find("\"VESK_BATCH_DIR\" belongs to vesk.cmd"), std::string::npos) << r.err;
  EXPECT_EQ(ReadBytes(file), "=vesk: done\r\n");
  remove();
}

}  // namespace
