// libFuzzer target: the weapon and pickup handlers (gifts, the weapon held,
// the switch between two host routines, pickups created and collected)
// through their sites, under weapon records, load states and money taken
// from the input.
#include <cstdint>

#include "fuzz/handler_fuzz.h"
#include "host/host_items.h"
#include "substitute_host/weapons_fakes.h"
#include "weapons/pickup_tables.h"
#include "weapons/weapon_host.h"
#include "weapons/weapon_sites.h"

namespace {

using namespace handler_fuzz;
using namespace handler_fuzz::table_names;

constexpr auto kHandlers = Rows(
    std::to_array<Handler>({
        // The switch continues in one of two host routines, which take two
        // arguments here (their real form is not known).
        {"WeaponSiteSwitch", 0x5D4DBA, M, Kind::kEntity, 2, {I, I}},
    }),
    AtEverySite<kWeaponCallSites, host::kGiveWeapon>(
        {"GiveWeapon", 0, M, Kind::kPed, 3, {I, I, I}, host::kGiveWeapon}),
    AtEverySite<kWeaponCallSites, kSelectSiteRoutine>(
        {"SelectWeapon", 0, M, Kind::kPed, 1, {I}, host::kSelectWeaponSlot}),
    AtEverySite<kPickupCallSites, host::kCreatePickup>(
        {"PickupCreate", 0, P, Kind::kNone, 9, {F, F, F, Mo, I, I, I, I, I}, host::kCreatePickup}),
    AtEverySite<kPickupCallSites, host::kCollectPickup>(
        {"BriefcaseMoney", 0, P, Kind::kNone, 2, {Kind::kKnownInt, I}, host::kCollectPickup}));

// What the collection is given first: the briefcase's pickup (with and
// without bits above its 16), and others.
constexpr uint32_t kCollected[] = {kBriefcasePickup, 0x10000 + kBriefcasePickup,
                                   kBriefcasePickup + 1, 0};

constexpr Range kWritable[] = {
    // The host's load of requested models sets their load states.
    {host::kModelLoadStates, host::kModelLoadStateSize* host::kModelCount + host::kModelLoadStates},
};

constexpr const char* kWords[] = {"bankjo2", "range", "a"};

void LayOut(Reader& in) {
  const int records = in.Get<uint8_t>() % 6;
  for (int i = 0; i < records; ++i) {
    const int32_t type = in.Get<uint8_t>() % 37;
    const uint8_t what = in.Get<uint8_t>();
    substitute::SetWeaponRecordMissing(type, what & 1);
    substitute::SetWeaponRecordModel(
        type, (what & 2) ? AnyModel(in) : substitute::kWeaponRecordModelBase + type);
    substitute::SetWeaponRecordSlot(
        type, (what & 4) ? AnyInt(in) : substitute::kWeaponRecordSlotBase + type);
  }
  substitute::PlayerMoney() = AnyInt(in);
  substitute::SetPlayerInfoMissing(in.Get<uint8_t>() & 1);
  host::Var<uint32_t>(host::kSwitchFlag) = static_cast<uint32_t>(AnyInt(in));
  for (int i = 0; i < kPedCount; ++i) {
    host::Field<uint8_t>(Entity(i), host::kPedWeaponSlot) = in.Get<uint8_t>();
    if (in.Get<uint8_t>() % 4 == 0) host::EntityModel(Entity(i)) = -1;
  }
}

constexpr Target kTarget{kHandlers, kWritable, nullptr, LayOut, kWords, kCollected};
const Registration kRegistered{"weapons", kTarget};

}  // namespace
