// Start-up in the substitute host: what the plug-in changes in host code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "../common/every_key_true.h"
#include "characters/character_sites.h"
#include "frame/config_reader.h"
#include "frame/patching.h"
#include "substitute_host/host_image.h"
#include "substitute_host/kernel32_shim.h"
#include "substitute_host/original_sites.h"
#include "substitute_host/plugin_launcher.h"
#include "vehicles/vehicle_sites.h"
#include "vehicles/world_vehicle_sites.h"
#include "voice/voice_sites.h"

using namespace substitute;

namespace {

// Copies the code part of the host range, from kImageBegin up to but not including kCodeEnd, so
// offset i in the copy is host address kImageBegin + i. A change in the data beyond kCodeEnd does
// not show up here.
std::vector<uint8_t> Snapshot() {
  const auto* begin = reinterpret_cast<const uint8_t*>(uintptr_t{kImageBegin});
  return {begin, begin + (kCodeEnd - kImageBegin)};
}

// Points into the live host image, so a read after StartPlugin sees the patched bytes; the bytes
// from before come only from a Snapshot taken earlier.
const uint8_t* HostBytes(uint32_t address) {
  return reinterpret_cast<const uint8_t*>(uintptr_t{address});
}

}  // namespace

// The sites patched whatever the configuration says, and nothing else.
void ExpectOnlyAlwaysPatchedSitesChanged(const std::vector<uint8_t>& before) {
  const std::vector<uint8_t> after = Snapshot();
  for (size_t i = 0; i < before.size(); ++i) {
    if (before[i] == after[i]) continue;
    const uint32_t p = kImageBegin + static_cast<uint32_t>(i);
    bool always = false;
    // A patched site covers five bytes, the opcode and its four-byte displacement: a site at
    // 0x530100 accounts for changes from 0x530100 to 0x530104, and a change at 0x530105 fails
    // unless another site covers it.
    for (uint32_t site : kAlwaysPatchedSites) always = always || (p >= site && p < site + 5);
    EXPECT_TRUE(always) << "host byte changed at " << std::hex << p;
  }
  // The loop above passes even if nothing was patched. This one demands that each site was really
  // redirected: still a CALL (0xE8), but with a target outside the host image.
  for (uint32_t site : kAlwaysPatchedSites) {
    EXPECT_EQ(HostBytes(site)[0], 0xE8);
    EXPECT_FALSE(InHostImage(RelativeTarget(site))) << std::hex << site;
  }
}

TEST(StartUp, WithoutDataFolderOnlyTheAlwaysPatchedSitesChange) {
  PrepareHost({.data_folder = false});
  std::vector<uint8_t> before = Snapshot();
  StartPlugin();
  ExpectOnlyAlwaysPatchedSitesChanged(before);
  // Start-up must also not create the missing folder by itself.
  EXPECT_FALSE(std::filesystem::exists(DataFolder()));
}

TEST(StartUp, WithEveryKeyFalseOnlyTheAlwaysPatchedSitesChange) {
  std::string config;
  // Only boolean keys can be switched off this way; keys of other types are left out of the
  // configuration.
  for (const SettingKey& key : SettingKeys)
    if (key.type == SettingType::kBoolean) config += std::string(key.name) + " = false\n";
  const LaunchOptions options{.config = config};
  PrepareHost(options);
  const std::vector<uint8_t> before = Snapshot();
  StartPlugin(options);
  ExpectOnlyAlwaysPatchedSitesChanged(before);
}

TEST(StartUp, DisableReplaysLeavesFiveNopsAndTheProtection) {
  const LaunchOptions options{.config = ConfigLines({"DisableReplays = true"})};
  PrepareHost(options);
  // Read before start-up and compared afterwards, so the test holds whatever protection the page
  // has.
  const uint32_t protection = shim::ProtectionAt(kReplayInstruction);
  StartPlugin(options);
  // 0x90 is the one-byte NOP. Five of them fill the whole instruction, so execution runs on to the
  // next one without meeting leftover bytes.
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
  // Puts 0x55 where a CALL would have 0xE8. The snapshot comes after this write, so the planted
  // bytes belong to the baseline and only what start-up does can make the comparison fail.
  HostWrite(0x44FDB5, other_code, sizeof other_code);
  const std::vector<uint8_t> before = Snapshot();
  StartPlugin(options);
  EXPECT_TRUE(before == Snapshot());
}

