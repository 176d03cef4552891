// The weapon and pickups scenarios of the Wine check: the stand-in lays out
// the original sites and fake host routines, loads the real plug-in under
// the scenario's "config.cfg", checks which weapon and pickup sites it
// redirected, and calls the handlers through their sites as the host does.
//
//   weapons        "WeaponRandomizer" and "ReduceMeleeWeapons" true
//   pickups        every kind, drops, briefcase money and a custom seed
//   pickups-bare   only health, without drops and briefcase money
//   pickups-none   drops and briefcase money but no kind: nothing patched
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

#include "host/host_items.h"
#include "weapons/pickup_tables.h"
#include "weapons/weapon_groups.h"
#include "weapons/weapon_routines.h"
#include "weapons/weapon_sites.h"
#include "wine_check/standin.h"

namespace {

// Gives direct access to the process's own memory at a host address, with no check, so the address
// must already be mapped and writable.
template <typename T>
T& Var(uintptr_t address) {
  return *reinterpret_cast<T*>(address);
}

// --- The host, as far as the handlers see it ------------------------------

using host::kGiveWeapon;
using host::kWeaponInfo;
constexpr uint32_t kSelectSlot = host::kSelectWeaponSlot;
using host::kCollectPickup;
using host::kCreatePickup;
using host::kIsPlayer;
using host::kPlayerCharacter;
using host::kPlayerInfoOf;
using host::kSwitchFlag;
using host::kSwitchIfClear;
using host::kSwitchIfSet;
constexpr uint32_t kLoadStates = host::kModelLoadStates;
using host::kRequestModel;
constexpr uint32_t kLoadRequested = host::kLoadRequestedModels;

// Each fake returns its own value, so the EAX that comes back through a site tells both which
// routine ran and that the handler passed its result on unchanged.
constexpr uint32_t kGiveResult = 0x61BE0001;
constexpr uint32_t kSelectResult = 0x5E1E0002;
constexpr uint32_t kSetResult = 0x5E70003;
constexpr uint32_t kClearResult = 0x5C10004;
constexpr uint32_t kCreateResult = 0xC7EA0005;
constexpr uint32_t kCollectResult = 0xC011006;

// A zero-filled block with just the fields the checks need: the 16-bit model at 0x5C and the slot
// byte at 0x504. A new one therefore starts with slot 0.
struct Ped {
  uint8_t bytes[0x600] = {};
  explicit Ped(int16_t model) { std::memcpy(bytes + 0x5C, &model, 2); }
  uint8_t slot() const { return bytes[0x504]; }
};

Ped Player(0);
// One record for each type from 0 to 36, with the model at 0x54 and the slot at 0x60.
uint8_t Records[37][0x70];
uint8_t PlayerInfo[0x100];

// The type is not checked here; it must lie in 0 to 36.
int32_t& RecordSlot(int32_t type) { return *reinterpret_cast<int32_t*>(Records[type] + 0x60); }
int32_t& Money() { return *reinterpret_cast<int32_t*>(PlayerInfo + 0xA0); }

// What the fakes saw last.
struct Seen {
  const void* object = nullptr;
  // Nine entries, because the creation routine takes nine arguments; entries a fake does not fill
  // are 0.
  uint32_t args[9] = {};
  // The meaning depends on the fake: the record's slot during a give, the return address in a
  // switch, the balance during a collection.
  uint32_t extra = 0;
  int calls = 0;
};
Seen Given, Selected, Switched, Created, Collected, InfoAsked;
// Never reset, so it counts every request since the plug-in was loaded, not the number of
// different models.
int Requests = 0;
int UnknownCalls = 0;

uint8_t* __attribute__((cdecl)) FakeWeaponInfo(int32_t type) {
  return type >= 0 && type <= 36 ? Records[type] : nullptr;
}
// Reads the record's slot during the call, because the handler changes it only for that time; a
// look afterwards would show just the restored value. The character is left untouched, so a new
// slot byte in it comes from the handler.
uint32_t __attribute__((thiscall)) FakeGive(void* ped, int32_t type, int32_t ammo, int32_t third) {
  Given = {ped,
           {static_cast<uint32_t>(type), static_cast<uint32_t>(ammo), static_cast<uint32_t>(third)},
           type >= 0 && type <= 36 ? static_cast<uint32_t>(RecordSlot(type)) : 0,
           Given.calls + 1};
  return kGiveResult;
}
uint32_t __attribute__((thiscall)) FakeSelect(void* ped, int32_t slot) {
  Selected = {ped, {static_cast<uint32_t>(slot)}, 0, Selected.calls + 1};
  return kSelectResult;
}
// The third entry, 1 here and 0 in the other fake, tells the two routines apart. The return
// address must be taken in the fake itself; it matches a direct call's only if the handler jumps
// here rather than making a call of its own.
uint32_t __attribute__((thiscall)) FakeSwitchSet(void* object, uint32_t a, uint32_t b) {
  Switched = {object, {a, b, 1}, Bits(__builtin_return_address(0)), Switched.calls + 1};
  return kSetResult;
}
uint32_t __attribute__((thiscall)) FakeSwitchClear(void* object, uint32_t a, uint32_t b) {
  Switched = {object, {a, b, 0}, Bits(__builtin_return_address(0)), Switched.calls + 1};
  return kClearResult;
}
// The player is known by address alone, so a separate Ped with the same model still counts as
// another character.
uint8_t __attribute__((thiscall)) FakeIsPlayer(void* ped) { return ped == &Player ? 1 : 0; }
void* __attribute__((cdecl)) FakePlayerCharacter() { return &Player; }
uint32_t __attribute__((cdecl))
FakeCreate(uint32_t x, uint32_t y, uint32_t z, uint32_t model, uint32_t a5, uint32_t a6,
           uint32_t a7, uint32_t a8, uint32_t a9) {
  Created = {nullptr, {x, y, z, model, a5, a6, a7, a8, a9}, 0, Created.calls + 1};
  return kCreateResult;
}
// Keeps the balance as it stands on entry, which shows whether the money was added before or after
// the host's routine.
uint32_t __attribute__((cdecl)) FakeCollect(uint32_t first, uint32_t second) {
  Collected = {nullptr, {first, second}, static_cast<uint32_t>(Money()), Collected.calls + 1};
  return kCollectResult;
}
// With regparm(3) the first three arguments arrive in EAX, EDX and ECX. The two unnamed ones only
// fill the first two registers, so that the third is ECX and the fourth comes from the stack,
// which the caller cleans up.
uint8_t* __attribute__((regparm(3))) FakePlayerInfo(uint32_t, uint32_t, void* ecx, void* arg) {
  InfoAsked = {ecx, {Bits(arg)}, 0, InfoAsked.calls + 1};
  return PlayerInfo;
}
void __attribute__((cdecl)) FakeRequest(int32_t, int32_t) { ++Requests; }
void __attribute__((cdecl)) FakeLoadRequested(int32_t) {}
void __attribute__((cdecl)) FakeUnknownCallee() { ++UnknownCalls; }

// Types 0 to 36, slots 40 to 76 and models 300 to 336 do not overlap, so a handler that mixes them
// up gives a visibly wrong number. Type 22, for example, has slot 62 and model 322.
void LayOutFakes() {
  for (int32_t t = 0; t <= 36; ++t) {
    const int32_t model = 300 + t;
    std::memcpy(Records[t] + 0x54, &model, 4);
    RecordSlot(t) = 40 + t;
  }
  PlaceRoutine(kWeaponInfo, FakeWeaponInfo);
  PlaceRoutine(kGiveWeapon, FakeGive);
  PlaceRoutine(kSelectSlot, FakeSelect);
  PlaceRoutine(kSwitchIfSet, FakeSwitchSet);
  PlaceRoutine(kSwitchIfClear, FakeSwitchClear);
  PlaceRoutine(kIsPlayer, FakeIsPlayer);
  PlaceRoutine(kPlayerCharacter, FakePlayerCharacter);
  PlaceRoutine(kCreatePickup, FakeCreate);
  PlaceRoutine(kCollectPickup, FakeCollect);
  PlaceRoutine(kPlayerInfoOf, FakePlayerInfo);
  PlaceRoutine(kRequestModel, FakeRequest);
  PlaceRoutine(kLoadRequested, FakeLoadRequested);
  // These are the routines the select and switch sites called originally. The handlers replace
  // them, so a call that still arrives here is counted as an error.
  PlaceRoutine(kSelectSiteRoutine, FakeUnknownCallee);
  PlaceRoutine(kSwitchSiteRoutine, FakeUnknownCallee);
}

// --- Checks ----------------------------------------------------------------

void CheckSites(const std::string& what, const HostCallSite* begin, const HostCallSite* end,
                bool patched) {
  // Gathers every failing site first, so that one check reports them all by address.
  std::string wrong;
  for (const HostCallSite* s = begin; s != end; ++s) {
    // A redirected site must lead out of the host; one left alone must still reach exactly the
    // routine its table row names.
    const bool ok = patched ? CallsOutOfHost(s->site) : RelativeTarget(s->site) == s->routine;
    if (!ok) wrong += (wrong.empty() ? "" : ", ") + Hex(s->site);
  }
  Check(wrong.empty(), what + (patched ? ": redirected into the plug-in" : ": left alone"), wrong);
}

void CheckWeapons() {
  const HostCallSite* sites = kWeaponCallSites;
  CheckSites("the 50 weapon sites", sites, sites + std::size(kWeaponCallSites), true);
  CheckSites("the pickup sites", kPickupCallSites, kPickupCallSites + std::size(kPickupCallSites),
             false);

  // A character other than the player, at every give site.
  bool allowed = true, form = true, slots = true;
  // The table starts with the give sites, and the select sites follow directly; the index sums
  // further down rely on that order.
  for (size_t i = 0; i < kGiveSiteCount; ++i) {
    Ped ped(20);
    // The handler answers with the type it gave, not with the host's result, so this value can be
    // compared with what the fake received.
    const uint32_t given = CallThroughSite("give", sites[i].site, &ped, {22u, 90u, 0x33u});
    allowed = allowed && WeaponAllowed(static_cast<int32_t>(given), {false, false});
    form = form && Given.object == &ped && Given.args[0] == given && Given.args[1] == 90 &&
           Given.args[2] == 0x33;
    // If type 17 is drawn for the requested 22, the fake must see slot 62 in record 17, the
    // character must hold 62, and the record must be back at 57 afterwards.
    slots = slots && Given.extra == 62 && ped.slot() == 62 &&
            RecordSlot(static_cast<int32_t>(given)) == 40 + static_cast<int32_t>(given);
  }
  Check(allowed, "a character other than the player gets an allowed random type");
  Check(form, "the host's give gets the character, the type given and the host's ammunition");
  Check(slots, "the type given goes into the requested type's slot; the record is restored");
  Check(Requests == 20, "every weapon model not loaded is requested", std::to_string(Requests));

  const uint32_t kept =
      CallThroughSite("give to the player", sites[0].site, &Player, {22u, 9u, 0u});
  Check(kept == 22 && Given.args[0] == 22, "the player gets the host's type", Hex(kept));

  // Select: an ordinary character keeps its slot; the player in "range"
  // holds type 17's slot for type 3.
  Ped ordinary(50);
  // Slot 7 differs from both the requested 3 and that type's slot 43, so only the character's own
  // slot can pass.
  ordinary.bytes[0x504] = 7;
  uint32_t eax = CallThroughSite("select", sites[kGiveSiteCount].site, &ordinary, {3u});
  Check(eax == kSelectResult && Selected.object == &ordinary && Selected.args[0] == 7,
        "an ordinary character keeps its slot", std::to_string(Selected.args[0]));
  uint8_t script[0x20] = {};
  // Six bytes include the terminating zero of the name.
  std::memcpy(script + 8, "range", 6);
  Var<uint32_t>(0x975338) = Bits(script);
  eax = CallThroughSite("select", sites[kGiveSiteCount + kSelectSiteCount - 1].site, &Player, {3u});
  Check(eax == kSelectResult && Selected.args[0] == 57, "the player in range holds type 17's slot",
        std::to_string(Selected.args[0]));
  // Cleared so that the selects below run outside "range" and no pointer to the local buffer stays
  // behind.
  Var<uint32_t>(0x975338) = 0;
  bool every_select = true;
  for (size_t i = kGiveSiteCount; i < kGiveSiteCount + kSelectSiteCount; ++i) {
    Ped ped(2);
    CallThroughSite("select", sites[i].site, &ped, {8u});
    every_select = every_select && Selected.object == &ped && Selected.args[0] == 48;
  }
  Check(every_select, "every select site selects the slot of the type for models 0 to 4");

  // The switch, against a direct call of the same routine.
  uint8_t object[8];
  // The value 5 shows that any non-zero flag counts as set, not just 1.
  for (uint32_t flag : {0u, 5u}) {
    Var<uint32_t>(kSwitchFlag) = flag;
    eax = CallThroughSite("switch", kWeaponSwitchSite, object, {0xA1u, 0xB2u});
    // Copied before the direct call below overwrites the record.
    const Seen through = Switched;
    uint32_t removed = 0;
    const uint32_t args[2] = {0xA1u, 0xB2u};
    hqx_invoke(flag ? kSwitchIfSet : kSwitchIfClear, Bits(object), args, 2, &removed);
    Check(eax == (flag ? kSetResult : kClearResult) && through.object == object &&
              through.args[0] == 0xA1 && through.args[1] == 0xB2 &&
              through.args[2] == (flag ? 1u : 0u) && through.extra == Switched.extra,
          std::string("the switch goes on in ") + (flag ? "0x5C6A20" : "0x5C69D0") +
              " with the host's object, arguments and return address");
  }
  // Stands last because the counter covers all the calls above.
  Check(UnknownCalls == 0, "no handler calls a site's unknown callee");
}

void CheckPickups(const std::string& scenario) {
  const HostCallSite* sites = kPickupCallSites;
  const bool none = scenario == "pickups-none";
  const bool full = scenario == "pickups";
  CheckSites("the weapon sites", kWeaponCallSites, kWeaponCallSites + std::size(kWeaponCallSites),
             false);
  CheckSites("the creation sites", sites, sites + kPickupCreateSiteCount, !none);
  CheckSites("the dead character's weapon site", sites + kPickupCreateSiteCount,
             sites + kPickupCollectFirstRow, full);
  CheckSites("the collection sites", sites + kPickupCollectFirstRow,
             sites + std::size(kPickupCallSites), full);
  if (none) return;

  // The custom seed's sequence, or health for every replaceable model.
  PickupSettings all;
  all.EnableWeapons = all.EnableHealth = all.EnableArmour = all.EnableAdrenaline =
      all.EnableBribes = all.EnableCellphone = all.EnableBriefcase = all.EnableKeycard = true;
  const PickupCandidateList candidates = BuildPickupCandidates(all);
  // The reference matches only while both generators draw in step: no creation call may come
  // before this loop, and a model that is not replaceable must use up no draw on either side.
  std::mt19937 reference(TextSeed("wine"));
  bool same = true, rest = true;
  const int32_t models[] = {259, 273, 291, 508, 100, 335};
  for (size_t i = 0; i < std::size(models) * 2; ++i) {
    const int32_t m = models[i % std::size(models)];
    // The full scenario also goes through the dead character's weapon site; in the bare one that
    // site is not redirected, so only creation sites are used.
    const size_t row = full ? i % kPickupCollectFirstRow : i % kPickupCreateSiteCount;
    const uint32_t eax =
        CallThroughSite("create", sites[row].site, nullptr,
                        {0x3F800000u, 2u, 3u, static_cast<uint32_t>(m), 5u, 6u, 7u, 8u, 9u});
    int32_t expected = m;
    if (PickupReplaceable(m))
      expected = full ? candidates.models[static_cast<size_t>(RandomInt(reference, 0, 38))]
                      : kHealthPickup;
    same = same && Created.args[3] == static_cast<uint32_t>(expected);
    rest = rest && eax == kCreateResult && Created.args[0] == 0x3F800000u && Created.args[1] == 2 &&
           Created.args[2] == 3 && Created.args[4] == 5 && Created.args[8] == 9;
  }
  Check(same, full ? "pickups follow the custom seed" : "every replaceable pickup becomes health");
  Check(rest, "the position, the other arguments and the host's result pass unchanged");
  if (!full) return;

  Money() = 100;
  // The low 16 bits of 0x0001014F are 335, the briefcase model, and a higher bit is set as well,
  // so the handler has to ignore the upper half yet pass the whole value on.
  const uint32_t eax =
      CallThroughSite("collect", sites[kPickupCollectFirstRow].site, nullptr, {0x0001014Fu, 4u});
  Check(eax == kCollectResult && Collected.args[0] == 0x0001014Fu && Collected.args[1] == 4,
        "the host's collection runs with its arguments");
  // Starting from 100, the sum lies in 101 to 600; the fake having seen the final balance proves
  // the order.
  Check(Money() >= 101 && Money() <= 600 && Collected.extra == static_cast<uint32_t>(Money()),
        "a briefcase adds 1 to 500 before the host's collection", std::to_string(Money()));
  Check(InfoAsked.object == &Player && InfoAsked.args[0] == Bits(&Player),
        "the player's record is asked for with the character in ECX and on the stack");
  // One below the largest value, so any addition from 2 to 500 would overflow without the limit.
  Money() = 2147483647 - 1;
  CallThroughSite("collect", sites[kPickupCollectFirstRow + 2].site, nullptr, {335u, 0u});
  Check(Money() == 2147483647, "the balance stops at the largest value");
}

}  // namespace

bool IsWeaponsScenario(const std::string& scenario) {
  return scenario == "weapons" || scenario == "pickups" || scenario == "pickups-bare" ||
         scenario == "pickups-none";
}

// The original calls and the fakes must be in place before the load, since the plug-in patches
// those sites then. A failure up to that point ends the run, as calls through the sites would
// prove nothing. The result is 0 or 1, not a count.
int RunWeaponsScenario(const std::string& scenario, const std::wstring& plugin_path) {
  LayOutOriginalCalls();
  LayOutFakes();
  Check(SetHostProtections(), "host protections set");
  Check(LoadLibraryW(plugin_path.c_str()) != nullptr, "plug-in loads");
  if (FailureCount()) return 1;
  if (scenario == "weapons")
    CheckWeapons();
  else
    CheckPickups(scenario);
  return FailureCount() == 0 ? 0 : 1;
}
