// The weapon randomizer, reached through its patched sites.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "frame/random.h"
#include "frame/settings.h"
#include "host/host_items.h"
#include "substitute_host/call_log.h"
#include "substitute_host/host_image.h"
#include "substitute_host/player_host.h"
#include "substitute_host/plugin_launcher.h"
#include "substitute_host/site_call.h"
#include "substitute_host/weapons_fakes.h"
#include "tests/common/scripted_outputs.h"
#include "tests/host/host_test_support.h"
#include "weapons/weapon_groups.h"
#include "weapons/weapon_host.h"
#include "weapons/weapon_sites.h"

using namespace substitute;
using namespace host_test;

namespace {

constexpr int64_t kClock = 1700000000;

std::vector<uint32_t> GiveSites() {
  return SitesOf(ListedSites(kWeaponCallSites, 0, kGiveSiteCount));
}
std::vector<uint32_t> SelectSites() {
  return SitesOf(ListedSites(kWeaponCallSites, kGiveSiteCount, kSelectSiteCount));
}

uint8_t& SlotByte(void* ped) { return host::Field<uint8_t>(ped, host::kPedWeaponSlot); }

alignas(16) uint8_t Script[0x100];
void RunScript(const char* name) {
  if (name == nullptr) {
    host::Var<uint32_t>(host::kRunningScript) = 0;
    return;
  }
  std::memset(Script, 0, sizeof Script);
  std::strncpy(reinterpret_cast<char*>(Script) + host::kScriptName, name, 8);
  host::Var<uint32_t>(host::kRunningScript) = Bits(Script);
}

// The raw outputs the draw takes, with the rejection rule written out.
uint32_t Accepted(std::mt19937& e, uint32_t n) {
  const uint64_t limit = (uint64_t{1} << 32) / n * n;
  for (;;) {
    const uint32_t r = e();
    if (r < limit) return r % n;
  }
}

int32_t ReferenceDraw(std::mt19937& e, bool reduce_melee, WeaponRules rules) {
  if (!reduce_melee) {
    int32_t t;
    do t = static_cast<int32_t>(Accepted(e, 36)) + 1;
    while (!WeaponAllowed(t, rules));
    return t;
  }
  const std::span<const int32_t> group = WeaponGroups[Accepted(e, 8)];
  int32_t t;
  do t = group[Accepted(e, static_cast<uint32_t>(group.size()))];
  while (!WeaponAllowed(t, rules));
  return t;
}

// Gives `type` through `site` and returns the type the handler reports.
int32_t Give(uint32_t site, void* ped, int32_t type, int32_t ammunition = 60,
             int32_t third = 0x7777) {
  return static_cast<int32_t>(CallSiteMember(site, ped, {type, ammunition, third}));
}

class Weapons : public ::testing::Test {
 protected:
  void SetUp() override {
    StartWithPlayer({.config = ConfigLines({"WeaponRandomizer = true", "AllowTearGas = true"}),
                     .clock = kClock},
                    player_);
  }
  void* player_ = NewEntity(1);
};

}  // namespace

TEST_F(Weapons, ARandomGiveUsesTheRequestedSlotAndRestoresTheRecord) {
  // Even types are loaded; of the odd ones, some are not loaded (0) and
  // some on their way (2): only state 1 counts as loaded.
  for (int32_t type = 0; type <= 36; ++type)
    SetModelLoadState(kWeaponRecordModelBase + type, type % 2 == 0 ? 1 : type % 4 == 1 ? 2 : 0);
  const std::vector<uint32_t> sites = GiveSites();
  for (size_t i = 0; i < sites.size() * 3; ++i) {
    void* ped = NewEntity(static_cast<int16_t>(10 + i));
    const int32_t requested = static_cast<int32_t>(1 + i % 36);
    HostCalls().clear();
    const int32_t given = Give(sites[i % sites.size()], ped, requested, 45, 0x1234);
    ASSERT_TRUE(WeaponAllowed(given, {true, false})) << given;
    const std::vector<HostCall> gives = CallsTo(host::kGiveWeapon);
    ASSERT_EQ(gives.size(), 1u);
    EXPECT_EQ(gives[0].object, Bits(ped));
    EXPECT_EQ(gives[0].args,
              (std::vector<uint32_t>{static_cast<uint32_t>(given), 45, 0x1234,
                                     static_cast<uint32_t>(kWeaponRecordSlotBase + requested), 0}));
    EXPECT_EQ(WeaponRecordSlot(given), kWeaponRecordSlotBase + given);
    EXPECT_EQ(SlotByte(ped), kWeaponRecordSlotBase + requested);
    const bool loaded = given % 2 == 0;
    const std::vector<HostCall> requests = CallsTo(host::kRequestModel);
    if (loaded) {
      EXPECT_TRUE(requests.empty());
      EXPECT_TRUE(CallsTo(host::kLoadRequestedModels).empty());
    } else {
      ASSERT_EQ(requests.size(), 1u);
      EXPECT_EQ(requests[0].args,
                (std::vector<uint32_t>{static_cast<uint32_t>(kWeaponRecordModelBase + given), 0}));
      EXPECT_EQ(CallsTo(host::kLoadRequestedModels).size(), 1u);
      // The model is loaded before the weapon is given.
      const std::vector<uint32_t> order = RoutinesCalled();
      EXPECT_LT(std::find(order.begin(), order.end(), host::kLoadRequestedModels),
                std::find(order.begin(), order.end(), host::kGiveWeapon));
    }
  }
}