TEST(StartUp, TheOneDotZeroExecutableIsPatched) {
  // Every switch on: every listed site goes into the plug-in.
  StartPlugin({.config = EveryKeyTrueConfig()});
  // These two places do not end up as CALLs, so they are checked by value; the loop below covers
  // the redirected CALLs.
  EXPECT_EQ(HostBytes(kReplayInstruction)[0], 0x90);
  EXPECT_EQ(HostBytes(0x59EF9A)[0], 1);
  for (const OriginalCall& c : kOriginalCalls) {
    EXPECT_EQ(HostBytes(c.site)[0], 0xE8);
    EXPECT_FALSE(InHostImage(RelativeTarget(c.site))) << std::hex << c.site;
  }
}

// The protection of every page of the host's range.
std::vector<uint32_t> Protections() {
  std::vector<uint32_t> kept;
  // One entry per 4 KB page, up to kImageEnd, so data pages are included, which Snapshot leaves
  // out.
  for (uintptr_t page = kImageBegin; page < kImageEnd; page += 0x1000)
    kept.push_back(shim::ProtectionAt(page));
  return kept;
}

// Start-up's writes are made together: for each run of adjacent pages that
// share a protection and hold changed bytes, one change, one restore and one
// flush of the instruction cache over the run, and every page keeps its
// protection.
TEST(StartUp, ChangesProtectionOnceAndRestoresOncePerRunOfPages) {
  const LaunchOptions options{.config = EveryKeyTrueConfig()};
  PrepareHost(options);
  const std::vector<uint8_t> before = Snapshot();
  const std::vector<uint32_t> protections = Protections();
  // Baselines for the counter and the flush log: only what is added from here on counts as the
  // work of start-up.
  const int changes = shim::ProtectionChanges();
  const size_t flushes = shim::FlushedInstructions().size();
  StartPlugin(options);
  const std::vector<uint8_t> after = Snapshot();

  // The expected number of runs is worked out from the bytes that really changed. Changes on pages
  // 0x401000, 0x402000 and 0x405000, all with one protection, make two runs: four protection
  // changes and two flushes.
  int runs = 0;
  uintptr_t last_page = 0;
  for (size_t i = 0; i < before.size(); ++i) {
    if (before[i] == after[i]) continue;
    // Clears the low twelve bits, so 0x44FDB5 gives page 0x44F000. Addresses rise through the
    // loop, so comparing with the last page is enough to skip further changes on the same page.
    const uintptr_t page = (kImageBegin + i) & ~uintptr_t{0xFFF};
    if (page == last_page) continue;
    // The protections are read after start-up; they stand for the earlier ones because the test
    // also checks that none has changed.
    const bool adjoins =
        page == last_page + 0x1000 && shim::ProtectionAt(page) == shim::ProtectionAt(last_page);
    // Zero means that no changed page has been seen yet, so the first one always opens a run.
    if (last_page == 0 || !adjoins) ++runs;
    last_page = page;
  }
  // With a single run, one change per run could not be told from one change for the whole
  // start-up.
  EXPECT_GT(runs, 1);
  EXPECT_EQ(shim::ProtectionChanges() - changes, 2 * runs);
  EXPECT_TRUE(Protections() == protections);

  const std::vector<shim::WritableRange> flushed(shim::FlushedInstructions().begin() + flushes,
                                                 shim::FlushedInstructions().end());
  EXPECT_EQ(flushed.size(), static_cast<size_t>(runs));
  for (size_t i = 0; i < before.size(); ++i) {
    if (before[i] == after[i]) continue;
    const uintptr_t p = kImageBegin + i;
    size_t covering = 0;
    // Counts the flushed ranges that hold this byte. Zero would mean a changed instruction was
    // never flushed, two that flushes overlap.
    for (const shim::WritableRange& r : flushed)
      covering += p >= r.address && p < r.address + r.size;
    EXPECT_EQ(covering, 1u) << std::hex << p;
  }
}

