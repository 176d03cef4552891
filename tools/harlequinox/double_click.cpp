/*
 * Finds the folder of the running tool, passes it to the doctor command as a typed argument would
 * be, and then waits for Enter. Outside Windows the tool's own path is unknown, so the current
 * folder is checked. The console test there is constantly false.
 */
#include "double_click.h"

#include <cstdio>
#include <exception>
#include <string>

#include "commands.h"
#include "game_folder.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/wide_text.h"
#endif

namespace {

#ifdef _WIN32
// The tool's own file, UTF-8; empty when the system cannot give it.
std::string OwnFile() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    // A cut-off path returns the full buffer size, so only a smaller length is complete; otherwise
    // the buffer doubles from 260.
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    if (path.size() >= 32768) return {};
    path.resize(path.size() * 2);
  }
  return wide_text::ToUtf8(std::wstring_view(path));
}
#else
std::string OwnFile() { return {}; }
#endif

}  // namespace

bool StartedInOwnConsole() {
#ifdef _WIN32
  DWORD processes[2];
  // Two slots suffice: a second attached process already makes the count differ from 1.
  return GetConsoleProcessList(processes, 2) == 1;
#else
  return false;
#endif
}

int DoubleClickDoctor() {
  const std::string own = OwnFile();
  std::string folder = own.empty() ? std::string(".") : GameFolderOfTool(own);
  std::string name = "doctor";
  char* argv[] = {name.data(), folder.data(), nullptr};
  int status = kExitFailure;
  // ToolMain calls this outside its own try block, and the window must still wait after an error.
  try {
    status = DoctorCommand(2, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "harlequinox doctor: %s\n", e.what());
  }
  std::fputs(
      "\nRun \"harlequinox --help\" from a command prompt for the tool's other commands.\n"
      "Press Enter to close this window.\n",
      stdout);
  std::fflush(stdout);
  for (int c = std::getchar(); c != '\n' && c != EOF;) c = std::getchar();
  return status;
}
