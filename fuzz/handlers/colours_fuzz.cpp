// libFuzzer target: the colour handlers (the display colour builder and
// its two sites, vehicle paint and the palette, markers, pickup glows,
// explosion lights and the laser scope) through their sites and the entries
// of the routines they replace.
#include <cstdint>

#include "colours/colour_host.h"
#include "colours/colour_sites.h"
#include "fuzz/handler_fuzz.h"
#include "host/host_items.h"

namespace {

using namespace handler_fuzz;
using namespace handler_fuzz::table_names;

constexpr auto kHandlers = Rows(
    std::to_array<Handler>({
        {"HudColourRoutine", host::kBuildColour, M, B, 4, {I, I, I, I}, 0, true},
        {"HudColourCall", 0x558E2A, M, B, 4, {I, I, I, I}},
        {"HudColourCall", 0x558F06, M, B, 4, {I, I, I, I}},
        {"VehicleColourChoice", host::kChooseVehicleColours, M, Kind::kEntity, 2, {B, B}, 0, true},
        {"PaletteLoad", 0x4A4CBF, P, Kind::kNone, 0, {}, host::kLoadVehiclePalette},
        {"ScriptColourArgs", 0x458337, M, Kind::kScript, 2, {I, I}, host::kCollectParameters},
        {"MarkerColour", 0x570BDF, M, B, 0, {}, host::kDrawMarker},
    }),
    // The scope's glow, the pickups' glows and the other lights of one
    // call form.
    AtEverySite<kColourCallSites, host::kRegisterLight>(
        {"Light",
         0,
         P,
         Kind::kNone,
         16,
         {I, I, I, I, I, I, I, I, I, I, I, I, I, I, I, I},
         host::kRegisterLight}),
    AtEverySite<kColourCallSites, host::kRegisterExplosionLight>(
        {"ExplosionLight",
         0,
         P,
         Kind::kNone,
         16,
         {I, I, I, I, I, I, I, I, I, I, I, I, I, I, I, I},
         host::kRegisterExplosionLight}));

constexpr Range kWritable[] = {
    {host::kVehiclePalette, host::kVehiclePalette + 4 * host::kVehiclePaletteEntries},
    {host::kScriptParameters, host::kScriptParameters + 16 * 4},
};

constexpr Target kTarget{kHandlers, kWritable};
const Registration kRegistered{"colours", kTarget};

}  // namespace
