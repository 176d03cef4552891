// Runs a program on the console of its own process and reads back what the
// console shows, for the Wine check of the Windows tool: the characters on
// the screen, whatever the console's code page, are compared with the bytes
// the same command writes to a file.
//
// Usage: console_check SCREEN_FILE CODE_PAGE PROGRAM [ARGUMENT...], started
// on a console. Sets the console's output code page to CODE_PAGE, clears
// the screen, runs PROGRAM with the console as its standard input, output
// and error, and writes the screen's lines (UTF-8, LF, without the spaces
// that fill each line) to SCREEN_FILE. Exit code: the program's, or 100 when
// the console cannot be read or the program changed the code page.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// A screen wide enough for the longest line the tool prints on one row.
constexpr SHORT kColumns = 1000;
constexpr SHORT kRows = 300;

int Fail(const char* what) {
  std::fprintf(stderr, "console_check: %s (error %lu)\n", what, GetLastError());
  return 100;
}

// One argument of a command line, quoted as the C run-time reads it back.
std::wstring Quoted(const std::wstring& argument) {
  std::wstring out = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, L'\\');
  return out + L"\"";
}

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                      nullptr, nullptr);
  return out;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 4) return Fail("usage: console_check SCREEN_FILE CODE_PAGE PROGRAM [ARGUMENT...]");
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  const HANDLE screen =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  &inherited, OPEN_EXISTING, 0, nullptr);
  const HANDLE keyboard =
      CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  &inherited, OPEN_EXISTING, 0, nullptr);
  if (screen == INVALID_HANDLE_VALUE || keyboard == INVALID_HANDLE_VALUE)
    return Fail("no console to run on");
  const UINT code_page = static_cast<UINT>(_wtoi(argv[2]));
  if (!SetConsoleOutputCP(code_page)) return Fail("cannot set the console's code page");
  if (!SetConsoleScreenBufferSize(screen, COORD{kColumns, kRows}))
    return Fail("cannot widen the console");
  DWORD written = 0;
  FillConsoleOutputCharacterW(screen, L' ', DWORD{kColumns} * kRows, COORD{0, 0}, &written);
  SetConsoleCursorPosition(screen, COORD{0, 0});

  std::wstring command = Quoted(argv[3]);
  for (int i = 4; i < argc; ++i) command += L" " + Quoted(argv[i]);
  STARTUPINFOW start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdInput = keyboard;
  start.hStdOutput = screen;
  start.hStdError = screen;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(argv[3], command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start,
                      &process))
    return Fail("cannot start the program");
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);

  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(screen, &info)) return Fail("cannot read the console");
  const SHORT rows = info.dwCursorPosition.X == 0 ? info.dwCursorPosition.Y
                                                  : static_cast<SHORT>(info.dwCursorPosition.Y + 1);
  std::string text;
  std::vector<CHAR_INFO> cells(kColumns);
  for (SHORT row = 0; row < rows; ++row) {
    SMALL_RECT area{0, row, static_cast<SHORT>(kColumns - 1), row};
    if (!ReadConsoleOutputW(screen, cells.data(), COORD{kColumns, 1}, COORD{0, 0}, &area))
      return Fail("cannot read the screen");
    std::wstring line;
    for (const CHAR_INFO& cell : cells) line += cell.Char.UnicodeChar;
    line.erase(line.find_last_not_of(L' ') + 1);
    text += Utf8(line) + "\n";
  }
  FILE* out = _wfopen(argv[1], L"wb");
  if (out == nullptr) return Fail("cannot write the screen's file");
  std::fwrite(text.data(), 1, text.size(), out);
  std::fclose(out);
  if (GetConsoleOutputCP() != code_page) return Fail("the program changed the code page");
  return static_cast<int>(status);
}
