// The replay switch: the host's replay instruction becomes five NOPs.
#include "replays/replay_switch.h"

#include <cstdint>

#include "frame/host_sites.h"
#include "frame/patching.h"
#include "frame/settings.h"
#include "replays/replay_sites.h"

void InstallReplaySwitch() {
  if (!GeneralConfig.DisableReplays) return;
  static constexpr uint8_t kNops[5] = {0x90, 0x90, 0x90, 0x90, 0x90};
  PatchHostBytes(ListedSite(kReplayOtherPatches, kReplayInstruction), kNops, sizeof kNops);
}
