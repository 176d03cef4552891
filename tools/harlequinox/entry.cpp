// The tool's entry. Arguments reach the commands as UTF-8 on both systems,
// so that a seed text gives the seed the plug-in derives from the same
// characters in a UTF-8 config.cfg, and a path of any characters opens.
#include "commands.h"

#ifdef _WIN32

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/tool_files.h"
#include "platform/wide_text.h"

namespace {

UINT ConsoleOutputCodePage = 0;

// What is still buffered goes out before the console's setting comes back.
void RestoreConsoleOutputCodePage() {
  std::fflush(stdout);
  std::fflush(stderr);
  SetConsoleOutputCP(ConsoleOutputCodePage);
}

bool IsConsole(DWORD which) {
  DWORD mode;
  return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

// Where the relay to the console cannot be set up: a console shows the
// UTF-8 the tool prints once it reads its output as UTF-8; the console's own
// setting comes back when the tool ends. Output that goes to a file or a
// pipe is left as the bytes they are.
void ShowUtf8OnTheConsole() {
  if (!IsConsole(STD_OUTPUT_HANDLE) && !IsConsole(STD_ERROR_HANDLE)) return;
  ConsoleOutputCodePage = GetConsoleOutputCP();
  if (ConsoleOutputCodePage == CP_UTF8 || !SetConsoleOutputCP(CP_UTF8)) return;
  std::atexit(RestoreConsoleOutputCodePage);
}

}  // namespace

// The system gives the command line in UTF-16 (-municode makes this the
// entry).
int wmain(int argc, wchar_t** argv) {
  if (!platform::RelayOutputToTheConsole()) ShowUtf8OnTheConsole();
  std::vector<std::string> arguments;
  arguments.reserve(argc);
  for (int i = 0; i < argc; ++i) arguments.push_back(wide_text::ToUtf8(std::wstring_view(argv[i])));
  std::vector<char*> pointers;
  for (std::string& a : arguments) pointers.push_back(a.data());
  pointers.push_back(nullptr);
  return ToolMain(argc, pointers.data());
}

#else

// Arguments are the bytes the shell gave, UTF-8 in any ordinary locale.
int main(int argc, char** argv) { return ToolMain(argc, argv); }

#endif
