// The system's names for the paths the plug-in and the tool open: a table of
// paths in every form a game folder's path takes, turned by SystemPath under
// Wine's path rules.
#include <windows.h>

#include <string>

#include "platform/system_path_windows.h"
#include "wine_check/checks.h"

namespace {

std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

// Characters beyond ASCII become '?', and a name over 120 characters keeps only its first and last
// 60, so a name of 340 characters prints as 60 + 3 dots + 60 = 123.
std::string Shown(const wchar_t* name) {
  if (name == nullptr) return "no name";
  std::string out;
  for (const wchar_t* c = name; *c != L'\0'; ++c) out += *c < 0x80 ? static_cast<char>(*c) : '?';
  return out.size() > 120 ? out.substr(0, 60) + "..." + out.substr(out.size() - 60) : out;
}

struct PathCase {
  const char* what;
  std::string path;
  std::wstring name;  // the expected system name; empty for none
};

}  // namespace

int RunSystemPathScenario() {
  // Two folder names that make any path beyond the ordinary form's limit.
  const std::string deep = std::string(150, 'a') + "\\" + std::string(150, 'b');
  wchar_t current[MAX_PATH];
  const DWORD n = GetCurrentDirectoryW(MAX_PATH, current);
  // GetCurrentDirectoryW returns the length without the terminator when the path fits but the size
  // it needs when it does not, so a result of MAX_PATH or more leaves the string empty, as a
  // failure's 0 does.
  std::wstring here(current, n < MAX_PATH ? n : 0);
  if (!here.empty() && here.back() != L'\\') here += L'\\';
  const PathCase cases[] = {
      {"long form with a slash", "\\\\?\\C:\\g\\harlequinox/config.cfg",
       L"\\\\?\\C:\\g\\harlequinox\\config.cfg"},
      {"long form of a share with slashes", "\\\\?\\UNC\\server\\share\\g/harlequinox/config.cfg",
       L"\\\\?\\UNC\\server\\share\\g\\harlequinox\\config.cfg"},
      {"long form beyond the ordinary limit with a slash",
       "\\\\?\\C:\\" + deep + "\\harlequinox/config.cfg",
       L"\\\\?\\C:\\" + Wide(deep) + L"\\harlequinox\\config.cfg"},
      {"drive path with a slash", "C:\\g\\harlequinox/config.cfg",
       L"C:\\g\\harlequinox/config.cfg"},
      {"share with a slash", "\\\\server\\share\\g\\harlequinox/config.cfg",
       L"\\\\server\\share\\g\\harlequinox/config.cfg"},
      {"drive-relative path", "C:g\\harlequinox/config.cfg", L"C:g\\harlequinox/config.cfg"},
      {"relative path", "g\\harlequinox/config.cfg", L"g\\harlequinox/config.cfg"},
      {"device form", "\\\\.\\C:\\g/config.cfg", L"\\\\.\\C:\\g/config.cfg"},
      {"long drive path", "C:\\" + deep + "/harlequinox/./config.cfg",
       L"\\\\?\\C:\\" + Wide(deep) + L"\\harlequinox\\config.cfg"},
      {"long share", "\\\\server\\share\\" + deep + "/harlequinox/config.cfg",
       L"\\\\?\\UNC\\server\\share\\" + Wide(deep) + L"\\harlequinox\\config.cfg"},
      {"long relative path", deep + "/harlequinox/config.cfg",
       L"\\\\?\\" + here + Wide(deep) + L"\\harlequinox\\config.cfg"},
      {"beyond the system's limit", "C:\\" + std::string(32766, 'c'), L""},
  };
  for (const PathCase& c : cases) {
    const wchar_t* name = platform::SystemPath(c.path.c_str());
    // An empty expected name asks for a null result; otherwise null is ruled out before the
    // comparison reads through the pointer.
    const bool ok = c.name.empty() ? name == nullptr : name != nullptr && c.name == name;
    Check(ok, std::string("system name: ") + c.what, Shown(name));
  }
  return FailureCount();
}
