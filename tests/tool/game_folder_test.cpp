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
  // The longest file's path adds the long-path prefix, a separator and
  // "harlequinox\CutsceneModels.txt".
  const size_t added = 4 + 1 + 30;
  const std::string fits = "C:\\" + std::string(kLongestSystemPath - added - 3, 'a');
  EXPECT_EQ(GameFolderPathProblem(fits), "");
  EXPECT_NE(GameFolderPathProblem(fits + "a").find("32766"), std::string::npos);
  EXPECT_EQ(GameFolderPathProblem(std::string(300, 'a')), "");
  // A character beyond the first 65,536 takes two UTF-16 units, any other one.
  EXPECT_EQ(Utf16Units("caf\xC3\xA9 \xE3\x82\xB2 \xF0\x9F\x8E\xAE"), 9u);
  EXPECT_EQ(Utf16Units("\xFF\xC3"), 2u);
}

}  // namespace
