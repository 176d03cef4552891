// The words racers read aloud: a list that cannot be misheard or misspelt,
// and the same words from the tool as from the code itself.
#include "settings_words.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "edit_distance.h"
#include "settings_code.h"
#include "tool_runner.h"

namespace {

using tool_test::Outcome;

// Checks the spoken words from the list up to the command line. The first tests hold the list to
// its rules and show how random numbers pick a seed phrase from it. The next changes one setting
// at a time, through Changed, to see which settings alter the verification words. The last runs
// share and compares its output with what EncodeSettings and VerificationWords give in this
// process for the same text.
TEST(SpokenWords, AreShortLowerCaseAndFarApart) {
  const auto& words = SpokenWords();
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string_view w = words[i];
    EXPECT_GE(w.size(), 3u) << w;
    EXPECT_LE(w.size(), 8u) << w;
    for (char c : w) EXPECT_TRUE(c >= 'a' && c <= 'z') << w;
    EXPECT_EQ(w.find("true"), std::string_view::npos) << w;
    // Each pair is compared once. With a distance of at least 3, a word with one wrong letter is
    // still at least 2 away from every other word, so the intended one stays the nearest.
    for (size_t j = i + 1; j < words.size(); ++j)
      EXPECT_GE(EditDistance(w, words[j]), 3u) << w << " " << words[j];
  }
}

TEST(SpokenWords, SeedPhrasesTakeEachWordByItsNumber) {
  const auto& words = SpokenWords();
  // The numbers show the wrap at 256: 257 takes word 1 and 0xFFFFFFFF takes word 255.
  const std::array<uint32_t, 3> random = {0, 257, 0xFFFFFFFFu};
  EXPECT_EQ(SeedPhrase(random),
            std::string(words[0]) + " " + std::string(words[1]) + " " + std::string(words[255]));
}

// A copy of `state` with `key` changed to another value the reader keeps.
SettingsState Changed(const SettingsState& state, const SettingKey& key) {
  SettingsState s = state;
  // A state keeps its values in one array per type, in table order. The three counters therefore
  // advance for each key of their type, not just for the one sought; otherwise the change would
  // land on another setting.
  size_t b = 0, i = 0, t = 0;
  for (const SettingKey& k : SettingKeys) {
    // Compares addresses, so the key must be an element of SettingKeys itself. With a copy nothing
    // matches and the state comes back unchanged.
    const bool same = &k == &key;
    switch (k.type) {
      case SettingType::kBoolean:
        if (same) s.booleans[b] = !s.booleans[b];
        ++b;
        break;
      case SettingType::kInteger:
        // Picks 3, or 4 where the value is already 3, so the result always differs from what was
        // there.
        if (same) s.integers[i] = s.integers[i] == 3 ? 4 : 3;
        ++i;
        break;
      case SettingType::kText:
        if (same) s.texts[t] += "x";
        ++t;
        break;
    }
  }
  return s;
}

// Looks, credits and the autosave are each player's own: racers compare the
// words of what changes the game's decisions, and the code carries all.
TEST(VerificationWords, CoverWhatChangesPlayAndLeaveOutEachPlayersOwn) {
  const SettingsState standard = DefaultSettings();
  const std::string words = VerificationWords(standard);
  for (const SettingKey& key : SettingKeys) {
    const SettingsState changed = Changed(standard, key);
    // Shows that the change really took hold; without this, equal words for a setting left out
    // would prove nothing.
    EXPECT_NE(EncodeSettings(changed), EncodeSettings(standard)) << key.name;
    if (WordsCover(key))
      EXPECT_NE(VerificationWords(changed), words) << key.name;
    else
      EXPECT_EQ(VerificationWords(changed), words) << key.name;
  }
  // Derived values have no key in SettingKeys, so the loop above misses them. Each is flipped here
  // by itself, and the words must cover them all.
  for (size_t d = 0; d < kDerivedSettingCount; ++d) {
    SettingsState changed = standard;
    changed.derived[d] = !changed.derived[d];
    EXPECT_NE(VerificationWords(changed), words) << DerivedSettings[d].name;
  }
  // The loop above trusts WordsCover for its expectation, so this list pins the answer by name.
  // The comparison also fixes the order.
  const std::vector<std::string_view> own = {"ModifyCredits",
                                             "RandomizeVehicleColours",
                                             "RandomizeHUDColours",
                                             "VibrantStaticHUDColours",
                                             "RainbowHUDColours",
                                             "RandomizeMarkerColours",
                                             "StaticMarkerColours",
                                             "RandomizePickupColours",
                                             "StaticPickupColours",
                                             "RandomizeLazerScopeColour",
                                             "StaticLazerScopeColours",
                                             "RandomizeExplosionColours",
                                             "StaticExplosionColours",
                                             "Autosave",
                                             "Slot"};
  EXPECT_EQ(KeysTheWordsLeaveOut(), own);
}

class ShareWords : public tool_test::ToolRunner {};

TEST_F(ShareWords, TheToolPrintsTheWordsAndSaysWhatTheyCover) {
  const std::string text = "MissionCustomSeed = \"amber river\"\n";
  const std::string config = File(text);
  const Outcome run = Harlequinox({"share", config, "--words"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The code is the first line and the words are the second; the note on coverage goes to the
  // error stream, so output piped elsewhere holds just these two lines.
  const size_t end = run.out.find('\n');
  const std::string code = run.out.substr(0, end);
  EXPECT_EQ(code, EncodeSettings(ReadSettings(text)));
  EXPECT_EQ(run.out.substr(end + 1), VerificationWords(ReadSettings(text)) + "\n");
  EXPECT_EQ(run.err, "harlequinox share: note: " + WordsCoverage() + "\n");
  for (std::string_view name : KeysTheWordsLeaveOut())
    EXPECT_NE(run.err.find(name), std::string::npos) << name;
  const Outcome plain = Harlequinox({"share", config});
  EXPECT_EQ(plain.out, code + "\n");
  EXPECT_EQ(plain.err, "");

  // Another seed changes the words; switching the looks does not.
  const std::string words = VerificationWords(ReadSettings(text));
  // One letter differs between the seeds, river and rivet.
  EXPECT_NE(VerificationWords(ReadSettings("MissionCustomSeed = \"amber rivet\"\n")), words);
  const Outcome looks = Harlequinox(
      {"share", File(text + "RandomizeHUDColours = true\nAutosave = true\n", "looks.cfg"),
       "--words"});
  // The code must change while the words stay the same: two players with different looks still
  // read out matching words.
  EXPECT_NE(looks.out.substr(0, end), code);
  EXPECT_EQ(looks.out.substr(looks.out.find('\n') + 1), words + "\n");
}

}  // namespace
