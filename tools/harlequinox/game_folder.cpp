#include "game_folder.h"

#include <cctype>

namespace {

// The file the plug-in opens deepest in the game folder, after the separator.
constexpr std::string_view kLongestFile = "harlequinox\\CutsceneModels.txt";
constexpr std::string_view kLongPrefix = "\\\\?\\";

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

size_t Utf16Units(std::string_view utf8) {
  size_t units = 0;
  for (size_t at = 0; at < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    const size_t length = lead < 0x80       ? 1
                          : lead >> 5 == 6  ? 2
                          : lead >> 4 == 14 ? 3
                          : lead >> 3 == 30 ? 4
                                            : 0;
    bool valid = length != 0 && at + length <= utf8.size();
    for (size_t i = 1; valid && i < length; ++i)
      valid = (static_cast<unsigned char>(utf8[at + i]) & 0xC0) == 0x80;
    if (!valid) {
      units += 1;
      at += 1;
      continue;
    }
    units += length == 4 ? 2 : 1;
    at += length;
  }
  return units;
}

std::string GameFolderPathProblem(std::string_view folder) {
  const bool separated = !folder.empty() && IsSeparator(folder.back());
  const size_t longest =
      kLongPrefix.size() + Utf16Units(folder) + (separated ? 0 : 1) + kLongestFile.size();
  if (longest <= kLongestSystemPath) return {};
  return "the folder's path is " + std::to_string(Utf16Units(folder)) +
         " characters long, so the plug-in's files in it would have paths beyond the system's "
         "limit of " +
         std::to_string(kLongestSystemPath) +
         " characters: the plug-in cannot find its data folder; move the game to a folder with a "
         "shorter path";
}

std::string GameFolderOfTool(std::string_view tool_path) {
  const size_t file = tool_path.find_last_of("/\\");
  if (file == std::string_view::npos) return ".";
  std::string_view folder = tool_path.substr(0, file);
  // A tool at the root ("C:\harlequinox.exe", "/harlequinox") keeps the
  // separator, or the folder would be "C:" (the current folder of drive C).
  if (folder.empty() || folder.back() == ':') return std::string(tool_path.substr(0, file + 1));
  const size_t parent = folder.find_last_of("/\\");
  std::string name(folder.substr(parent == std::string_view::npos ? 0 : parent + 1));
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (name != "harlequinox") return std::string(folder);
  if (parent == std::string_view::npos) return ".";
  const std::string_view above = folder.substr(0, parent);
  if (above.empty() || above.back() == ':') return std::string(folder.substr(0, parent + 1));
  return std::string(above);
}