TEST_F(Weapons, ThePlayerAndACharacterWithoutModelGetTheHostsType) {
  void* no_model = NewEntity(-1);
  std::mt19937 fresh(static_cast<uint32_t>(kClock));
  for (uint32_t site : GiveSites()) {
    for (void* ped : {player_, no_model}) {
      HostCalls().clear();
      EXPECT_EQ(Give(site, ped, 22, 30, 9), 22);
      const std::vector<HostCall> gives = CallsTo(host::kGiveWeapon);
      ASSERT_EQ(gives.size(), 1u);
      EXPECT_EQ(gives[0].object, Bits(ped));
      EXPECT_EQ(gives[0].args[0], 22u);
      EXPECT_EQ(gives[0].args[1], 30u);
      EXPECT_EQ(gives[0].args[2], 9u);
      EXPECT_EQ(SlotByte(ped), 0);
    }
  }
  // No draw was made.
  EXPECT_EQ(RandomEngine(), fresh());
}

TEST_F(Weapons, TheFirstTypesGivenFollowTheClockSeedInBothModes) {
  std::mt19937 reference(static_cast<uint32_t>(kClock));
  void* ped = NewEntity(20);
  const std::vector<uint32_t> sites = GiveSites();
  for (int i = 0; i < 200; ++i) {
    const bool reduce = i >= 100;
    WeaponConfig.ReduceMeleeWeapons = reduce;
    const int32_t expected = ReferenceDraw(reference, reduce, {true, false});
    ASSERT_EQ(Give(sites[static_cast<size_t>(i) % sites.size()], ped, 5), expected) << i;
  }
}

TEST_F(Weapons, TypesNeverGivenUnderEachSettingAndTheShareOfTheMeleeGroup) {
  struct Row {
    bool tear_gas, missile;
    std::vector<int32_t> never;
  };
  const Row rows[] = {{false, false, {13, 14, 16, 35}},
                      {true, false, {13, 16, 35}},
                      {false, true, {13, 14, 35}},
                      {true, true, {13, 35}}};
  void* ped = NewEntity(30);
  const uint32_t site = GiveSites()[3];
  for (const Row& row : rows) {
    WeaponConfig.AllowTearGas = row.tear_gas;
    WeaponConfig.AllowRocketMissile = row.missile;
    for (bool reduce : {false, true}) {
      WeaponConfig.ReduceMeleeWeapons = reduce;
      std::array<int, 37> count{};
      constexpr int kGives = 6000;
      for (int i = 0; i < kGives; ++i) ++count[static_cast<size_t>(Give(site, ped, 17))];
      HostCalls().clear();
      EXPECT_EQ(count[0], 0);
      for (int32_t t : row.never) EXPECT_EQ(count[static_cast<size_t>(t)], 0) << t;
      int melee = 0;
      for (int32_t t : WeaponGroups[0]) melee += count[static_cast<size_t>(t)];
      const double allowed = 36.0 - static_cast<double>(row.never.size());
      EXPECT_NEAR(melee / double{kGives}, reduce ? 1.0 / 8 : 13.0 / allowed, 0.025);
    }
  }
}

