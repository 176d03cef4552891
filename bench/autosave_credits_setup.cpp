/*
 * Starts the plug-in with both switches on, then pairs the handler behind each patched site with
 * the host routine it is compared to. The start has to come first, because HandlerAt aborts on a
 * site that still leads into the host's image.
 */
#include "autosave_credits_setup.h"

#include <cstdlib>

#include "autosave/autosave.h"
#include "bench/handler_at.h"
#include "frame/patching.h"
#include "substitute_host/autosave_credits_fakes.h"
#include "substitute_host/host_image.h"
#include "substitute_host/plugin_launcher.h"
#include "substitute_host/script_host.h"

namespace bench {

namespace {
constexpr uint32_t kCheckSite = 0x44FC32;
constexpr uint32_t kCreditsSite = 0x544842;

}  // namespace

FrameHandlers PrepareFrameHandlers() {
  substitute::StartPlugin(
      {.config = substitute::ConfigLines({"Autosave = true", "ModifyCredits = true"})});
  substitute::SetCommandRecording(false);
  substitute::SetCreditsRecording(false);

  FrameHandlers h;
  h.thread = substitute::NewScriptThread("main", 0);
  host::Field<uint8_t>(h.thread, 0x85) = 1;
  h.check = HandlerAt<GroupRoutine>(kCheckSite);
  h.group = HostRoutineAt<GroupRoutine>(substitute::kRunCommandOfGroup);
  h.credits = HandlerAt<CreditsRoutine>(kCreditsSite);
  h.line = HostRoutineAt<CreditsRoutine>(substitute::kPrintCreditsLine);
  // The measured end of a script is the unarmed case, so a pending autosave stops the program
  // here.
  if (AutosavePending) std::abort();
  return h;
}

}  // namespace bench
