// The players' README.txt of the package, made from the README's players'
// sections: plain text with CR LF line ends that covers what a player does.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "frame/config_reader.h"

namespace {

std::string PlayersReadme() {
  const std::string command = std::string("perl ") + HQX_SOURCE_DIR + "/tools/players_readme.pl " +
                              HQX_SOURCE_DIR + "/README.md";
  std::FILE* pipe = popen(command.c_str(), "r");
  std::string text;
  if (pipe == nullptr) return text;
  char chunk[4096];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) text.append(chunk, got);
  EXPECT_EQ(pclose(pipe), 0);
  return text;
}

TEST(PlayersReadme, IsPlainTextForNotepadAboutEachStep) {
  const std::string text = PlayersReadme();
  ASSERT_FALSE(text.empty());
  for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
    ASSERT_TRUE(at > 0 && text[at - 1] == '\r') << "a line feed without CR at byte " << at;
  EXPECT_TRUE(text.ends_with("\r\n"));
  for (const char* heading : {"\r\nInstalling\r\n", "\r\nChecking the installation\r\n",
                              "\r\nConfiguring\r\n", "\r\nRacing\r\n", "\r\nRemoving\r\n"})
    EXPECT_NE(text.find(heading), std::string::npos) << heading;
  for (const char* markup : {"`", "**", "## ", "(players)"})
    EXPECT_EQ(text.find(markup), std::string::npos) << markup;
  // What the package holds and how the check starts.
  for (const char* part : {"harlequinox.asi", "config.cfg", "harlequinox.exe", "README.txt",
                           "Double-click", "Press Enter"})
    EXPECT_NE(text.find(part), std::string::npos) << part;
}

// What a player needs is in the package: every setting with its effect,
// what a plug-in loader is, and examples run from the game folder as the
// Wine check runs them.
TEST(PlayersReadme, HoldsTheSettingsGuide) {
  const std::string text = PlayersReadme();
  for (const SettingKey& key : SettingKeys)
    EXPECT_NE(text.find("\r\n- " + std::string(key.name) + ": "), std::string::npos) << key.name;
  for (const char* part :
       {"A plug-in loader is", "its loader line names", "    harlequinox\\harlequinox doctor\r\n",
        "change the line MissionCustomSeed = \"\" that is already in the\r\nfile"})
    EXPECT_NE(text.find(part), std::string::npos) << part;
  EXPECT_EQ(text.find("README of the Harlequinox project"), std::string::npos);
}

}  // namespace
