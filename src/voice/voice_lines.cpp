// The host's loading of mission voice lines by name: each request plays a
// line drawn from the host's whole table, and the subtitle of the request
// is pointed at the subtitle of the line heard.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "frame/patching.h"
#include "frame/random.h"
#include "frame/settings.h"
#include "host/call_forms.h"
#include "voice/voice_host.h"
#include "voice/voice_line_rules.h"
#include "voice/voice_randomizer.h"
#include "voice/voice_sites.h"

constinit SubtitleKeyMap SubtitleMap;
constinit int32_t RingtoneLine = -1;

namespace {

constexpr uint32_t kVoiceLineSite = 0x45AB6B;  // member on the audio object, (slot, name)
constexpr uint32_t kSubtitleSites[] = {0x44AF4B, 0x45328A, 0x45A645};

// The phone's ring, loaded as a line; the one line that is never replaced.
constexpr std::string_view kRingLine = "mobring";
constexpr std::string_view kKeptLine = "rok2_01";

const char* HostLineName(int32_t line) {
  return host::Var<const char*>(host::kVoiceLineTable +
                                static_cast<uint32_t>(line) * host::kVoiceLineEntrySize);
}

void LowercaseCopy(std::string& text) {
  for (char& c : text) c = AsciiLower(c);
}

// Replaces the host's loading of a mission voice line at 0x45AB6B: loads a
// random line of the host's table instead, and with "MatchSubtitles"
// records which subtitle the requested line is to show.
uint32_t HOST_MEMBER VoiceLineCall(void* audio, uint32_t slot, char* name) {
  if (name == nullptr) return host::CallMember<uint32_t>(host::kLoadVoiceLine, audio, slot, name);
  int32_t d = DrawVoiceLine(RandomEngine);
  // The comparisons see the name as it arrives, before any lowercasing.
  if (VoiceLineConfig.LoopPhoneRingtone && name == kRingLine) {
    if (RingtoneLine == -1)
      RingtoneLine = d;
    else
      d = RingtoneLine;
  }
  const char* line = HostLineName(d);
  // Without a name in the table the request plays itself, with its own
  // subtitle.
  const bool kept = name == kKeptLine || line == nullptr;
  std::string chosen;
  try {
    chosen = kept ? name : line;
  } catch (...) {
    return host::CallMember<uint32_t>(host::kLoadVoiceLine, audio, slot, name);
  }
  if (VoiceLineConfig.MatchSubtitles) {
    // The host keeps the lowercase name.
    LowercaseInPlace(name);
    LowercaseCopy(chosen);
    const bool silent = line != nullptr && IsSilentVoiceLine(d);
    const SubtitleSwap swap = SubtitleSwapFor(name, chosen, silent);
    SubtitleMap.Set(swap.key, swap.shown);
  }
  return host::CallMember<uint32_t>(host::kLoadVoiceLine, audio, slot, chosen.c_str());
}

}  // namespace

void InstallVoiceLineRandomizer() {
  if (!VoiceLineConfig.VoiceLineRandomizer) return;
  RedirectCall(ListedSite(kVoiceCallSites, kVoiceLineSite), VoiceLineCall);
  if (!VoiceLineConfig.MatchSubtitles) return;
  RedirectCall(ListedSites(kVoiceCallSites, kSubtitleSites), TextLookupCall);
}
