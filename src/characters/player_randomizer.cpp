// The player's outfit changes: the host dresses the player by outfit name
// and later checks the model by that name, so the player gets a random
// outfit or special character whose record keeps the name the host asked
// for. Optionally again at each fade to black. Also one script condition of
// "serg2" that a changed model would leave false.
#include <cstdint>
#include <cstring>

#include "characters/character_host.h"
#include "characters/character_names.h"
#include "characters/character_randomizers.h"
#include "characters/character_sites.h"
#include "characters/model_lists.h"
#include "frame/patching.h"
#include "frame/random.h"
#include "frame/settings.h"
#include "host/call_forms.h"
#include "host/host_items.h"

constinit int32_t LastFadeLevel = -1;

namespace {

// Sites and the host routines called there.
constexpr uint32_t kOutfitSites[] = {0x42BDDC, 0x42C1C7, 0x42C3C9, 0x45D35A};  // 0x4EF030
constexpr uint32_t kConditionSite = 0x6320BC;                                  // 0x463F00
constexpr uint32_t kFadeSite = 0x4A6133;                                       // 0x4A7060

constexpr uint8_t kFullyFaded = 255;

// A script thread's name is exactly `name`.
bool ScriptNamed(const void* script, const char* name) {
  if (script == nullptr) return false;
  const char* own = static_cast<const char*>(script) + host::kScriptName;
  return std::strncmp(own, name, host::kScriptNameLength + 1) == 0;
}

// Replaces the host's dressing of the player at four sites: the player gets
// a random candidate, and model 0's record the outfit name the host asked.
uint32_t HOST_MEMBER PlayerOutfitCall(void* player, const char* name) {
  if (name == nullptr) return host::CallMember<uint32_t>(host::kDressPlayer, player, name);
  const characters::SavedName requested(name);
  const std::string_view pick = PlayerCandidates.Draw();
  const uint32_t result = host::CallMember<uint32_t>(host::kDressPlayer, player, pick.data());
  host::CallPlain<void>(host::kLoadRequestedModels, int32_t{0});
  characters::WriteNameWithTerminator(host::kPlayerModelSlot, requested.bytes,
                                      requested.size_with_terminator());
  return result;
}

// Replaces the host's recording of a condition's result at 0x6320BC: in
// "serg2" the condition the player's model decides is taken as true.
uint32_t HOST_MEMBER ConditionResultCall(void* script, uint32_t value) {
  if (ScriptNamed(script, "serg2") && (value & 0xFF) == 0) value = 1;
  return host::CallMember<uint32_t>(host::kRecordCondition, script, value);
}

// The player gets a random candidate's model under a random outfit's name.
void DressAfterFade() {
  const std::string_view pick = PlayerCandidates.Draw();
  host::CallPlain<void>(host::kLoadPlayerModel, pick.data());
  host::CallPlain<void>(host::kLoadRequestedModels, int32_t{0});
  const int32_t k = RandomInt(0, static_cast<int32_t>(PlayerOutfitNames.size()) - 1);
  const std::string_view outfit = PlayerOutfitNames[static_cast<size_t>(k)];
  characters::WriteNameWithTerminator(host::kPlayerModelSlot, outfit.data(), outfit.size() + 1);
}

// Kept apart from FadeCall, which the host calls over and over, so that its
// common path stays a byte read, a compare, a store and the host's call.
[[gnu::noinline, gnu::cold]] uint32_t DressAfterFadeThenStep() {
  if (host::CallPlain<void*>(host::kPlayerCharacter) != nullptr) DressAfterFade();
  return host::CallPlain<uint32_t>(host::kFadeStep);
}

// Replaces the host's call of its fade step at 0x4A6133, made over and over
// during play: once each time the screen has become fully faded, the player
// is dressed anew (when there is a player).
uint32_t HOST_PLAIN FadeCall() {
  const int32_t level = host::Var<uint8_t>(host::kFadeLevel);
  const int32_t last = LastFadeLevel;
  LastFadeLevel = level;
  if (level != last && level == kFullyFaded) [[unlikely]]
    return DressAfterFadeThenStep();
  return host::CallPlain<uint32_t>(host::kFadeStep);
}

}  // namespace

void InstallPlayerRandomizer() {
  if (!PlayerConfig.PlayerRandomizer) return;
  BuildPlayerCandidates(PlayerConfig.RandomizePlayerOutfits, PlayerConfig.IncludeSpecialModels);
  if (PlayerCandidates.empty()) return;
  RedirectCall(ListedSites(kCharacterCallSites, kOutfitSites), PlayerOutfitCall);
  RedirectCall(ListedSite(kCharacterCallSites, kConditionSite), ConditionResultCall);
  if (PlayerConfig.RandomizeOnFades)
    RedirectCall(ListedSite(kCharacterCallSites, kFadeSite), FadeCall);
}
