// The pickups randomizer, reached through its patched sites.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "frame/random.h"
#include "frame/settings.h"
#include "host/call_forms.h"
#include "host/host_items.h"
#include "substitute_host/call_log.h"
#include "substitute_host/host_image.h"
#include "substitute_host/player_host.h"
#include "substitute_host/plugin_launcher.h"
#include "substitute_host/site_call.h"
#include "substitute_host/weapons_fakes.h"
#include "tests/host/host_test_support.h"
#include "weapons/pickup_tables.h"
#include "weapons/weapon_host.h"
#include "weapons/weapon_sites.h"

using namespace substitute;
using namespace host_test;

namespace {

// Passed as the plug-in's clock, it seeds the shared engine, so a test can rebuild that engine as
// mt19937(kClock).
constexpr int64_t kClock = 1700000000;

// The weapon drop site is not among these: it is patched under its own sub-key and tested through
// kWeaponDropSite.
std::vector<uint32_t> CreateSites() {
  return SitesOf(ListedSites(kPickupCallSites, 0, kPickupCreateSiteCount));
}
std::vector<uint32_t> CollectSites() {
  return SitesOf(ListedSites(kPickupCallSites, kPickupCollectFirstRow));
}

// A site counts as patched once its call no longer leads to the host's routine.
bool Patched(uint32_t site) { return !CallsHost(site); }

// Creates a pickup of `model` through `site`; returns the model the host
// was asked for, after checking the other arguments and the result.
int32_t Create(uint32_t site, int32_t model) {
  HostCalls().clear();
  // The arguments around the model are all different, so one that is dropped or swapped on its way
  // to the host shows in the comparison below.
  const uint32_t eax =
      CallSitePlain(site, {1.5f, -2.25f, 30.0f, model, 11u, 12u, 13u, 14u, 0xFFFFFFFFu});
  EXPECT_EQ(eax, kCreateResult);
  const std::vector<HostCall> calls = CallsTo(host::kCreatePickup);
  EXPECT_EQ(calls.size(), 1u);
  // EXPECT_EQ does not stop the function, so this guards calls[0]. The -1 is also a model in
  // kCreations, but by then the failure is already recorded.
  if (calls.size() != 1) return -1;
  std::vector<uint32_t> rest = calls[0].args;
  // The model is the one argument allowed to change; it is blanked here and returned for the
  // caller to judge.
  rest[3] = 0;
  EXPECT_EQ(rest, (std::vector<uint32_t>{Bits(1.5f), Bits(-2.25f), Bits(30.0f), 0, 11, 12, 13, 14,
                                         0xFFFFFFFFu}));
  return static_cast<int32_t>(calls[0].args[3]);
}

// The pickups of the fixed creation list, with the models outside the list
// and those never touched among them.
constexpr int32_t kCreations[] = {259,  273, 291, 365, 100, 335, 508, 292, 0,  366, 375, 258,
                                  9000, 270, 291, 368, 367, 290, 273, 274, -1, 280, 266, 335};

std::vector<int32_t> CreateAll(bool collect_briefcases_between) {
  std::vector<int32_t> models;
  const std::vector<uint32_t> sites = CreateSites();
  size_t n = 0;
  for (int32_t m : kCreations) {
    // The creations rotate through the sites, so one sequence must continue across all of them and
    // not restart at each.
    models.push_back(Create(sites[n++ % sites.size()], m));
    // Collecting 335 draws a sum of money when there is a player, which must not disturb a custom
    // seed's sequence.
    if (collect_briefcases_between) CallSitePlain(CollectSites()[0], {335, 0});
  }
  return models;
}

std::string AllKindsConfig(std::initializer_list<const char*> more) {
  std::vector<const char*> lines = {
      "PickupsRandomizer = true", "EnableWeapons = true",    "EnableHealth = true",
      "EnableArmour = true",      "EnableAdrenaline = true", "EnableBribes = true",
      "EnableCellphone = true",   "EnableBriefcase = true",  "EnableKeycard = true"};
  lines.insert(lines.end(), more);
  std::string text;
  for (const char* l : lines) text += std::string(l) + "\n";
  return text;
}

}  // namespace

