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

TEST_F(ShareTool, BadCodesAndCommandLines) {
  const Outcome damaged = Harlequinox({"unshare", "HQX1-0000-0000"});
  EXPECT_EQ(damaged.status, 1);
  EXPECT_NE(damaged.err.find("harlequinox unshare: "), std::string::npos) << damaged.err;
  EXPECT_EQ(damaged.out, "");
  EXPECT_EQ(Harlequinox({"unshare"}).status, 2);
  EXPECT_EQ(Harlequinox({"unshare", "a", "b"}).status, 2);
  EXPECT_EQ(Harlequinox({"unshare", "a", "--force"}).status, 2);
  EXPECT_EQ(Harlequinox({"share"}).status, 2);
  EXPECT_EQ(Harlequinox({"share", (folder_ / "missing.cfg").string()}).status, 1);
}

}  // namespace
