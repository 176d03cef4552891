// The words racers read aloud: a list that cannot be misheard or misspelt,
// and the same words from the tool as from the code itself.
#include "settings_words.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "edit_distance.h"
#include "settings_code.h"
#include "tool_runner.h"

namespace {

using tool_test::Outcome;

TEST(SpokenWords, AreShortLowerCaseAndFarApart) {
  const auto& words = SpokenWords();
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string_view w = words[i];
    EXPECT_GE(w.size(), 3u) << w;
    EXPECT_LE(w.size(), 8u) << w;
    for (char c : w) EXPECT_TRUE(c >= 'a' && c <= 'z') << w;
    EXPECT_EQ(w.find("true"), std::string_view::npos) << w;
    for (size_t j = i + 1; j < words.size(); ++j)
      EXPECT_GE(EditDistance(w, words[j]), 3u) << w << " " << words[j];
  }
}

TEST(SpokenWords, SeedPhrasesTakeEachWordByItsNumber) {
  const auto& words = SpokenWords();
  const std::array<uint32_t, 3> random = {0, 257, 0xFFFFFFFFu};
  EXPECT_EQ(SeedPhrase(random),
            std::string(words[0]) + " " + std::string(words[1]) + " " + std::string(words[255]));
}

class ShareWords : public tool_test::ToolRunner {};

TEST_F(ShareWords, TheToolPrintsTheWordsOfItsCodeAndAChangeChangesThem) {
  const std::string config = File("MissionCustomSeed = \"amber river\"\n");
  const Outcome run = Harlequinox({"share", config, "--words"});
  ASSERT_EQ(run.status, 0) << run.err;
  const size_t end = run.out.find('\n');
  const std::string code = run.out.substr(0, end);
  EXPECT_EQ(code, EncodeSettings(ReadSettings("MissionCustomSeed = \"amber river\"\n")));
  EXPECT_EQ(run.out.substr(end + 1), VerificationWords(code) + "\n");
  EXPECT_EQ(Harlequinox({"share", config}).out, code + "\n");

  const std::string words = VerificationWords(code);
  EXPECT_NE(
      VerificationWords(EncodeSettings(ReadSettings("MissionCustomSeed = \"amber rivet\"\n"))),
      words);
  EXPECT_NE(VerificationWords(EncodeSettings(
                ReadSettings("MissionCustomSeed = \"amber river\"\nAutosave = true\n"))),
            words);
}

}  // namespace
