// Reading "config.cfg" at start-up, with real files in the game folder.
#include "frame/config.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "../common/default_file_values.h"
#include "frame/file_limits.h"
#include "frame/settings.h"
#include "platform/file_system.h"
#include "substitute_host/host_image.h"
#include "substitute_host/kernel32_shim.h"
#include "substitute_host/original_sites.h"
#include "substitute_host/plugin_launcher.h"

using namespace substitute;

namespace {

// A setting's value as a JSON literal; the derived settings answer too.
std::string ValueOf(std::string_view name) {
  if (name == "ForcedVehicleSet") return TrafficConfig.ForcedVehicleSet ? "true" : "false";
  if (name == "MissionCustomSeedSet") return MissionConfig.MissionCustomSeedSet ? "true" : "false";
  if (name == "PickupsCustomSeedSet") return PickupConfig.PickupsCustomSeedSet ? "true" : "false";
  for (const SettingKey& key : SettingKeys) {
    if (key.name != name) continue;
    switch (key.type) {
      case SettingType::kBoolean:
        return *key.boolean ? "true" : "false";
      case SettingType::kInteger:
        return std::to_string(*key.integer);
      case SettingType::kText:
        return '"' + *key.text + '"';
    }
  }
  ADD_FAILURE() << "no setting " << name;
  return {};
}

void ExpectInitialValues() {
  for (const SettingKey& key : SettingKeys) {
    const char* initial = key.type == SettingType::kBoolean ? "false"
                          : key.type == SettingType::kText  ? "\"\""
                          : key.name == "Slot"              ? "8"
                                                            : "0";
    EXPECT_EQ(ValueOf(key.name), initial) << key.name;
  }
  for (const char* derived : {"ForcedVehicleSet", "MissionCustomSeedSet", "PickupsCustomSeedSet"})
    EXPECT_EQ(ValueOf(derived), "false") << derived;
}

std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool ReplaysStillPlay() {
  return std::memcmp(reinterpret_cast<const void*>(uintptr_t{kReplayInstruction}),
                     kReplayInstructionBytes, sizeof kReplayInstructionBytes) == 0;
}

// ---- One line of a file and what it does (each case its own process).

struct Expected {
  const char* name;
  const char* json;
};
struct LineCase {
  const char* test_name;
  std::string file;
  std::vector<Expected> expected;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.test_name; }

std::string Lines(std::initializer_list<const char*> lines) { return ConfigLines(lines); }

class ConfigLine : public testing::TestWithParam<LineCase> {};

TEST_P(ConfigLine, SetsWhatTheRulesSay) {
  StartPlugin({.config = GetParam().file});
  for (const Expected& e : GetParam().expected) EXPECT_EQ(ValueOf(e.name), e.json) << e.name;
}

INSTANTIATE_TEST_SUITE_P(
    EdgeLines, ConfigLine,
    testing::Values(
        LineCase{"TrueAnywhereSwitchesOn",
                 Lines({"AllowTearGas = false # true"}),
                 {{"AllowTearGas", "true"}}},
        LineCase{"CapitalTrueIsFalse",
                 Lines({"TrafficRandomizer = true", "TrafficRandomizer = True"}),
                 {{"TrafficRandomizer", "false"}}},
        LineCase{"CommentNamingAKeySetsIt",
                 Lines({"Autosave = true", "# Autosave"}),
                 {{"Autosave", "false"}}},
        LineCase{"LaterLineWins", Lines({"# Autosave", "Autosave = true"}), {{"Autosave", "true"}}},
        LineCase{"SlotZeroReadsAsEight", Lines({"Slot = 3", "Slot = 0"}), {{"Slot", "8"}}},
        LineCase{"SlotNineReadsAsEight", Lines({"Slot = 3", "Slot = 9"}), {{"Slot", "8"}}},
        LineCase{"SlotNegativeReadsAsEight", Lines({"Slot = 3", "Slot = -3"}), {{"Slot", "8"}}},
        LineCase{"FirstNumberWordCounts", Lines({"Slot = 5 6"}), {{"Slot", "5"}}},
        LineCase{"TrailingCommaIgnored", Lines({"Slot = 4,"}), {{"Slot", "4"}}},
        LineCase{
            "WordWithoutNumberLeavesValue", Lines({"Slot = 3", "Slot = eight"}), {{"Slot", "3"}}},
        LineCase{"OutOfRangeWordIsSkipped",
                 Lines({"Slot = 3", "Slot = 99999999999 5"}),
                 {{"Slot", "5"}}},
        LineCase{"KeyGluedToNumberYieldsNothing",
                 Lines({"ForcedMission = 5", "ForcedMission=3"}),
                 {{"ForcedMission", "5"}}},
        LineCase{"Vehicle236IsForced",
                 Lines({"ForcedVehicleID = 236"}),
                 {{"ForcedVehicleID", "236"}, {"ForcedVehicleSet", "true"}}},
        LineCase{"Vehicle130IsForced",
                 Lines({"ForcedVehicleID = 130"}),
                 {{"ForcedVehicleID", "130"}, {"ForcedVehicleSet", "true"}}},
        LineCase{"Vehicle237IsNotForced",
                 Lines({"ForcedVehicleID = 237"}),
                 {{"ForcedVehicleID", "237"}, {"ForcedVehicleSet", "false"}}},
        LineCase{"Vehicle129IsNotForced",
                 Lines({"ForcedVehicleID = 129"}),
                 {{"ForcedVehicleID", "129"}, {"ForcedVehicleSet", "false"}}},
        LineCase{"ForcedVehicleStaysForced",
                 Lines({"ForcedVehicleID = 200", "ForcedVehicleID = 0"}),
                 {{"ForcedVehicleID", "0"}, {"ForcedVehicleSet", "true"}}},
        LineCase{"EmptyQuotedSeed",
                 Lines({"MissionCustomSeed = \"\""}),
                 {{"MissionCustomSeed", "\"\""}, {"MissionCustomSeedSet", "false"}}},
        LineCase{"QuotedZeroSeed",
                 Lines({"MissionCustomSeed = \"0\""}),
                 {{"MissionCustomSeed", "\"0\""}, {"MissionCustomSeedSet", "true"}}},
        LineCase{"SeedFlagStaysSet",
                 Lines({"PickupsCustomSeed = \"x\"", "PickupsCustomSeed = \"\""}),
                 {{"PickupsCustomSeed", "\"\""}, {"PickupsCustomSeedSet", "true"}}},
        LineCase{"UnquotedSeedIsTheWholeLine",
                 Lines({"MissionCustomSeed = abc"}),
                 {{"MissionCustomSeed", "\"MissionCustomSeed = abc\""}}},
        LineCase{"LastOddQuotedPieceWins",
                 Lines({"MissionCustomSeed = \"a\" then \"b\""}),
                 {{"MissionCustomSeed", "\"b\""}}},
        LineCase{"UnclosedQuoteRunsToTheEnd",
                 Lines({"MissionCustomSeed = \"abc"}),
                 {{"MissionCustomSeed", "\"abc\""}}},
        LineCase{"OneLineSetsEveryKeyItNames",
                 Lines({"RandomizeRCVehicles = true EnableRC"}),
                 {{"RandomizeRCVehicles", "true"}, {"EnableRC", "true"}, {"EnableCars", "false"}}}),
    [](const testing::TestParamInfo<LineCase>& info) { return info.param.test_name; });

// ---- Whole files.

TEST(ConfigFile, EmptyFileKeepsInitialValues) {
  StartPlugin({.config = ""});
  ExpectInitialValues();
  EXPECT_EQ(FileBytes(DataFolder() / "config.cfg"), "") << "an existing file is never rewritten";
}

TEST(ConfigFile, WithoutLowerCaseTrueEveryBooleanIsOff) {
  std::string text(DefaultConfigText);
  for (size_t at; (at = text.find("true")) != std::string::npos;) text.replace(at, 4, "True");
  StartPlugin({.config = text});
  for (const SettingKey& key : SettingKeys) {
    if (key.type != SettingType::kBoolean) continue;
    EXPECT_FALSE(*key.boolean) << key.name;
  }
  EXPECT_EQ(AutosaveConfig.Slot, 8);
}

TEST(ConfigFile, MissingFileIsWrittenWithCrLfThenRead) {
  StartPlugin();  // data folder, no file
  std::string expected;
  for (char c : DefaultConfigText) expected += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(FileBytes(DataFolder() / "config.cfg"), expected);
  // The bytes the tool's default-config prints and every other writer of
  // config.cfg writes for these settings.
  EXPECT_EQ(expected, DefaultConfigFile);
  for (const ExpectedSetting& e : kDefaultFileValues) EXPECT_EQ(ValueOf(e.name), e.json) << e.name;
  for (const char* derived : {"ForcedVehicleSet", "MissionCustomSeedSet", "PickupsCustomSeedSet"})
    EXPECT_EQ(ValueOf(derived), "false") << derived;
}

// A file of `size` bytes whose last line switches the replays off and sets
// no other key.
std::string FileOfSize(size_t size) {
  const std::string last = "\nDisableReplays = true\n";
  return std::string(size - last.size(), 'x') + last;
}

// The bound that doctor names: a file of exactly kLargestConfigFile bytes
// is read; one byte more and the file is skipped (and left as it is): the
// game runs with the default file's settings, as without a file.
TEST(ConfigFile, AFileAtTheBoundIsRead) {
  StartPlugin({.config = FileOfSize(kLargestConfigFile)});
  EXPECT_TRUE(GeneralConfig.DisableReplays);
  EXPECT_FALSE(GeneralConfig.ModifyCredits);
  EXPECT_FALSE(ReplaysStillPlay());
}

TEST(ConfigFile, AFileBeyondTheBoundGivesTheDefaultFilesSettings) {
  const std::string file = FileOfSize(kLargestConfigFile + 1);
  StartPlugin({.config = file});
  for (const ExpectedSetting& e : kDefaultFileValues) EXPECT_EQ(ValueOf(e.name), e.json) << e.name;
  EXPECT_TRUE(ReplaysStillPlay());
  EXPECT_EQ(FileBytes(DataFolder() / "config.cfg"), file) << "the file is left as it is";
}

TEST(ConfigFile, WithoutDataFolderNothingIsWrittenOrRead) {
  StartPlugin({.data_folder = false});
  EXPECT_FALSE(std::filesystem::exists(DataFolder()));
  ExpectInitialValues();
}

TEST(ConfigFile, CrLfLineEndsAreNotPartOfTheLine) {
  StartPlugin({.config = "DisableReplays = true\r\n"
                         "MissionCustomSeed = abc\r\n"
                         "Slot = 5\r\n"
                         "PickupsCustomSeed = tail\r"});
  EXPECT_TRUE(GeneralConfig.DisableReplays);
  EXPECT_EQ(MissionConfig.MissionCustomSeed, "MissionCustomSeed = abc");
  EXPECT_EQ(AutosaveConfig.Slot, 5);
  // Only a carriage return before a line feed ends a line.
  EXPECT_EQ(PickupConfig.PickupsCustomSeed, "PickupsCustomSeed = tail\r");
}

TEST(ConfigFile, NulBytesHugeLinesAndNoFinalLineFeed) {
  using namespace std::string_literals;
  std::string junk;
  for (int i = 0; i < 1 << 16; ++i) junk += static_cast<char>(i * 37 % 256 == '\n' ? 0 : i * 37);
  const std::string text = "DisableReplays = true\0 after a NUL\n"s +  // the line goes on
                           "Modify\0Credits = true\n"s +               // no key in it
                           junk + "\n" +                               //
                           std::string(3 << 20, 'x') + " PickupsCustomSeed = \"deep\"\n" +
                           "Slot = 6";  // last line, no line feed
  StartPlugin({.config = text});
  EXPECT_TRUE(GeneralConfig.DisableReplays);
  EXPECT_FALSE(GeneralConfig.ModifyCredits);
  EXPECT_EQ(PickupConfig.PickupsCustomSeed, "deep");
  EXPECT_EQ(AutosaveConfig.Slot, 6);
}

// ---- Where the file is looked for.

TEST(ConfigPath, FollowsTheExecutablesFolderWithEitherSeparator) {
  PrepareHost();
  shim::SetModulePath("C:\\Games\\Palmshore\\game.exe");
  StartPlugin();
  // What the plug-in adds takes the system's separator.
  const std::string data =
      std::string("C:\\Games\\Palmshore\\harlequinox") + platform::kFolderSeparator;
  EXPECT_EQ(DataFolderPath(), data);
  EXPECT_EQ(ConfigPath, data + "config.cfg");
}

// Each of these would find the real config (it says DisableReplays) if the
// folder were taken from what the platform gave anyway.
TEST(ConfigPath, NoPathFromThePlatformMeansNoDataFolder) {
  const LaunchOptions options{.config = Lines({"DisableReplays = true"})};
  PrepareHost(options);
  shim::SetModulePath((GameFolder() / "game.exe").string(), /*fails=*/true);
  StartPlugin(options);
  EXPECT_EQ(DataFolderPath(), "");
  EXPECT_EQ(ConfigPath, "");
  ExpectInitialValues();
  EXPECT_TRUE(ReplaysStillPlay());
}

TEST(ConfigPath, BareFileNameMeansNoDataFolder) {
  const LaunchOptions options{.config = Lines({"DisableReplays = true"})};
  PrepareHost(options);
  ASSERT_EQ(chdir(GameFolder().c_str()), 0);  // "harlequinox/" is right here
  shim::SetModulePath("game.exe");
  StartPlugin(options);
  EXPECT_EQ(DataFolderPath(), "");
  ExpectInitialValues();
}

// ---- Game folders of any name and depth.

// A folder in the game folder such that its "game.exe" has a path of
// `length` characters, made of names short enough for any file system.
std::filesystem::path FolderForPathLength(size_t length) {
  const size_t tail = std::string_view("/game.exe").size();
  std::filesystem::path folder = GameFolder();
  for (size_t room; (room = length - tail - folder.string().size()) > 0;)
    folder /= std::string(std::min<size_t>(room - 1, 200), 'd');
  EXPECT_EQ((folder / "game.exe").string().size(), length);
  return folder;
}

// Starts the plug-in with `folder`/game.exe as the main module.
void StartIn(const std::filesystem::path& folder, std::optional<std::string> config = {}) {
  PrepareHost({.data_folder = false});
  std::filesystem::create_directories(folder / "harlequinox");
  if (config) std::ofstream(folder / "harlequinox" / "config.cfg", std::ios::binary) << *config;
  shim::SetModulePath((folder / "game.exe").string());
  StartPlugin();
}

// The sites of the two frame features the default file switches on.
bool CreditsAndAutosaveInstalled() {
  bool all = true;
  for (uint32_t site : {0x544842u, 0x44FC32u, 0x456992u})
    all = all && !InHostImage(RelativeTarget(site));
  return all;
}

struct FolderCase {
  const char* name;
  std::filesystem::path (*folder)();
};

class GameFolderOfAnyName : public testing::TestWithParam<FolderCase> {};

TEST_P(GameFolderOfAnyName, GetsItsDefaultFileAndItsFeatures) {
  const std::filesystem::path folder = GetParam().folder();
  StartIn(folder);
  std::string expected;
  for (char c : DefaultConfigText) expected += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(FileBytes(folder / "harlequinox" / "config.cfg"), expected);
  for (const ExpectedSetting& e : kDefaultFileValues) EXPECT_EQ(ValueOf(e.name), e.json) << e.name;
  EXPECT_TRUE(CreditsAndAutosaveInstalled());
}

INSTANTIATE_TEST_SUITE_P(
    Folders, GameFolderOfAnyName,
    testing::Values(FolderCase{"Japanese",
                               [] {
                                 return GameFolder() / "Spiele" /
                                        "\u30b2\u30fc\u30e0 \u2013 caf\u00e9";
                               }},
                    FolderCase{"ThreeHundredCharacters", [] { return FolderForPathLength(300); }}),
    [](const testing::TestParamInfo<FolderCase>& info) { return info.param.name; });

// The old limit of 260 characters with its terminator is gone: the
// configuration is read at either side of it and far beyond.
class LongModulePath : public testing::TestWithParam<size_t> {};

TEST_P(LongModulePath, IsUsedWhole) {
  StartIn(FolderForPathLength(GetParam()), "Slot = 3\n");
  EXPECT_EQ(AutosaveConfig.Slot, 3);
}

INSTANTIATE_TEST_SUITE_P(Boundary, LongModulePath, testing::Values(259, 260, 300, 4000));

// A seed text is the file's bytes, whatever the folder is called: UTF-8
// stays UTF-8, and a byte that is not UTF-8 stays that byte.
class SeedTextInAJapaneseFolder : public testing::TestWithParam<std::string> {};

TEST_P(SeedTextInAJapaneseFolder, IsTheFilesBytes) {
  StartIn(GameFolder() / "\u30b2\u30fc\u30e0", "MissionCustomSeed = \"" + GetParam() + "\"\r\n");
  EXPECT_EQ(MissionConfig.MissionCustomSeed, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Bytes, SeedTextInAJapaneseFolder,
                         testing::Values("caf\xc3\xa9", "caf\xe9", "\xe3\x82\xb2"));

}  // namespace