// The eight groups as written down for players, in order. With melee
// weapons reduced, outputs g and k give member k of group g; 13 and 35 are
// never given, and their draw is made again within the group.
TEST_F(Weapons, GroupedDrawsGiveTheMembersOfTheEightGroups) {
  const std::vector<std::vector<int32_t>> groups = {
      {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 34, 36},
      {12, 13, 14, 15, 16},
      {17, 18},
      {19, 20, 21},
      {22, 23, 24, 25},
      {26, 27},
      {28, 29},
      {30, 31, 32, 33, 35},
  };
  WeaponConfig.ReduceMeleeWeapons = true;
  WeaponConfig.AllowTearGas = true;
  WeaponConfig.AllowRocketMissile = true;
  void* ped = NewEntity(40);
  for (uint32_t g = 0; g < groups.size(); ++g) {
    for (uint32_t k = 0; k < groups[g].size(); ++k) {
      const int32_t member = groups[g][k];
      const bool never = member == 13 || member == 35;
      ScriptEngineOutputs(RandomEngine, {g, k, 0});
      EXPECT_EQ(Give(GiveSites()[0], ped, 22), never ? groups[g][0] : member)
          << "group " << g << " member " << k;
    }
  }
}

// A record without a model, or with one beyond the host's loading states:
// nothing is read or requested there, and the weapon is given all the same.
TEST_F(Weapons, AWeaponModelOutsideTheLoadingStatesIsNotRequested) {
  void* ped = NewEntity(40);
  for (int32_t model : {-1, -100000, host::kModelCount, 0x7FFFFFFF}) {
    for (int32_t t = 0; t <= 36; ++t) SetWeaponRecordModel(t, model);
    HostCalls().clear();
    const int32_t given = Give(GiveSites()[0], ped, 8);
    EXPECT_TRUE(CallsTo(host::kRequestModel).empty()) << model;
    EXPECT_TRUE(CallsTo(host::kLoadRequestedModels).empty());
    ASSERT_EQ(CallsTo(host::kGiveWeapon).size(), 1u);
    EXPECT_EQ(CallsTo(host::kGiveWeapon)[0].args[0], static_cast<uint32_t>(given));
  }
}

// Without a record for the requested type, or for a type outside 0..36,
// the host's type is given and no record changes; without one for the
// drawn type, the same.
TEST_F(Weapons, AMissingRecordLetsTheHostsTypeStand) {
  void* ped = NewEntity(41);
  std::mt19937 fresh(static_cast<uint32_t>(kClock));
  for (int32_t requested : {-1, 37, 1000, -2147483647 - 1}) {
    HostCalls().clear();
    EXPECT_EQ(Give(GiveSites()[1], ped, requested), requested);
    ASSERT_EQ(CallsTo(host::kGiveWeapon).size(), 1u);
    EXPECT_EQ(CallsTo(host::kGiveWeapon)[0].args[0], static_cast<uint32_t>(requested));
    EXPECT_TRUE(CallsTo(host::kWeaponInfo).empty());
  }
  SetWeaponRecordMissing(9, true);
  EXPECT_EQ(Give(GiveSites()[2], ped, 9), 9);
  EXPECT_EQ(SlotByte(ped), 0);
  EXPECT_EQ(RandomEngine(), fresh());  // nothing drawn so far

  SetWeaponRecordMissing(9, false);
  for (int32_t t = 1; t <= 36; ++t) SetWeaponRecordMissing(t, t != 9);
  HostCalls().clear();
  EXPECT_EQ(Give(GiveSites()[2], ped, 9), 9);
  ASSERT_EQ(CallsTo(host::kGiveWeapon).size(), 1u);
  EXPECT_EQ(CallsTo(host::kGiveWeapon)[0].args[0], 9u);
  EXPECT_EQ(WeaponRecordSlot(9), kWeaponRecordSlotBase + 9);
  EXPECT_EQ(SlotByte(ped), 0);
}