// The same seed text gives the same sequence in two processes started at
// other times, whatever the briefcases drew in between, and it is the one
// the text's own engine gives.
TEST(Pickups, ACustomSeedGivesOneSequenceInEveryProcess) {
  const std::string config =
      AllKindsConfig({"MoneyInBriefcase = true", "PickupsCustomSeed = \"Race night\""});
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  // The fork comes before the plug-in starts, so each process starts its own and shares no engine
  // state with the other.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipe_ends[0]);
    // The clock differs from the parent's, so a sequence that depended on it would not match.
    StartPlugin({.config = config, .clock = 1234});
    // Without a player no money is drawn, and the collections in between would test nothing.
    SetPlayer(NewEntity(0), nullptr);
    const std::vector<int32_t> models = CreateAll(true);
    // The 24 models take 96 bytes, which fit in a pipe at once, so the child need not wait for the
    // parent to read.
    const ssize_t n = write(pipe_ends[1], models.data(), models.size() * sizeof(int32_t));
    // _exit ends the child without running the test program's remaining tests or exit handlers a
    // second time.
    _exit(n == static_cast<ssize_t>(models.size() * sizeof(int32_t)) ? 0 : 1);
  }
  // With its own write end closed, the parent's read returns instead of blocking if the child ends
  // without writing.
  close(pipe_ends[1]);
  StartPlugin({.config = config, .clock = kClock});
  const std::vector<int32_t> here = CreateAll(false);
  std::vector<int32_t> there(here.size());
  const ssize_t got = read(pipe_ends[0], there.data(), there.size() * sizeof(int32_t));
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(got, static_cast<ssize_t>(there.size() * sizeof(int32_t)));
  EXPECT_EQ(here, there);

  PickupSettings all;
  all.EnableWeapons = all.EnableHealth = all.EnableArmour = all.EnableAdrenaline =
      all.EnableBribes = all.EnableCellphone = all.EnableBriefcase = all.EnableKeycard = true;
  const PickupCandidateList candidates = BuildPickupCandidates(all);
  std::mt19937 reference(TextSeed("Race night"));
  std::vector<int32_t> expected;
  // Only a replaceable model costs a draw. Drawing for 273 or 100 as well would shift each later
  // result.
  for (int32_t m : kCreations)
    expected.push_back(PickupReplaceable(m)
                           ? candidates.models[static_cast<size_t>(RandomInt(reference, 0, 38))]
                           : m);
  EXPECT_EQ(here, expected);
  // Models outside the list, and 273, are left as they are.
  EXPECT_EQ(here[1], 273);
  EXPECT_EQ(here[4], 100);
  EXPECT_EQ(here[12], 9000);
  // The clock's engine was not used.
  std::mt19937 fresh(static_cast<uint32_t>(kClock));
  // Calling the engine consumes a value, so this check comes last: its first output still matches
  // that of a fresh engine.
  EXPECT_EQ(RandomEngine(), fresh());
}

TEST(Pickups, WithoutACustomSeedTheSharedEngineDraws) {
  StartPlugin({.config = AllKindsConfig({}), .clock = kClock});
  std::mt19937 reference(static_cast<uint32_t>(kClock));
  const PickupCandidateList& c = BuildPickupCandidates(PickupConfig);
  for (int32_t m : kCreations) {
    const int32_t got = Create(CreateSites()[2], m);
    EXPECT_EQ(
        got, PickupReplaceable(m) ? c.models[static_cast<size_t>(RandomInt(reference, 0, 38))] : m);
  }
}

TEST(Pickups, OnlyHealthMakesEveryReplaceablePickupHealthWithoutADraw) {
  StartPlugin({.config = ConfigLines({"PickupsRandomizer = true", "EnableHealth = true"}),
               .clock = kClock});
  for (int32_t m : kCreations) {
    const int32_t got = Create(CreateSites()[4], m);
    // Health alone leaves 366 as the single candidate, so there is nothing to choose and the
    // engine must stay untouched.
    EXPECT_EQ(got, PickupReplaceable(m) ? 366 : m) << m;
  }
  std::mt19937 fresh(static_cast<uint32_t>(kClock));
  EXPECT_EQ(RandomEngine(), fresh());
}

