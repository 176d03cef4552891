// libFuzzer target: the character handlers (outfits, the "serg2"
// condition, fades, model requests, civilians, police officers and special
// characters loaded by name) through their sites, under model records, load
// states and names taken from the input.
#include <cstdint>

#include "characters/character_host.h"
#include "characters/character_sites.h"
#include "fuzz/handler_fuzz.h"
#include "host/host_items.h"
#include "substitute_host/character_fakes.h"

namespace {

using namespace handler_fuzz;
using namespace handler_fuzz::table_names;

// Lists call sites with the argument kinds to feed them, and builds from the fuzz input the host
// state those calls run in. Rows written with site 0 take their addresses from the character site
// table, by the routine named in the template. Registration ties the rows, name list and LayOut to
// the name that the entry point looks up.
constexpr auto kHandlers =
    Rows(std::to_array<Handler>({
             {"ConditionResult", 0x6320BC, M, Kind::kScript, 1, {I}, host::kRecordCondition},
             {"Fade", 0x4A6133, P, Kind::kNone, 0, {}, host::kFadeStep},
             {"SpecialModel", 0x409A42, P, Kind::kNone, 3, {Mo, N, I}, host::kLoadSpecialModel},
             {"SpecialModel", 0x4565D2, P, Kind::kNone, 3, {Mo, N, I}, host::kLoadSpecialModel},
         }),
         AtEverySite<kCharacterCallSites, host::kDressPlayer>(
             {"PlayerOutfit", 0, M, Kind::kPed, 1, {N}, host::kDressPlayer}),
         AtEverySite<kCharacterCallSites, host::kRequestModel>(
             {"ModelRequest", 0, P, Kind::kNone, 2, {Mo, I}, host::kRequestModel}),
         // The civilians, randomized or fixed.
         AtEverySite<kCharacterCallSites, host::kConstructCivilian>(
             {"Civilian", 0, M, Kind::kMemory, 2, {I, Mo}, host::kConstructCivilian}),
         AtEverySite<kCharacterCallSites, host::kConstructCop>(
             {"Cop", 0, M, Kind::kMemory, 2, {I, I}, host::kConstructCop}));

constexpr Range kWritable[] = {
    // The host's load of requested models sets their load states.
    {host::kModelLoadStates, host::kModelLoadStateSize* host::kModelCount + host::kModelLoadStates},
};

// Mixed cases and one name of 35 characters, so that copying and matching of names meet overlong
// input.
constexpr const char* kNames[] = {
    "sam",    "bgb",     "burger", "sgoona", "igken",
    "PLAYER", "PLAYER2", "PLAY11", "cgona",  "a_name_longer_than_twenty_one_bytes",
    "serg2",  "cuban2",  "cuban4", "protec3"};

void LayOut(Reader& in) {
  // Has to come first: the changes below are made to the records it lays out.
  substitute::LayOutModelRecords();
  const int records = in.Get<uint8_t>() % 8;
  for (int i = 0; i < records; ++i) {
    const int32_t model = in.Get<uint8_t>() % substitute::kModelRecordCount;
    // The low bits act independently: 2 marks the model not ready, 6 marks it ready, and 3 makes
    // it both absent and not ready.
    const uint8_t what = in.Get<uint8_t>();
    if (what & 1) substitute::SetModelRecordPresent(model, false);
    if (what & 2) substitute::SetModelsReady({model}, what & 4);
  }
  // Follows the loop, so on an odd byte readiness for all is set last.
  if (in.Get<uint8_t>() & 1) substitute::SetEveryModelReady(true);
  substitute::SetLoadableModels({AnyModel(in), AnyModel(in), in.Get<uint8_t>() % 237});
  host::Var<int16_t>(host::kKeepCivilianModels) = static_cast<int16_t>(in.Get<uint8_t>() % 3);
  // An odd byte gives level 255 and reads no further; an even one takes the next byte as the
  // level.
  host::Var<uint8_t>(host::kFadeLevel) = in.Get<uint8_t>() & 1 ? 255 : in.Get<uint8_t>();
}

constexpr Target kTarget{kHandlers, kWritable, nullptr, LayOut, kNames};
const Registration kRegistered{"characters", kTarget};

}  // namespace
