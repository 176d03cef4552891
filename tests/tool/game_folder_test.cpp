// Which folder a double-clicked tool checks, and which game folder paths
// the plug-in can use.
#include "game_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(GameFolder, ADoubleClickedToolChecksTheFolderItServes) {
  const struct {
    const char* tool;
    const char* folder;
  } cases[] = {
      {"C:\\Games\\Palmshore\\harlequinox\\harlequinox.exe", "C:\\Games\\Palmshore"},
      {"C:\\Games\\Palmshore\\HARLEQUINOX\\harlequinox.exe", "C:\\Games\\Palmshore"},
      {"C:\\Games\\Palmshore\\harlequinox.exe", "C:\\Games\\Palmshore"},
      {"C:\\Downloads\\harlequinox-1\\harlequinox.exe", "C:\\Downloads\\harlequinox-1"},
      {"C:\\harlequinox\\harlequinox.exe", "C:\\"},
      {"C:\\harlequinox.exe", "C:\\"},
      {"\\\\?\\C:\\Spiele\\\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0\\harlequinox\\harlequinox.exe",
       "\\\\?\\C:\\Spiele\\\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0"},
      {"/home/player/game/harlequinox/harlequinox", "/home/player/game"},
      {"/harlequinox/harlequinox", "/"},
      {"harlequinox\\harlequinox.exe", "."},
      {"harlequinox.exe", "."},
  };
  for (const auto& c : cases) EXPECT_EQ(GameFolderOfTool(c.tool), c.folder) << c.tool;
}

TEST(GameFolder, OnlyPathsBeyondTheSystemLimitAreRefused) {
  // The longest file's path adds the long form's prefix, a separator and
  // "harlequinox\CutsceneModels.txt"; a share's path one unit less than
  // "\\?\UNC", a path in the long form nothing.
  const size_t file = 1 + 30;
  const std::string drive = "C:\\" + std::string(kLongestSystemPath - 4 - file - 3, 'a');
  EXPECT_EQ(GameFolderPathProblem(drive), "");
  EXPECT_NE(GameFolderPathProblem(drive + "a").find("32767"), std::string::npos);
  const std::string share = "\\\\server\\" + std::string(kLongestSystemPath - 6 - file - 9, 'a');
  EXPECT_EQ(GameFolderPathProblem(share), "");
  EXPECT_NE(GameFolderPathProblem(share + "a"), "");
  const std::string long_form = "\\\\?\\C:\\" + std::string(kLongestSystemPath - file - 7, 'a');
  EXPECT_EQ(GameFolderPathProblem(long_form), "");
  EXPECT_NE(GameFolderPathProblem(long_form + "a"), "");
  // Characters count in UTF-16 units: one beyond the first 65,536 takes two.
  const std::string emoji = "\xF0\x9F\x8E\xAE";
  const std::string wide = "C:\\" + std::string(kLongestSystemPath - 4 - file - 3 - 2, 'a') + emoji;
  EXPECT_EQ(GameFolderPathProblem(wide), "");
  EXPECT_NE(GameFolderPathProblem(wide + "a"), "");
  EXPECT_EQ(GameFolderPathProblem(std::string(300, 'a')), "");
}

}  // namespace
