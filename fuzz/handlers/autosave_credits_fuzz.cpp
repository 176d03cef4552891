// libFuzzer target: the handlers of the autosave (the command group hook and
// the arming command) and of the credits through their sites, under thread
// bytes, the player and the slot taken from the input.
#include <cstdint>

#include "autosave/autosave_host.h"
#include "credits/credits_host.h"
#include "fuzz/handler_fuzz.h"
#include "host/host_items.h"

namespace {

using namespace handler_fuzz;
using namespace handler_fuzz::table_names;

constexpr Handler kHandlers[] = {
    {"AutosaveCheck", 0x44FC32, M, Kind::kScript, 1, {I}, host::kRunCommandOfGroup},
    {"AutosaveArm", 0x456992, M, Kind::kScript, 2, {I, I}, host::kCollectParameters},
    {"Credits",
     0x544842,
     P,
     Kind::kNone,
     5,
     {F, F, Kind::kText, Kind::kWord, I},
     host::kPrintCreditsLine},
};

constexpr Range kWritable[] = {{0, 0}};

constexpr const char* kWords[] = {"usj", "us", "usj2", "main"};

constexpr Target kTarget{kHandlers, kWritable, nullptr, nullptr, kWords};
const Registration kRegistered{"autosave_credits", kTarget};

}  // namespace
