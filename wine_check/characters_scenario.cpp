// The Wine check's "characters" scenario: the character handlers of the real
// plug-in called through their sites as the host calls them, with fake host
// routines and model records behind them, checking call forms, results and
// the names written back.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

#include "characters/character_host.h"
#include "characters/character_sites.h"
#include "host/host_items.h"
#include "wine_check/standin.h"

namespace {

// Host routines, variables and fields the handlers use.
using host::kRequestModel;                                       // plain (model, flags)
constexpr uint32_t kLoadRequested = host::kLoadRequestedModels;  // plain (0)
using host::kConstructCivilian;                                  // member (type, model)
using host::kConstructCop;                                       // member (type, second)
using host::kPlayerCharacter;                                    // plain ()
constexpr uint32_t kLoadSpecial = host::kLoadSpecialModel;       // plain (slot, name, third)
using host::kDressPlayer;                                        // member (name)
using host::kFadeLevel;
using host::kFadeStep;         // plain ()
using host::kLoadPlayerModel;  // plain (name)
using host::kModelInfoTable;
using host::kModelLoadStates;
using host::kRecordCondition;  // member (value)
using host::kRunningScript;

// Values handed back by three fakes; finding one in eax after a call shows that the handler passed
// the host routine's result on instead of leaving its own.
constexpr uint32_t kDressResult = 0xD7E55001;
constexpr uint32_t kConditionResult = 0xC0D1702;
constexpr uint32_t kFadeResult = 0xFADE0003;

// 237 model records, the name field from +4 to +0x28 marked with '#'.
uint8_t Records[237][0x40];
uint8_t Script[0x100];
uint8_t Player[0x600];
uint8_t Object[0x600];

// What the fakes were given.
struct {
  // Shared by the fakes and overwritten on each noted call, so a check must read it before the
  // next call through a site. Note leaves name alone; the fakes that keep a name copy its text
  // here, so the check does not depend on the caller's buffer.
  uint32_t routine, object, a, b, c;
  std::string name;
} Last;
// Stays -1 until a model is requested, so the check's lower bound of 0 fails if the handler never
// calls the routine.
int32_t Requested = -1;

void Note(uint32_t routine, const void* object, uint32_t a = 0, uint32_t b = 0, uint32_t c = 0) {
  Last.routine = routine;
  Last.object = Bits(object);
  Last.a = a;
  Last.b = b;
  Last.c = c;
}

// Copies the name with its terminator but at most 21 bytes, starting at +4. "cgona" writes 6 bytes
// and leaves the rest of the field as it was, so leftover '#' marks show how far a writer went.
void NameRecord(uint32_t slot, const char* name) {
  std::memcpy(Records[slot] + 4, name, std::min<size_t>(std::strlen(name) + 1, 21));
}

void __attribute__((cdecl)) FakeRequestModel(int32_t model, int32_t flags) {
  Requested = model;
  Note(kRequestModel, nullptr, model, flags);
}
void __attribute__((cdecl)) FakeLoadRequested(int32_t) {}
void* __attribute__((cdecl)) FakePlayerCharacter() { return Player; }
// Returns the object as a constructor does, and takes it in ecx with the stack arguments removed
// by the callee; the check compares eax with the object's address.
void* __attribute__((thiscall)) FakeConstructCivilian(void* object, uint32_t type, uint32_t model) {
  Note(kConstructCivilian, object, type, model);
  return object;
}
void* __attribute__((thiscall)) FakeConstructCop(void* object, uint32_t type, uint32_t second) {
  Note(kConstructCop, object, type, second);
  return object;
}
void __attribute__((cdecl)) FakeLoadSpecial(uint32_t slot, const char* name, uint32_t third) {
  Note(kLoadSpecial, nullptr, slot, Bits(name), third);
  Last.name = name;
  NameRecord(slot, name);
}
uint32_t __attribute__((thiscall)) FakeDressPlayer(void* player, const char* name) {
  Note(kDressPlayer, player, Bits(name));
  Last.name = name;
  NameRecord(0, name);
  return kDressResult;
}
uint32_t __attribute__((thiscall)) FakeRecordCondition(void* script, uint32_t value) {
  Note(kRecordCondition, script, value);
  return kConditionResult;
}
uint32_t __attribute__((cdecl)) FakeFadeStep() {
  Note(kFadeStep, nullptr);
  return kFadeResult;
}
void __attribute__((cdecl)) FakeLoadPlayerModel(const char* name) {
  Note(kLoadPlayerModel, nullptr, Bits(name));
  Last.name = name;
  NameRecord(0, name);
}

// Takes the full 0x24 bytes, zeros and marks included, rather than the text up to the first zero.
std::string NameField(uint32_t slot) {
  return std::string(reinterpret_cast<const char*>(Records[slot]) + 4, 0x24);
}

}  // namespace