TEST(Pickups, EachSubKeyPatchesItsOwnSites) {
  for (int drops = 0; drops < 2; ++drops) {
    for (int money = 0; money < 2; ++money) {
      // Each combination gets its own process, because the patches made at one start would still
      // be there for the next.
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        StartPlugin(
            {.config = AllKindsConfig(
                 {drops ? "RandomizePedWeaponDrops = true" : "RandomizePedWeaponDrops = false",
                  money ? "MoneyInBriefcase = true" : "MoneyInBriefcase = false"})});
        bool ok = true;
        for (uint32_t s : CreateSites()) ok = ok && Patched(s);
        ok = ok && Patched(kWeaponDropSite) == (drops != 0);
        for (uint32_t s : CollectSites()) ok = ok && Patched(s) == (money != 0);
        // 273 must stay unchanged at the drop site too. The site is only tried with drops on, when
        // it is patched.
        if (drops) ok = ok && Create(kWeaponDropSite, 273) == 273;
        // HasFailure carries the expectations inside Create into the exit code; the parent cannot
        // see the child's failures otherwise.
        _exit(ok && !::testing::Test::HasFailure() ? 0 : 1);
      }
      int status = 0;
      waitpid(child, &status, 0);
      // A child killed by a signal fails WIFEXITED, so a crash is not taken for success.
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << drops << money;
    }
  }
}

TEST(Pickups, EveryKindOffPatchesNothingEvenWithDropsAndMoney) {
  StartPlugin({.config = ConfigLines({"PickupsRandomizer = true", "RandomizePedWeaponDrops = true",
                                      "MoneyInBriefcase = true"})});
  ExpectNoSitePatched(kPickupCallSites);
  // The main switch was read as on, so the missing patches come from the kinds being off.
  EXPECT_EQ(PickupConfig.PickupsRandomizer, true);
}

TEST(Pickups, TheFeatureOffPatchesNothing) {
  StartPlugin(
      {.config = ConfigLines({"PickupsRandomizer = false", "EnableWeapons = true",
                              "RandomizePedWeaponDrops = true", "MoneyInBriefcase = true"})});
  ExpectNoSitePatched(kPickupCallSites);
}

TEST(Pickups, ADeadCharactersWeaponIsReplacedAtItsSite) {
  StartPlugin(
      {.config = AllKindsConfig({"RandomizePedWeaponDrops = true", "PickupsCustomSeed = \"x\""})});
  // The drop uses the custom seed's engine, and this one creation must match its first draw.
  std::mt19937 reference(TextSeed("x"));
  const PickupCandidateList& c = BuildPickupCandidates(PickupConfig);
  EXPECT_EQ(Create(kWeaponDropSite, 262),
            c.models[static_cast<size_t>(RandomInt(reference, 0, 38))]);
}

namespace {

class Briefcase : public ::testing::Test {
 protected:
  void SetUp() override {
    StartWithPlayer({.config = AllKindsConfig({"MoneyInBriefcase = true"}), .clock = kClock},
                    player_);
    PlayerMoney() = 1000;
  }
  uint32_t Collect(uint32_t first, uint32_t site_index = 0) {
    return CallSitePlain(CollectSites()[site_index], {first, 0x55u});
  }
  // Member initializers run before SetUp, so the entity exists when StartWithPlayer receives it.
  void* player_ = NewEntity(0);
};

// The second query of the player's character, scripted per test.
std::vector<void*> PlayerAnswers;
// Stands in for the host's routine and still logs each call, so tests can count the queries.
// Answers are used up in order; after the last one it returns null.
void* HOST_PLAIN ScriptedPlayer() {
  RecordHostCall(host::kPlayerCharacter, nullptr, {});
  if (PlayerAnswers.empty()) return nullptr;
  void* p = PlayerAnswers.front();
  PlayerAnswers.erase(PlayerAnswers.begin());
  return p;
}

}  // namespace

