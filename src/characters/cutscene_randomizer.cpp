// Special characters, which the host loads by name into reserved model
// slots for cutscenes and missions: a name listed in "CutsceneModels.txt"
// is swapped within its group, any other special name (with the ped
// randomizer on) for a random candidate. The slot's record then gets the
// requested name back, so scripts and cutscenes find the model they asked
// for.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "characters/character_host.h"
#include "characters/character_names.h"
#include "characters/character_randomizers.h"
#include "characters/character_sites.h"
#include "characters/cutscene_reader.h"
#include "characters/model_lists.h"
#include "frame/config.h"
#include "frame/patching.h"
#include "frame/random.h"
#include "frame/settings.h"
#include "host/call_forms.h"
#include "host/host_items.h"

constinit CutsceneGroupList CutsceneGroups;
constinit bool CutsceneModelsLoaded = false;

namespace {

// Sites and the host routine called there.
constexpr uint32_t kSpecialModelSites[] = {0x409A42, 0x4565D2};  // 0x40AA60

// Replaces the host's load of a model by name into a slot at two sites: the
// first group listing the name gives the substitute, else the ped
// randomizer's candidates for a special name. Both keys are read at every
// call.
void HOST_PLAIN SpecialModelCall(int32_t slot, const char* name, uint32_t third) {
  if (name == nullptr) {
    host::CallPlain<void>(host::kLoadSpecialModel, slot, name, third);
    return;
  }
  const characters::SavedName requested(name);
  const char* chosen = name;
  bool from_group = false;
  if (CutsceneConfig.CutsceneRandomizer && CutsceneModelsLoaded) {
    // One byte past the longest listed name tells a longer name apart.
    const std::string_view asked =
        characters::HostNameWithin(name, CutsceneGroups.LongestName() + 1);
    const std::span<const std::string_view> group = CutsceneGroups.GroupOf(asked);
    if (!group.empty()) {
      chosen =
          group[static_cast<size_t>(RandomInt(0, static_cast<int32_t>(group.size()) - 1))].data();
      from_group = true;
    }
  }
  if (!from_group && PedConfig.PedRandomizer && !PedSpecialCandidates.empty() && requested.whole &&
      IsSpecialModelName(requested.view()))
    chosen = PedSpecialCandidates.Draw().data();
  host::CallPlain<void>(host::kLoadSpecialModel, slot, chosen, third);
  host::CallPlain<void>(host::kLoadRequestedModels, int32_t{0});
  characters::WriteNamePadded(slot, requested);
}

}  // namespace

bool LoadCutsceneModels() {
  CutsceneGroups.Clear();
  try {
    const std::string& folder = DataFolderPath();
    if (folder.empty()) return false;
    const std::string path = folder + "CutsceneModels.txt";
    std::string bytes;
    if (!ReadWholeFile(path.c_str(), bytes)) return false;
    ConvertLineEnds(bytes);
    CutsceneGroups.Read(bytes);
    return true;
  } catch (...) {
    // Out of memory: no groups, and the groups are not used.
    CutsceneGroups.Clear();
    return false;
  }
}

void InstallCutsceneRandomizer() {
  if (!CutsceneConfig.CutsceneRandomizer && !PedConfig.PedRandomizer) return;
  RedirectCall(ListedSites(kCharacterCallSites, kSpecialModelSites), SpecialModelCall);
  CutsceneModelsLoaded = LoadCutsceneModels();
}
