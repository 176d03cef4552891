// The host's credits: the plug-in's block goes before the line the host
// prints at one site of its credits drawing.
#include "credits/credits.h"

#include <cstdint>

#include "credits/credits_block.h"
#include "credits/credits_host.h"
#include "credits/credits_sites.h"
#include "frame/patching.h"
#include "frame/settings.h"
#include "host/call_forms.h"

namespace {

constexpr uint32_t kCreditsLineSite = 0x544842;  // plain, five arguments

// Size factors and the fifth argument travel as bits: loading a float into
// the FPU and storing it again could change a NaN's payload.
uint32_t PrintLine(uint32_t size_x, uint32_t size_y, const char16_t* text, int32_t* position,
                   uint32_t last) {
  return host::CallPlain<uint32_t>(host::kPrintCreditsLine, size_x, size_y, text, position, last);
}

// Replaces the host's credits line at 0x544842: prints the plug-in's title
// and lists through the host's own routine, then the host's line.
uint32_t HOST_PLAIN CreditsCall(uint32_t size_x, uint32_t size_y, const char16_t* text,
                                int32_t* position, uint32_t last) {
  PrintLine(kCreditsTitleSize, kCreditsTitleSize, kCreditsTitle, position, last);
  *position = CreditsPositionAfterStep(*position);
  for (const CreditsSection& section : kCreditsSections) {
    PrintLine(kCreditsHeadingSize, kCreditsHeadingSize, section.heading, position, last);
    for (const char16_t* name : section.names)
      PrintLine(kCreditsNameSize, kCreditsNameSize, name, position, last);
    *position = CreditsPositionAfterStep(*position);
  }
  return PrintLine(size_x, size_y, text, position, last);
}

}  // namespace

void InstallCredits() {
  if (!GeneralConfig.ModifyCredits) return;
  RedirectCall(ListedSite(kCreditsCallSites, kCreditsLineSite), CreditsCall);
}
