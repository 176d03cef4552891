/*
 * Starts the plug-in with the colour switches on, quiets the light fakes and sets the process
 * clock to a fixed value before any handler is called. It then collects the pointers and sends one
 * display colour and the wanted number of light identifiers through the handlers, so that the
 * measured calls meet known keys.
 */
#include "colour_setup.h"

#include <cstdlib>

#include "bench/handler_at.h"
#include "colours/colour_host.h"
#include "frame/patching.h"
#include "substitute_host/colour_fakes.h"
#include "substitute_host/host_image.h"
#include "substitute_host/kernel32_shim.h"
#include "substitute_host/plugin_launcher.h"

namespace bench {

namespace {
constexpr uint32_t kPickupGlowSite = 0x43F8A8;

// Takes an address already converted by HostAddress and, unlike HandlerAt, accepts a target inside
// the host's image.
template <typename F>
F Target(uintptr_t jump_or_call) {
  return reinterpret_cast<F>(substitute::RelativeTarget(jump_or_call));
}
}  // namespace

ColourLoop PrepareColourLoop(int identifiers) {
  substitute::StartPlugin(
      {.config = substitute::ConfigLines(
           {"RandomizeVehicleColours = true", "RandomizeHUDColours = true",
            "RandomizeMarkerColours = true", "RandomizePickupColours = true",
            "RandomizeExplosionColours = true", "RandomizeLazerScopeColour = true"})});
  substitute::QuietLightRoutines();
  shim::SetProcessClock(123456);

  ColourLoop loop;
  loop.host_build = Target<BuildRoutine>(HostAddress(host::kDisplayColourSiteRoutine));
  loop.routine = HandlerAt<BuildRoutine>(host::kBuildColour);
  loop.host_light = Target<LightRoutine>(HostAddress(host::kRegisterLight));
  loop.pickup = HandlerAt<LightRoutine>(kPickupGlowSite);

  uint8_t colour[4];
  loop.routine(colour, 10, 20, 30, 255);
  // Evenly spaced identifiers that share their low 12 bits, as addresses of
  // host objects may: the index must not depend on the low bits alone.
  for (int i = 0; i < identifiers; ++i)
    CallLight(loop.pickup, 0x10000 + static_cast<uint32_t>(i) * 0x1000u);
  // Picks one from the middle of those just registered: for 10000 identifiers, 0x10000 + 5000 *
  // 0x1000 = 0x1398000.
  loop.known_id = 0x10000 + static_cast<uint32_t>(identifiers / 2) * 0x1000u;
  return loop;
}

}  // namespace bench
