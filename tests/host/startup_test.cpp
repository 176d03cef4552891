// Start-up in the substitute host: what the plug-in changes in host code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "frame/patching.h"
#include "substitute_host/host_image.h"
#include "substitute_host/kernel32_shim.h"
#include "substitute_host/original_sites.h"
#include "substitute_host/plugin_launcher.h"
#include "voice/voice_sites.h"

using namespace substitute;

namespace {

std::vector<uint8_t> Snapshot() {
  const auto* begin = reinterpret_cast<const uint8_t*>(uintptr_t{kImageBegin});
  return {begin, begin + (kCodeEnd - kImageBegin)};
}

const uint8_t* HostBytes(uint32_t address) {
  return reinterpret_cast<const uint8_t*>(uintptr_t{address});
}

}  // namespace

TEST(StartUp, WithoutDataFolderNoHostCodeChanges) {
  PrepareHost({.data_folder = false});
  const std::vector<uint8_t> before = Snapshot();
  StartPlugin();
  EXPECT_TRUE(before == Snapshot());
  EXPECT_FALSE(std::filesystem::exists(DataFolder()));
}

TEST(StartUp, DisableReplaysLeavesFiveNopsAndTheProtection) {
  const LaunchOptions options{.config = ConfigLines({"DisableReplays = true"})};
  PrepareHost(options);
  const uint32_t protection = shim::ProtectionAt(kReplayInstruction);
  StartPlugin(options);
  const uint8_t nops[5] = {0x90, 0x90, 0x90, 0x90, 0x90};
  EXPECT_EQ(std::memcmp(HostBytes(kReplayInstruction), nops, 5), 0);
  EXPECT_EQ(shim::ProtectionAt(kReplayInstruction), protection);
}

// The 1.0 executable has a CALL at every site the plug-in may redirect.
// Another edition does not: then nothing at all is patched and the game runs
// unmodified.
TEST(StartUp, AnotherEditionOfTheExecutableIsLeftAlone) {
  const LaunchOptions options{
      .config = ConfigLines({"MissionRandomizer = true", "DisableReplays = true"})};
  PrepareHost(options);
  const uint8_t other_code[5] = {0x55, 0x8B, 0xEC, 0x83, 0xEC};
  HostWrite(0x44FDB5, other_code, sizeof other_code);
  const std::vector<uint8_t> before = Snapshot();
  StartPlugin(options);
  EXPECT_TRUE(before == Snapshot());
}

TEST(StartUp, TheOneDotZeroExecutableIsPatched) {
  StartPlugin({.config = ConfigLines({"MissionRandomizer = true", "DisableReplays = true",
                                      "VoiceLineRandomizer = true", "MatchSubtitles = true"})});
  EXPECT_EQ(HostBytes(kReplayInstruction)[0], 0x90);
  for (const OriginalCall& c : kOriginalCalls) {
    EXPECT_EQ(HostBytes(c.site)[0], 0xE8);
    EXPECT_FALSE(InHostImage(RelativeTarget(c.site))) << std::hex << c.site;
  }
}

// Which voice and text sites each combination of keys patches; the others
// keep their CALL to the host.
struct VoiceWiring {
  const char* name;
  std::vector<const char*> config;
  std::vector<uint32_t> patched;
};

class VoiceSites : public ::testing::TestWithParam<VoiceWiring> {};

TEST_P(VoiceSites, ArePatchedAsTheKeysSay) {
  std::vector<std::string> lines(GetParam().config.begin(), GetParam().config.end());
  std::string config;
  for (const std::string& line : lines) config += line + "\n";
  StartPlugin({.config = config});
  for (const HostCallSite& s : kVoiceCallSites) {
    const bool patched = std::find(GetParam().patched.begin(), GetParam().patched.end(), s.site) !=
                         GetParam().patched.end();
    EXPECT_EQ(HostBytes(s.site)[0], 0xE8);
    if (patched)
      EXPECT_FALSE(InHostImage(RelativeTarget(s.site))) << std::hex << s.site;
    else
      EXPECT_EQ(RelativeTarget(s.site), s.routine) << std::hex << s.site;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, VoiceSites,
    ::testing::Values(VoiceWiring{"VoiceLinesAndSubtitles",
                                  {"VoiceLineRandomizer = true", "MatchSubtitles = true"},
                                  {0x45AB6B, 0x44AF4B, 0x45328A, 0x45A645, 0x44AFE7}},
                      VoiceWiring{"VoiceLinesOnly",
                                  {"VoiceLineRandomizer = true", "MatchSubtitles = false"},
                                  {0x45AB6B, 0x44AFE7}},
                      VoiceWiring{"ScriptVehiclesOnly",
                                  {"VoiceLineRandomizer = false", "MatchSubtitles = true",
                                   "ScriptVehiclesRandomizer = true"},
                                  {0x44AFE7}},
                      VoiceWiring{"SubtitlesWithoutVoiceLines", {"MatchSubtitles = true"}, {}},
                      VoiceWiring{"Both",
                                  {"VoiceLineRandomizer = true", "MatchSubtitles = true",
                                   "ScriptVehiclesRandomizer = true"},
                                  {0x45AB6B, 0x44AF4B, 0x45328A, 0x45A645, 0x44AFE7}}),
    [](const ::testing::TestParamInfo<VoiceWiring>& info) { return info.param.name; });
