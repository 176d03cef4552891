/*
 * Reads the host's model tables in place to tell whether a model can be used, has the host load
 * one, and compares the running script's name. The index is checked before a table address is
 * formed from it.
 */
#include <cstring>

#include "host/host_items.h"

namespace {
bool IsCharacterOrVehicle(int32_t model) {
  return (model >= 0 && model <= 106) || (model >= 130 && model <= 236);
}
}  // namespace

bool IsModelLoaded(int32_t model) {
  if (!host::IsInModelTable(model)) return false;
  return host::Var<uint8_t>(host::kModelLoadStates +
                            static_cast<uint32_t>(model) * host::kModelLoadStateSize +
                            host::kModelLoadStateLoaded) == 1;
}

bool IsModelReady(int32_t model) {
  if (!IsModelLoaded(model)) return false;
  if (!IsCharacterOrVehicle(model)) return true;
  const uint32_t info =
      host::Var<uint32_t>(host::kModelInfoTable + static_cast<uint32_t>(model) * 4);
  // The null test comes first, as the field read would otherwise go to address 0x28.
  return info != 0 && host::Field<uint32_t>(reinterpret_cast<void*>(static_cast<uintptr_t>(info)),
                                            host::kModelInfoReadyField) != 0;
}

void LoadModelNow(int32_t model) {
  if (!host::IsInModelTable(model)) return;
  host::CallPlain<void>(host::kRequestModel, model, int32_t{0});
  host::CallPlain<void>(host::kLoadRequestedModels, int32_t{0});
}

namespace host {

// Comparing nine characters takes in the terminator, so "abc" does not match a script named
// "abcd".
bool RunningScriptIs(const char* name) {
  const uint32_t script = Var<uint32_t>(kRunningScript);
  if (script == 0) return false;
  const char* own = reinterpret_cast<const char*>(static_cast<uintptr_t>(script) + kScriptName);
  // The host's name field holds at most 8 characters and a terminator.
  return std::strncmp(own, name, kScriptNameLength + 1) == 0;
}

}  // namespace host