// Before the host's code pages become read+execute.
void LayOutCharacterFakes() {
  PlaceRoutine(kRequestModel, FakeRequestModel);
  PlaceRoutine(kLoadRequested, FakeLoadRequested);
  PlaceRoutine(kPlayerCharacter, FakePlayerCharacter);
  PlaceRoutine(kConstructCivilian, FakeConstructCivilian);
  PlaceRoutine(kConstructCop, FakeConstructCop);
  PlaceRoutine(kLoadSpecial, FakeLoadSpecial);
  PlaceRoutine(kDressPlayer, FakeDressPlayer);
  PlaceRoutine(kRecordCondition, FakeRecordCondition);
  PlaceRoutine(kFadeStep, FakeFadeStep);
  PlaceRoutine(kLoadPlayerModel, FakeLoadPlayerModel);
  // Fills each name field with marks, sets the word at +0x28 and points the table's 4-byte entry
  // for model m at its record.
  for (uint32_t m = 0; m < 237; ++m) {
    std::memset(Records[m] + 4, '#', 0x24);
    *reinterpret_cast<uint32_t*>(Records[m] + 0x28) = 1;
    *reinterpret_cast<uint32_t*>(kModelInfoTable + 4 * m) = Bits(Records[m]);
  }
}

// After the plug-in loaded (with every character key on and a
// "CutsceneModels.txt" of the one group "cgona", "cgonb"). Returns the
// number of failed checks.
int CheckCharacterHandlers(uintptr_t plugin_begin, uintptr_t plugin_end) {
  const int failures_before = FailureCount();
  const std::string wrong = SitesNotCallingInto({plugin_begin, plugin_end}, kCharacterCallSites);
  Check(wrong.empty(), "every character site calls into the plug-in", wrong);

  // Nothing ready: the first draw other than 8 is requested, with flags 0.
  CallThroughSite("model request", 0x40A4F2, nullptr, {50, 7});
  Check(Last.routine == kRequestModel && Requested >= 0 && Requested <= 106 && Requested != 8 &&
            Last.b == 0,
        "model request asks for a character model with flags 0", std::to_string(Requested));

  // Sets byte 8 of each of the 237 load states, 20 bytes apart, so that the construction calls
  // below find models ready, unlike the request above.
  for (uint32_t m = 0; m < 237; ++m) At(kModelLoadStates + 20 * m)[8] = 1;
  *reinterpret_cast<uint32_t*>(kRunningScript) = 0;
  for (uint32_t site : {0x445EDFu, 0x53B63Cu}) {
    const std::string name = site == 0x445EDF ? "civilian" : "always-patched civilian";
    // Type 5 must arrive unchanged while the model is the handler's choice: the 20 given here may
    // become anything from 0 to 106 except 8.
    const uint32_t eax = CallThroughSite(name, site, Object, {5, 20});
    Check(eax == Bits(Object) && Last.routine == kConstructCivilian &&
              Last.object == Bits(Object) && Last.a == 5 && Last.b <= 106 && Last.b != 8,
          name + " is built by the host with a character model", "model " + std::to_string(Last.b));
  }
  const uint32_t cop = CallThroughSite("police officer", 0x4440A8, Object, {3, 0x77});
  Check(cop == Bits(Object) && Last.routine == kConstructCop && Last.object == Bits(Object) &&
            Last.a == 3 && Last.b == 0x77,
        "police officer of type 3 keeps it and the second argument");

  const uint32_t dressed = CallThroughSite("outfit change", 0x42BDDC, Player, {Bits("PLAYER3")});
  Check(dressed == kDressResult && Last.object == Bits(Player),
        "outfit change passes the result on");
  // Compares 8 bytes, terminator included; the explicit length keeps the zero in the expected
  // string, so a longer name that starts with PLAYER3 fails.
  Check(NameField(0).compare(0, 8, std::string("PLAYER3\0", 8)) == 0,
        "model 0 carries the requested outfit name");

  std::strcpy(reinterpret_cast<char*>(Script) + 8, "serg2");
  // The word is not zero but its low byte is, so a handler that tested all 32 bits would pass
  // 0xFFFFFF00 on and fail.
  const uint32_t condition = CallThroughSite("serg2 condition", 0x6320BC, Script, {0xFFFFFF00u});
  Check(condition == kConditionResult && Last.object == Bits(Script) && Last.a == 1,
        "serg2 condition with a zero low byte becomes 1");

  *At(kFadeLevel) = 255;
  // Wipes the PLAYER3 left by the outfit change; otherwise the check for PLAY would pass without
  // the fade writing anything.
  std::memset(Records[0] + 4, '#', 0x24);
  const uint32_t fade = CallThroughSite("fade", 0x4A6133, nullptr, {});
  Check(fade == kFadeResult && Last.routine == kFadeStep, "fade passes the host's result on");
  Check(NameField(0).compare(0, 4, "PLAY") == 0, "after a fade model 0 carries an outfit name",
        NameField(0).substr(0, 8));

  CallThroughSite("special model", 0x409A42, nullptr, {26, Bits("cgona"), 0x3D});
  Check(Last.routine == kLoadSpecial && Last.a == 26 && Last.c == 0x3D &&
            (Last.name == "cgona" || Last.name == "cgonb"),
        "special model is drawn from its group", Last.name);
  // 5 letters, 16 zeros and 15 marks make the field's 36 bytes: 21 are written, padded with zeros,
  // and the marks beyond them survive. The fake alone writes only 6 bytes and perhaps the other
  // name, so this needs the handler's own write after the load.
  Check(NameField(26) == std::string("cgona") + std::string(16, '\0') + std::string(15, '#'),
        "the slot carries the requested name in 21 bytes");
  return FailureCount() - failures_before;
}
