// The population: the models the host streams in for new characters, the
// civilians and the police officers it constructs. A few mission scripts are
// recognised by name where a random model would break them.
#include <cstdint>

#include "characters/character_host.h"
#include "characters/character_randomizers.h"
#include "characters/character_sites.h"
#include "characters/model_lists.h"
#include "characters/ped_rules.h"
#include "frame/patching.h"
#include "frame/random.h"
#include "frame/settings.h"
#include "host/call_forms.h"
#include "host/host_items.h"

namespace {

// Sites and the host routines called there.
constexpr uint32_t kModelRequestSites[] = {0x40A4F2, 0x40A35F};  // 0x40E310
constexpr uint32_t kCivilianSites[] = {0x445EDF, 0x4496E0, 0x4529BF, 0x45E050,
                                       0x603D0C, 0x60464E, 0x621776};  // 0x4EAE00
constexpr uint32_t kCopSites[] = {0x4440A8, 0x4440CA, 0x445E8B, 0x449685,
                                  0x45296B, 0x53B731, 0x633107};  // 0x4ED720

// Draws that test readiness give up after this many and keep the host's.
constexpr int kReadyDraws = 21;

bool CiviliansKeepTheirModels() { return host::Var<int16_t>(host::kKeepCivilianModels) == 1; }

bool InCubanMission() { return host::RunningScriptIs("cuban2") || host::RunningScriptIs("cuban4"); }

// The running script matters only for requests of 85 and 86.
bool CubanRuleApplies(int32_t model) { return (model == 85 || model == 86) && InCubanMission(); }

// The first ready model of up to 21 draws; -1 when none was ready.
int32_t ReadyRandomPedModel(int32_t model) {
  const bool cuban = CubanRuleApplies(model);
  for (int i = 0; i < kReadyDraws; ++i) {
    const int32_t m = RandomPedModel(model, cuban);
    if (IsModelReady(m)) return m;
  }
  return -1;
}

// Replaces the host's model request in the population code at two sites:
// a random character model that is not loaded yet is requested instead, so
// that something new streams in. The flags are always 0.
void HOST_PLAIN ModelRequestCall(int32_t model, int32_t /*flags*/) {
  for (int i = 0; i < kReadyDraws; ++i) {
    int32_t m;
    do {
      m = RandomInt(kFirstCharacterModel, kLastCharacterModel);
    } while (m == kNeverDrawnModel);
    if (!IsModelReady(m)) {
      host::CallPlain<void>(host::kRequestModel, m, int32_t{0});
      return;
    }
  }
  host::CallPlain<void>(host::kRequestModel, model, int32_t{0});
}

// Replaces the host's construction of a civilian at seven sites: a random
// ready model, unless the host's model is one of 109 to 129 or the host
// wants civilians to keep theirs.
void* HOST_MEMBER CivilianCall(void* object, uint32_t type, int32_t model) {
  int32_t chosen = model;
  const int32_t m = ReadyRandomPedModel(model);
  if (m >= 0 && !IsSetApartModel(model) && !CiviliansKeepTheirModels()) chosen = m;
  host::CallMember<void*>(host::kConstructCivilian, object, type, chosen);
  return object;
}

// Replaces the same construction at three sites that are patched always:
// they must never get models 109 to 129, which become 7 (or 0) when the
// population is not randomized.
void* HOST_MEMBER CivilianFixCall(void* object, uint32_t type, int32_t model) {
  // Randomized only with the feature on, not by its sub-key alone.
  const bool randomize = PedConfig.PedRandomizer && PedConfig.RandomizeGenericPeds;
  int32_t chosen = model;
  if (randomize && !CiviliansKeepTheirModels()) {
    const int32_t m = ReadyRandomPedModel(model);
    if (m >= 0)
      chosen = m;
    else if (IsModelReady(0))
      chosen = 0;
  }
  if (IsSetApartModel(chosen)) {
    if (randomize)
      chosen = RandomPedModel(0, false);
    else
      chosen = IsModelReady(7) ? 7 : 0;
  }
  host::CallMember<void*>(host::kConstructCivilian, object, type, chosen);
  return object;
}

// Replaces the host's construction of a police officer at seven sites: a
// random kind of officer whose model can be loaded now.
void* HOST_MEMBER CopCall(void* object, uint32_t type, uint32_t second) {
  const PoliceKind& kind = RandomPoliceKind();
  // The load state alone says loaded; IsModelReady also tests the record.
  if (!IsModelLoaded(kind.model)) LoadModelNow(kind.model);
  const bool keep = !IsModelLoaded(kind.model) || !IsModelReady(kind.model) ||
                    type == kKeptOfficerType || (type == 0 && host::RunningScriptIs("protec3"));
  host::CallMember<void*>(host::kConstructCop, object, keep ? type : kind.type, second);
  return object;
}

}  // namespace

void InstallPedRandomizer() {
  if (PedConfig.PedRandomizer) {
    BuildPedSpecialCandidates(PedConfig.IncludePlayerModels);
    if (PedConfig.RandomizeGenericPeds) {
      RedirectCall(ListedSites(kCharacterCallSites, kModelRequestSites), ModelRequestCall);
      RedirectCall(ListedSites(kCharacterCallSites, kCivilianSites), CivilianCall);
    }
    if (PedConfig.RandomizeCopPeds) {
      RedirectCall(ListedSites(kCharacterCallSites, kCopSites), CopCall);
    }
  }
  // Always, whatever the keys say.
  RedirectCall(ListedSites(kCharacterCallSites, kCivilianFixSites), CivilianFixCall);
}
