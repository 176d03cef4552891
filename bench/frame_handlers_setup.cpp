/*
 * Starts the plug-in with both switches on and recording off, then gathers the patched handlers
 * and the host routines they are compared with. The sites can be followed only after the start,
 * when their calls have been redirected.
 */
#include "frame_handlers_setup.h"

#include <cstdlib>

#include "frame/autosave.h"
#include "frame/patching.h"
#include "substitute_host/frame_fakes.h"
#include "substitute_host/host_image.h"
#include "substitute_host/plugin_launcher.h"
#include "substitute_host/script_host.h"

namespace bench {

namespace {
constexpr uint32_t kCheckSite = 0x44FC32;
constexpr uint32_t kCreditsSite = 0x544842;

template <typename F>
F SiteTarget(uint32_t site) {
  return reinterpret_cast<F>(substitute::RelativeTarget(HostAddress(site)));
}
}  // namespace

FrameHandlers PrepareFrameHandlers() {
  substitute::StartPlugin(
      {.config = substitute::ConfigLines({"Autosave = true", "ModifyCredits = true"})});
  substitute::SetCommandRecording(false);
  substitute::SetCreditsRecording(false);

  FrameHandlers h;
  h.thread = substitute::NewScriptThread("main", 0);
  host::Field<uint8_t>(h.thread, 0x85) = 1;
  h.check = SiteTarget<GroupRoutine>(kCheckSite);
  // The constant is itself the routine's address, so no call has to be followed; the braces reject
  // a narrowing conversion.
  h.group = reinterpret_cast<GroupRoutine>(uintptr_t{substitute::kRunCommandOfGroup});
  h.credits = SiteTarget<CreditsRoutine>(kCreditsSite);
  h.line = reinterpret_cast<CreditsRoutine>(uintptr_t{substitute::kPrintCreditsLine});
  // A target still inside the host's image would make both sides of the comparison host code.
  if (substitute::InHostImage(reinterpret_cast<uintptr_t>(h.check)) ||
      substitute::InHostImage(reinterpret_cast<uintptr_t>(h.credits)) || AutosavePending)
    std::abort();
  return h;
}

}  // namespace bench
