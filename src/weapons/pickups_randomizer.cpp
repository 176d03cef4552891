// The host's creation of pickups in the world and of the pickup a dead
// character drops, and the player's collection of a briefcase.
#include <cstdint>
#include <limits>
#include <memory>
#include <random>

#include "frame/patching.h"
#include "frame/random.h"
#include "frame/settings.h"
#include "host/call_forms.h"
#include "host/host_items.h"
#include "weapons/pickup_tables.h"
#include "weapons/weapon_host.h"
#include "weapons/weapon_sites.h"
#include "weapons/weapons_randomizer.h"

constinit PickupCandidateList PickupCandidates;

namespace {

// The engine of "PickupsCustomSeed", seeded on its first use and then
// advanced for every replacement until the process ends. Its storage needs
// no constructor at load.
union PickupEngineSlot {
  constexpr PickupEngineSlot() : unset() {}
  ~PickupEngineSlot() {}
  char unset;
  std::mt19937 engine;
};
constinit PickupEngineSlot PickupSeedSlot;
constinit bool PickupSeedEngineSeeded = false;

std::mt19937& PickupSeedEngine() {
  if (!PickupSeedEngineSeeded) {
    std::construct_at(&PickupSeedSlot.engine, TextSeed(PickupConfig.PickupsCustomSeed));
    PickupSeedEngineSeeded = true;
  }
  return PickupSeedSlot.engine;
}

// Replaces the host's pickup creation 0x4418C0 at the creation sites (and
// the dropped weapon's): a replaceable model becomes a random candidate.
// The position is passed on as its bits, untouched by any float load.
uint32_t HOST_PLAIN PickupCreateCall(uint32_t x, uint32_t y, uint32_t z, int32_t model, uint32_t a5,
                                     uint32_t a6, uint32_t a7, uint32_t a8, uint32_t a9) {
  if (PickupReplaceable(model))
    model = PickupConfig.PickupsCustomSeedSet
                ? ReplacementPickup(PickupSeedEngine(), PickupCandidates, model)
                : ReplacementPickup(RandomEngine, PickupCandidates, model);
  return host::CallPlain<uint32_t>(host::kCreatePickup, x, y, z, model, a5, a6, a7, a8, a9);
}

// The briefcase's money: a player character's record gains `amount`,
// without passing the largest balance.
void AddBriefcaseMoney(int32_t amount) {
  void* character = host::CallPlain<void*>(host::kPlayerCharacter);
  if (character == nullptr) return;
  const uint32_t record = host::CallWithObjectTwice(host::kPlayerInfoOf, character);
  if (record == 0) return;
  int32_t& money =
      host::Field<int32_t>(reinterpret_cast<void*>(uintptr_t{record}), host::kPlayerMoney);
  constexpr int32_t kMost = std::numeric_limits<int32_t>::max();
  money = money > kMost - amount ? kMost : money + amount;
}

// Replaces the host's collection 0x43D910 at the collection sites: a
// briefcase that the player collects pays 1 to 500 more, before the host's
// own handling runs.
uint32_t HOST_PLAIN BriefcaseMoneyCall(uint32_t first, uint32_t second) {
  if ((first & 0xFFFF) == static_cast<uint32_t>(kBriefcasePickup) &&
      host::CallPlain<void*>(host::kPlayerCharacter) != nullptr)
    AddBriefcaseMoney(RandomInt(1, 500));
  return host::CallPlain<uint32_t>(host::kCollectPickup, first, second);
}

}  // namespace

void InstallPickupsRandomizer() {
  if (!PickupConfig.PickupsRandomizer) return;
  PickupCandidates = BuildPickupCandidates(PickupConfig);
  if (PickupCandidates.size == 0) return;
  RedirectCall(ListedSites(kPickupCallSites, 0, kPickupCreateSiteCount), PickupCreateCall);
  if (PickupConfig.RandomizePedWeaponDrops)
    RedirectCall(ListedSite(kPickupCallSites, kWeaponDropSite), PickupCreateCall);
  if (PickupConfig.MoneyInBriefcase)
    RedirectCall(ListedSites(kPickupCallSites, kPickupCollectFirstRow), BriefcaseMoneyCall);
}
