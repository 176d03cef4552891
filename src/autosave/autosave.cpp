// The autosave: one script command arms it, and the next end of a script
// thread that may autosave writes a save game into slot "Slot" through the
// host's own save routine.
#include "autosave/autosave.h"

#include <cstdint>
#include <cstring>

#include "autosave/autosave_host.h"
#include "autosave/autosave_sites.h"
#include "frame/patching.h"
#include "frame/settings.h"
#include "host/call_forms.h"
#include "host/host_items.h"

constinit bool AutosavePending = false;

namespace {

// Sites.
constexpr uint32_t kCommandGroupSite = 0x44FC32;  // member (opcode), in the executor
constexpr uint32_t kArmingSite = 0x456992;        // member (two arguments), in the arming command

// The one script whose arming command does not arm.
constexpr char kNotArming[] = "usj";

// True when thread's name is exactly "usj". Reads the name and its NUL, and
// nothing after it.
bool NamedNotArming(const void* thread) {
  const char* name = &host::Field<const char>(thread, host::kScriptName);
  return std::memcmp(name, kNotArming, sizeof kNotArming) == 0;
}

host::CPed* PlayerCharacter() { return host::CallPlain<host::CPed*>(host::kPlayerCharacter); }

uint8_t& InVehicleByte(host::CPed* ped) { return host::Field<uint8_t>(ped, host::kPedInVehicle); }

// Moves the character to the player's entity (the vehicle it drives).
void MoveCharacterToVehicle() {
  host::CPed* ped = PlayerCharacter();
  auto* vehicle = host::CallPlain<host::CEntity*>(host::kPlayerEntity);
  if (ped == nullptr || vehicle == nullptr) return;
  host::CallVirtual<void>(
      ped, host::kEntitySetPositionSlot, host::Field<float>(vehicle, host::kEntityX),
      host::Field<float>(vehicle, host::kEntityY), host::Field<float>(vehicle, host::kEntityZ));
}

// Writes the save game into slot "Slot". Runs to its end on the game thread,
// inside the host's command.
void Autosave(void* thread) {
  const int32_t slot = AutosaveConfig.Slot;
  // Without a character there is nothing to save from, and its byte lies at
  // no address: the next end of a script tries again.
  host::CPed* ped = PlayerCharacter();
  if (ped == nullptr) return;
  const uint8_t kept = InVehicleByte(ped);

  host::Field<uint8_t>(thread, host::kThreadSaveByte) = 0;
  if (host::CallPlain<host::CVehicle*>(host::kPlayerVehicle) != nullptr) {
    if (MissionConfig.MissionRandomizer) MoveCharacterToVehicle();
    if (host::CPed* driver = PlayerCharacter()) InVehicleByte(driver) = 0;
  }

  const char* name = host::CallPlain<const char*>(host::kSaveSlotFileName, slot - 1);
  void* file = host::CallPlain<void*>(host::kOpenFile, name, "wb");
  // A slot file that does not open holds no save: the game stays armed.
  if (file != nullptr) {
    host::CallPlain<void>(host::kWriteSaveGame, file);
    host::CallPlain<void>(host::kCloseFile, file);
    AutosavePending = false;
  }

  if (host::CPed* again = PlayerCharacter()) InVehicleByte(again) = kept;
}

uint32_t RunCommandOfGroup(void* thread, uint32_t opcode) {
  return host::CallMember<uint32_t>(host::kRunCommandOfGroup, thread, opcode);
}

// The end of a script: the host ends it, then an armed autosave is written
// when the thread's end may autosave.
[[gnu::noinline, gnu::cold]] uint32_t EndOfScript(void* thread) {
  const uint32_t result = RunCommandOfGroup(thread, host::kEndScript);
  if (host::Field<uint8_t>(thread, host::kThreadMayAutosave) != 0 && AutosavePending)
    Autosave(thread);
  return result;
}

// Replaces the host's run of one command of a group at 0x44FC32, made for
// every such command of every script thread: after the end of a script that
// may autosave, the armed autosave is written. Every other command goes
// straight to the host.
uint32_t HOST_MEMBER AutosaveCheckCall(void* thread, uint32_t opcode) {
  if (opcode != host::kEndScript) [[likely]]
    return RunCommandOfGroup(thread, opcode);
  return EndOfScript(thread);
}

// Replaces the host's parameter collection of the arming command at
// 0x456992: any script but "usj" arms the autosave.
uint32_t HOST_MEMBER AutosaveArmCall(void* thread, uint32_t first, uint32_t second) {
  const uint32_t result =
      host::CallMember<uint32_t>(host::kCollectParameters, thread, first, second);
  if (!NamedNotArming(thread)) AutosavePending = true;
  return result;
}

}  // namespace

void InstallAutosave() {
  if (!AutosaveConfig.Autosave) return;
  RedirectCall(ListedSite(kAutosaveCallSites, kCommandGroupSite), AutosaveCheckCall);
  RedirectCall(ListedSite(kAutosaveCallSites, kArmingSite), AutosaveArmCall);
}