// A page that cannot be made writable leaves every listed site on it as it
// was; every other site is patched.
TEST(StartUp, AnUnwritablePageLeavesItsSitesAndOnlyThoseUntouched) {
  // The page that holds the most listed CALL sites.
  std::map<uintptr_t, int> sites_per_page;
  for (const OriginalCall& c : kOriginalCalls) ++sites_per_page[c.site & ~uint32_t{0xFFF}];
  // The map is ordered by address and max_element returns the first of equal maxima, so on a tie
  // the lowest page is taken.
  const uintptr_t closed =
      std::max_element(sites_per_page.begin(), sites_per_page.end(), [](auto& a, auto& b) {
        return a.second < b.second;
      })->first;
  // More than one site is needed to show that the whole page is left alone, not just the first
  // site on it.
  ASSERT_GT(sites_per_page[closed], 1);

  const LaunchOptions options{.config = EveryKeyTrueConfig()};
  PrepareHost(options);
  const std::vector<uint8_t> before = Snapshot();
  const std::vector<uint32_t> protections = Protections();
  shim::FailProtectionChangesAt(closed);
  StartPlugin(options);

  const std::vector<uint8_t> after = Snapshot();
  const size_t first = closed - kImageBegin;
  // Compares all 0x1000 bytes of the page, not only its listed sites.
  EXPECT_TRUE(std::equal(&before[first], &before[first + 0x1000], &after[first]));
  for (const OriginalCall& c : kOriginalCalls) {
    // The remaining pages must still be patched: one refused page does not stop start-up.
    if ((c.site & ~uint32_t{0xFFF}) == closed) continue;
    EXPECT_EQ(HostBytes(c.site)[0], 0xE8);
    EXPECT_FALSE(InHostImage(RelativeTarget(c.site))) << std::hex << c.site;
  }
  EXPECT_TRUE(Protections() == protections);
}

// Each switch of the credits and the autosave decides over exactly its sites.
struct CreditsAutosaveCase {
  const char* credits;  // one line each: a line that says true sets every key it names
  const char* autosave;
  // Start addresses of CALLs that must lead out of the host; empty when both switches are off, and
  // then only the untouched list is checked.
  std::vector<uint32_t> patched;
  std::vector<uint32_t> untouched;
};

class CreditsAutosaveSites : public ::testing::TestWithParam<CreditsAutosaveCase> {};

TEST_P(CreditsAutosaveSites, OnlyTheSwitchedOnFeatureIsPatched) {
  const LaunchOptions options{.config = ConfigLines({GetParam().credits, GetParam().autosave})};
  PrepareHost(options);
  const std::vector<uint8_t> before = Snapshot();
  StartPlugin(options);
  for (uint32_t site : GetParam().patched) {
    EXPECT_EQ(HostBytes(site)[0], 0xE8) << std::hex << site;
    EXPECT_FALSE(InHostImage(RelativeTarget(site))) << std::hex << site;
  }
  // All five bytes are compared, because a redirected CALL keeps its 0xE8 and differs only in the
  // displacement.
  for (uint32_t site : GetParam().untouched)
    EXPECT_EQ(std::memcmp(HostBytes(site), &before[site - kImageBegin], 5), 0) << std::hex << site;
}

INSTANTIATE_TEST_SUITE_P(
    Switches, CreditsAutosaveSites,
    ::testing::Values(
        CreditsAutosaveCase{
            "ModifyCredits = true", "Autosave = false", {0x544842}, {0x44FC32, 0x456992}},
        CreditsAutosaveCase{
            "ModifyCredits = false", "Autosave = true", {0x44FC32, 0x456992}, {0x544842}},
        CreditsAutosaveCase{
            "ModifyCredits = false", "Autosave = false", {}, {0x544842, 0x44FC32, 0x456992}}));
// Which voice and text sites each combination of keys patches; the others
// keep their CALL to the host.
struct VoiceWiring {
  // Becomes part of the test name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  std::vector<const char*> config;
  // Must be complete: a voice site missing from this list is expected to call its original routine
  // still.
  std::vector<uint32_t> patched;
};

class VoiceSites : public ::testing::TestWithParam<VoiceWiring> {};

TEST_P(VoiceSites, ArePatchedAsTheKeysSay) {
  std::vector<std::string> lines(GetParam().config.begin(), GetParam().config.end());
  std::string config;
  for (const std::string& line : lines) config += line + "\n";
  // No snapshot is needed here, since each row of kVoiceCallSites carries the routine that an
  // unpatched site must call.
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

// 0x44AF4B, 0x45328A and 0x45A645 need both VoiceLineRandomizer and MatchSubtitles, while 0x45AB6B
// needs only the first. 0x44AFE7 is shared: either VoiceLineRandomizer or ScriptVehiclesRandomizer
// is enough to patch it. MatchSubtitles alone patches nothing.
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