TEST_F(Weapons, SelectByModelPlayerScriptAndType) {
  SetWeaponRecordSlot(3, 4);
  SetWeaponRecordSlot(8, 6);
  SetWeaponRecordSlot(17, 5);
  const std::vector<uint32_t> sites = SelectSites();
  size_t n = 0;
  for (int16_t model : {-2, -1, 0, 4, 5, 50}) {
    for (bool is_player : {true, false}) {
      for (const char* script : {"bankjo2", "range", "range2", static_cast<const char*>(nullptr)}) {
        for (int32_t type : {3, 8}) {
          void* ped = NewEntity(model);
          SlotByte(ped) = 9;
          SetPlayer(is_player ? ped : player_, nullptr);
          RunScript(script);
          HostCalls().clear();
          const uint32_t site = sites[n++ % sites.size()];
          const uint32_t eax = CallSiteMember(site, ped, {type});
          const bool keeps = static_cast<uint16_t>(static_cast<uint16_t>(model) + 1) > 5;
          const bool special = type == 3 && is_player && script != nullptr &&
                               (std::string(script) == "bankjo2" || std::string(script) == "range");
          const int32_t expected = keeps ? 9 : special ? 5 : (type == 3 ? 4 : 6);
          const std::string where = std::to_string(model) + (is_player ? " player " : " ped ") +
                                    (script ? script : "none") + " " + std::to_string(type);
          EXPECT_EQ(eax, kSelectResult) << where;
          const std::vector<HostCall> selects = CallsTo(host::kSelectWeaponSlot);
          ASSERT_EQ(selects.size(), 1u) << where;
          EXPECT_EQ(selects[0].object, Bits(ped)) << where;
          EXPECT_EQ(selects[0].args, (std::vector<uint32_t>{static_cast<uint32_t>(expected)}))
              << where;
        }
      }
    }
  }
  EXPECT_GE(n, sites.size());
}

TEST_F(Weapons, SelectWithoutARecordKeepsTheCurrentSlot) {
  void* ped = NewEntity(2);
  SlotByte(ped) = 7;
  SetWeaponRecordMissing(3, true);
  SetPlayer(ped, nullptr);
  RunScript("range");
  for (int32_t type : {3, -5, 37, 100000}) {
    HostCalls().clear();
    CallSiteMember(SelectSites()[0], ped, {type});
    ASSERT_EQ(CallsTo(host::kSelectWeaponSlot).size(), 1u);
    EXPECT_EQ(CallsTo(host::kSelectWeaponSlot)[0].args[0], 7u) << type;
  }
  // The player's special case without a record of type 17 takes type 3's.
  SetWeaponRecordMissing(3, false);
  SetWeaponRecordSlot(3, 2);
  SetWeaponRecordMissing(17, true);
  HostCalls().clear();
  CallSiteMember(SelectSites()[1], ped, {3});
  EXPECT_EQ(CallsTo(host::kSelectWeaponSlot)[0].args[0], 2u);
}

TEST_F(Weapons, AfterARandomGiveAnOrdinaryCharacterKeepsThatSlot) {
  void* ped = NewEntity(60);
  Give(GiveSites()[5], ped, 26);
  for (int32_t type : {1, 3, 17, 26, 30}) {
    HostCalls().clear();
    CallSiteMember(SelectSites()[4], ped, {type});
    EXPECT_EQ(CallsTo(host::kSelectWeaponSlot)[0].args[0],
              static_cast<uint32_t>(kWeaponRecordSlotBase + 26));
  }
}

// The switch hands the host's call on untouched: same ECX, arguments and
// return address as a direct call of the routine would have.
TEST_F(Weapons, TheSwitchTailTransfersToTheRoutineTheFlagChooses) {
  uint8_t object[16];
  for (uint32_t flag : {0u, 1u, 0x80000000u}) {
    host::Var<uint32_t>(host::kSwitchFlag) = flag;
    const uint32_t routine = flag ? host::kSwitchIfSet : host::kSwitchIfClear;
    HostCalls().clear();
    const uint32_t eax = CallSiteMember(kWeaponSwitchSite, object, {0xA1u, 0xB2u});
    EXPECT_EQ(eax, flag ? kSwitchSetResult : kSwitchClearResult);
    uint32_t removed = 0;
    InvokeMember(routine, object, {0xA1u, 0xB2u}, &removed);
    const std::vector<HostCall> calls = HostCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].routine, routine);
    EXPECT_EQ(calls[0].object, Bits(object));
    EXPECT_EQ(calls[0].args, calls[1].args);  // the arguments and the return address
    EXPECT_EQ(calls[0].args[0], 0xA1u);
    EXPECT_EQ(calls[0].args[1], 0xB2u);
  }
}

