// Host-free rules about the game folder the tool looks at: whether the
// plug-in can use its path, and which folder a double-clicked tool checks.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The longest path, in UTF-16 units, that the system opens: its long form
// with the "\\?\" prefix, the terminating zero not counted.
inline constexpr size_t kLongestSystemPath = 32767;

// Why the plug-in cannot use a game folder whose absolute path is `folder`
// (UTF-8): the path of its longest file is beyond the system's limit. Empty
// when it can.
std::string GameFolderPathProblem(std::string_view folder);

// The game folder of a tool started from the file `tool_path`: the folder
// above the tool's when the tool sits in a folder named "harlequinox" (any
// case), else the tool's own folder. Either '/' or '\' separates names.
std::string GameFolderOfTool(std::string_view tool_path);
