// harlequinox share and unshare as a player runs them.
#include <gtest/gtest.h>

#include "tool_runner.h"

namespace {

namespace fs = std::filesystem;
using tool_test::FileBytes;
using tool_test::Outcome;

class ShareTool : public tool_test::ToolRunner {};

TEST_F(ShareTool, ACodeBecomesAFileThatGivesTheSameSettings) {
  const std::string config = File("MissionCustomSeed = \"race #3 = on\"\nSlot = 2\n");
  const Outcome shared = Harlequinox({"share", config});
  ASSERT_EQ(shared.status, 0) << shared.err;
  const std::string code = shared.out.substr(0, shared.out.find('\n'));
  const Outcome printed = Harlequinox({"unshare", code});
  ASSERT_EQ(printed.status, 0) << printed.err;
  const std::string back = File(printed.out, "back.cfg");
  EXPECT_EQ(Harlequinox({"config", back}).out, Harlequinox({"config", config}).out);

  // --output writes the same file, and leaves an existing one alone unless
  // --force.
  const std::string out = (folder_ / "out.cfg").string();
  EXPECT_EQ(Harlequinox({"unshare", code, "--output", out}).status, 0);
  EXPECT_EQ(FileBytes(out), printed.out);
  File("mine", "out.cfg");
  const Outcome refused = Harlequinox({"unshare", code, "--output", out});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("--force"), std::string::npos) << refused.err;
  EXPECT_EQ(FileBytes(out), "mine");
  EXPECT_EQ(Harlequinox({"unshare", code, "--output", out, "--force"}).status, 0);
  EXPECT_EQ(FileBytes(out), printed.out);
}

// A symbolic link at the output path may point anywhere (a system file, a
// file of another program): it is written through only when asked.
TEST_F(ShareTool, OutputDoesNotFollowASymbolicLinkUnlessForced) {
  const std::string shared = Harlequinox({"share", File("Slot = 2\n")}).out;
  const std::string code = shared.substr(0, shared.find('\n'));
  const fs::path target = folder_ / "elsewhere.txt";
  const fs::path link = folder_ / "link.cfg";
  const fs::path dangling = folder_ / "dangling.cfg";
  File("precious", "elsewhere.txt");
  fs::create_symlink(target, link);
  fs::create_symlink(folder_ / "nothing-here", dangling);
  for (const fs::path& path : {link, dangling}) {
    const Outcome refused = Harlequinox({"unshare", code, "--output", path.string()});
    EXPECT_EQ(refused.status, 1) << path;
    EXPECT_NE(refused.err.find("is a symbolic link; add --force"), std::string::npos)
        << refused.err;
  }
  EXPECT_EQ(FileBytes(target), "precious");
  EXPECT_FALSE(fs::exists(folder_ / "nothing-here"));
  EXPECT_EQ(Harlequinox({"unshare", code, "--output", link.string(), "--force"}).status, 0);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_NE(FileBytes(target).find("Slot = 2"), std::string::npos);
}

// Each reader stops at a bound far above any real file of its kind.
TEST_F(ShareTool, AnEndlessFileIsRefusedAtTheBound) {
  const struct {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"share", "/dev/zero"},
       "harlequinox share: \"/dev/zero\" holds more than 16 MiB, far more than any config.cfg: "
       "give the path of a config.cfg\n"},
      {{"config", "/dev/zero"}, "more than 16 MiB, far more than any config.cfg"},
      {{"cutscene-models", "/dev/zero"}, "more than 64 MiB, far more than any CutsceneModels.txt"},
      {{"missions", "--config", "/dev/zero"}, "more than 16 MiB"},
  };
  for (const auto& c : cases) {
    const Outcome run = Harlequinox(c.args);
    EXPECT_EQ(run.status, 1) << c.args[0];
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

TEST_F(ShareTool, BadCodesAndCommandLines) {
  const Outcome damaged = Harlequinox({"unshare", "HQX2-0000-0000"});
  EXPECT_EQ(damaged.status, 1);
  EXPECT_NE(damaged.err.find("harlequinox unshare: "), std::string::npos) << damaged.err;
  EXPECT_EQ(damaged.out, "");
  EXPECT_EQ(Harlequinox({"unshare"}).status, 2);
  EXPECT_EQ(Harlequinox({"unshare", "a", "b"}).status, 2);
  EXPECT_EQ(Harlequinox({"unshare", "a", "--force"}).status, 2);
  EXPECT_EQ(Harlequinox({"share"}).status, 2);
  EXPECT_EQ(Harlequinox({"share", (folder_ / "missing.cfg").string()}).status, 1);
}

// A code copied out of a chat, with its typographic dashes and blanks, gives
// the same file; a code pasted twice, or one with a letter of another
// script, is refused with what went wrong.
TEST_F(ShareTool, ACodeFromAChatIsReadAndAWrongOneIsExplained) {
  const std::string shared = Harlequinox({"share", File("Slot = 2\nForcedMission = 40\n")}).out;
  const std::string code = shared.substr(0, shared.find('\n'));
  std::string chat;
  for (char c : code) chat += c == '-' ? std::string("\xE2\x80\x93") : std::string(1, c);
  chat = "\xE2\x80\x8B" + chat + "\xC2\xA0";
  const Outcome plain = Harlequinox({"unshare", code});
  ASSERT_EQ(plain.status, 0) << plain.err;
  const Outcome pasted = Harlequinox({"unshare", chat});
  EXPECT_EQ(pasted.status, 0) << pasted.err;
  EXPECT_EQ(pasted.out, plain.out);

  size_t symbols = 0;
  for (char c : code) symbols += c != '-';
  const struct {
    std::string code;
    std::string says;
  } cases[] = {
      {code + " " + code, "the code has " + std::to_string(symbols) + " symbol(s) too many"},
      {code.substr(0, 6) + "\xD0\x92" + code.substr(6),  // a Cyrillic letter like B
       "the code holds \"\xD0\x92\" (U+0412), which no code has: it is mistyped"},
  };
  for (const auto& c : cases) {
    const Outcome run = Harlequinox({"unshare", c.code});
    EXPECT_EQ(run.status, 1) << c.code;
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("harlequinox unshare: " + c.says), std::string::npos) << run.err;
  }
}

}  // namespace