namespace {

// Host data that no fake uses: the probe below writes there the registers
// it was entered with (EAX, EDX, ECX, EBX, ESI, EDI, EBP, ESP, then the two
// stack arguments), and CallWithMarkedRegisters the stack pointer at its
// CALL, after it and before the arguments were pushed.
constexpr uint32_t kSeenRegisters = 0xAFF000;
constexpr uint32_t kStackAtCall = 0xAFF030;
constexpr uint32_t kStackAfterCall = 0xAFF038;
constexpr uint32_t kStackBeforeArguments = 0xAFF03C;
constexpr uint32_t kMarks[] = {0xA0A0A0A0, 0xD0D0D0D0, 0xC0C0C0C0, 0xB0B0B0B0,
                               0x51515151, 0xD1D1D1D1, 0xB9B9B9B9};

// Calls `target` with every register set to its mark and two stack
// arguments 0xA1, 0xB2; the probe removes them.
extern "C" uint32_t CallWithMarkedRegisters(uintptr_t target) asm("hqx_test_call_marked");
extern "C" void RegisterProbe() asm("hqx_test_register_probe");
asm(R"(
    .text
    .globl hqx_test_call_marked
hqx_test_call_marked:
    pushl %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    movl 20(%esp), %eax
    movl %eax, 0xAFF034
    movl %esp, 0xAFF03C
    pushl $0xB2
    pushl $0xA1
    movl %esp, 0xAFF030
    movl $0xA0A0A0A0, %eax
    movl $0xD0D0D0D0, %edx
    movl $0xC0C0C0C0, %ecx
    movl $0xB0B0B0B0, %ebx
    movl $0x51515151, %esi
    movl $0xD1D1D1D1, %edi
    movl $0xB9B9B9B9, %ebp
    call *0xAFF034
    movl %esp, 0xAFF038
    movl 0xAFF03C, %esp
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    ret
    .globl hqx_test_register_probe
hqx_test_register_probe:
    movl %eax, 0xAFF000
    movl %edx, 0xAFF004
    movl %ecx, 0xAFF008
    movl %ebx, 0xAFF00C
    movl %esi, 0xAFF010
    movl %edi, 0xAFF014
    movl %ebp, 0xAFF018
    movl %esp, 0xAFF01C
    movl 4(%esp), %eax
    movl %eax, 0xAFF020
    movl 8(%esp), %eax
    movl %eax, 0xAFF024
    movl $0x600D, %eax
    ret $8
)");

}  // namespace

// The routines' call forms are not known: they may take values in any
// register, so the switch passes on every one of them as it came.
TEST_F(Weapons, TheSwitchPassesEveryRegisterOn) {
  PlaceRoutine(host::kSwitchIfSet, RegisterProbe);
  PlaceRoutine(host::kSwitchIfClear, RegisterProbe);
  for (uint32_t flag : {0u, 1u}) {
    host::Var<uint32_t>(host::kSwitchFlag) = flag;
    for (uint32_t i = 0; i < 10; ++i) host::Var<uint32_t>(kSeenRegisters + 4 * i) = 0;
    EXPECT_EQ(CallWithMarkedRegisters(PatchedTarget(kWeaponSwitchSite)), 0x600Du);
    for (uint32_t i = 0; i < std::size(kMarks); ++i)
      EXPECT_EQ(host::Var<uint32_t>(kSeenRegisters + 4 * i), kMarks[i]) << flag << " " << i;
    EXPECT_EQ(host::Var<uint32_t>(kSeenRegisters + 28), host::Var<uint32_t>(kStackAtCall) - 4)
        << flag;
    EXPECT_EQ(host::Var<uint32_t>(kSeenRegisters + 32), 0xA1u);
    EXPECT_EQ(host::Var<uint32_t>(kSeenRegisters + 36), 0xB2u);
    // The routine's own removal of the two arguments balances the stack.
    EXPECT_EQ(host::Var<uint32_t>(kStackAfterCall), host::Var<uint32_t>(kStackBeforeArguments));
  }
}

TEST(WeaponsOff, WithoutTheKeyNoWeaponSiteIsPatched) {
  StartPlugin({.config = ConfigLines({"WeaponRandomizer = false", "ReduceMeleeWeapons = true"})});
  ExpectNoSitePatched(kWeaponCallSites);
}

// Another edition has other code at a weapon site: nothing at all changes.
TEST(WeaponsEdition, ASiteWithoutItsCallLeavesTheWholeExecutableAlone) {
  EXPECT_TRUE(OtherCodeAtLeavesTheCodeAlone(0x6300BB,
                                            {.config = ConfigLines({"WeaponRandomizer = true"})}));
}
