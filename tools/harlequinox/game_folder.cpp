#include "game_folder.h"

#include <cctype>

#include "platform/wide_text.h"

namespace {

// The file the plug-in opens deepest in the game folder, after the separator.
constexpr std::string_view kLongestFile = "harlequinox\\CutsceneModels.txt";

// The units the long form adds to a path: "\\?\" before a drive's path,
// "\\?\UNC" in place of one of a share's two leading backslashes, nothing
// to a path in the long form already.
size_t LongFormPrefix(std::string_view path) {
  if (path.starts_with("\\\\?\\")) return 0;
  if (path.starts_with("\\\\")) return 6;
  return 4;
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

std::string GameFolderPathProblem(std::string_view folder) {
  const bool separated = !folder.empty() && IsSeparator(folder.back());
  const size_t length = wide_text::Utf16Length(folder);
  const size_t longest =
      LongFormPrefix(folder) + length + (separated ? 0 : 1) + kLongestFile.size();
  if (longest <= kLongestSystemPath) return {};
  return "the folder's path is " + std::to_string(length) +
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