TEST_F(Briefcase, ABriefcaseAddsOneTo500BeforeTheHostsOwnHandling) {
  std::mt19937 reference(static_cast<uint32_t>(kClock));
  int32_t money = 1000;
  // All three values have 0x014F, which is 335, in their low 16 bits; the upper half must not
  // affect the recognition but must reach the host unchanged.
  for (uint32_t first : {335u, 0x0001014Fu, 0xFFFF014Fu}) {
    for (size_t site = 0; site < CollectSites().size(); ++site) {
      HostCalls().clear();
      EXPECT_EQ(Collect(first, static_cast<uint32_t>(site)), kCollectResult);
      // One draw from 1 to 500 per collection keeps the reference in step, while `money` carries
      // the balance from site to site.
      money += RandomInt(reference, 1, 500);
      EXPECT_EQ(PlayerMoney(), money);
      const std::vector<HostCall> collects = CallsTo(host::kCollectPickup);
      ASSERT_EQ(collects.size(), 1u);
      // first, second and the money at the time of the host's call.
      EXPECT_EQ(collects[0].args,
                (std::vector<uint32_t>{first, 0x55u, static_cast<uint32_t>(money)}));
      const std::vector<HostCall> info = CallsTo(host::kPlayerInfoOf);
      ASSERT_EQ(info.size(), 1u);
      EXPECT_EQ(info[0].object, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(player_)));
      EXPECT_EQ(info[0].args[0], info[0].object);
    }
  }
}

TEST_F(Briefcase, NoMoneyForOtherPickupsWithoutAPlayerOrWithoutARecord) {
  std::mt19937 fresh(static_cast<uint32_t>(kClock));
  // 336 is the next model up, and 0x014F0000 has 335 only in its upper half, so neither counts as
  // a briefcase.
  for (uint32_t first : {336u, 0x014F0000u, 366u, 0u}) {
    EXPECT_EQ(Collect(first), kCollectResult);
    EXPECT_EQ(PlayerMoney(), 1000);
  }
  // This comes before the cases below because reading the engine advances it.
  EXPECT_EQ(RandomEngine(), fresh());

  SetPlayer(nullptr, nullptr);
  HostCalls().clear();
  EXPECT_EQ(Collect(335), kCollectResult);
  EXPECT_EQ(PlayerMoney(), 1000);
  EXPECT_EQ(CallsTo(host::kCollectPickup).size(), 1u);

  SetPlayer(player_, nullptr);
  SetPlayerInfoMissing(true);
  HostCalls().clear();
  EXPECT_EQ(Collect(335), kCollectResult);
  EXPECT_EQ(PlayerMoney(), 1000);
  EXPECT_EQ(CallsTo(host::kCollectPickup).size(), 1u);

  // The second query of the player's character finds none.
  SetPlayerInfoMissing(false);
  PlaceRoutine(host::kPlayerCharacter, ScriptedPlayer);
  // The first query finds the player and the second returns null, so the handler must test the
  // second answer before asking for the player's record.
  PlayerAnswers = {player_, nullptr};
  HostCalls().clear();
  EXPECT_EQ(Collect(335), kCollectResult);
  EXPECT_EQ(PlayerMoney(), 1000);
  EXPECT_EQ(CallsTo(host::kPlayerCharacter).size(), 2u);
  EXPECT_TRUE(CallsTo(host::kPlayerInfoOf).empty());
  EXPECT_EQ(CallsTo(host::kCollectPickup).size(), 1u);
}

TEST_F(Briefcase, TheBalanceStopsAtTheLargestValue) {
  std::mt19937 reference(static_cast<uint32_t>(kClock));
  // From 2147483397 the limit is reached only by a draw above 250; from 2147483000 even 500 stays
  // below it. The lowest balance checks that negative sums are left alone.
  for (int32_t start :
       {2147483647, 2147483647 - 1, 2147483647 - 250, 2147483000, 0, -2147483647 - 1}) {
    PlayerMoney() = start;
    Collect(335);
    // The sum is formed in 64 bits because it can pass the 32-bit limit. A draw is taken even when
    // the balance is already full.
    const int64_t sum = int64_t{start} + RandomInt(reference, 1, 500);
    EXPECT_EQ(PlayerMoney(), sum > 2147483647 ? 2147483647 : sum) << start;
  }
}

// Another edition has other code at a pickup site: nothing at all changes.
TEST(PickupsEdition, ASiteWithoutItsCallLeavesTheWholeExecutableAlone) {
  // The settings would otherwise patch the creation and collection sites, so an unchanged
  // executable shows that one mismatch holds back all of them.
  EXPECT_TRUE(OtherCodeAtLeavesTheCodeAlone(
      0x441070, {.config = AllKindsConfig({"MoneyInBriefcase = true"})}));
}
