// Host items that several features share: routines, variables, object
// fields and classes of the 1.0 executable. Addresses are fixed 1.0
// addresses; host code is called and host data is read there directly.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/call_forms.h"
#include "host/host_routines.h"

namespace host {

// The host's two model tables, the loading states and the information
// pointers, have entries for the model indices 0 to kModelCount - 1
// (assumed; the keycard's 508 among them). No index outside is read.
constexpr int32_t kModelCount = 5500;
// True when `model` has entries in the host's model tables.
constexpr bool IsInModelTable(int32_t model) { return model >= 0 && model < kModelCount; }
constexpr size_t kModelLoadStateSize = 20;
constexpr uint32_t kModelLoadStateLoaded = 8;  // byte, 1 when loaded
constexpr uint32_t kModelInfoReadyField = 0x28;

// Fields of every entity (CPed, CVehicle).
constexpr uint32_t kEntityX = 0x34;      // float
constexpr uint32_t kEntityY = 0x38;      // float
constexpr uint32_t kEntityZ = 0x3C;      // float
constexpr uint32_t kEntityModel = 0x5C;  // int16

// Virtual slot 11 of an entity: member (float x, float y, float z by value),
// the callee removes 12 bytes (assumed); moves the entity there.
constexpr unsigned kEntitySetPositionSlot = 11;

// A byte of the player's character (CPed): non-zero while it drives.
constexpr uint32_t kPedInVehicle = 0x3AC;

// The name of a script thread, NUL-terminated, at most 8 characters.
constexpr uint32_t kScriptName = 0x08;
constexpr size_t kScriptNameLength = 8;

// Host classes. CEntity is the base of CPhysical; peds and vehicles derive
// from CPhysical. The plug-in only handles them through pointers.
struct CEntity;
struct CPhysical;
struct CPed;
struct CCivilianPed;
struct CCopPed;
struct CVehicle;
struct CAutomobile;
struct CBike;
struct CBoat;
struct CHeli;
struct CPlane;

inline int16_t& EntityModel(void* entity) { return Field<int16_t>(entity, kEntityModel); }

// True when the running script's name is exactly `name`.
bool RunningScriptIs(const char* name);

}  // namespace host

// True when `model`'s loading state is 1; false outside the host's tables.
bool IsModelLoaded(int32_t model);
// True when `model` is loaded and, for a character or vehicle model, has its
// model information in place; false outside the host's tables.
bool IsModelReady(int32_t model);
// Requests `model` and has the host load every requested model now; a
// model outside the host's tables is never requested.
void LoadModelNow(int32_t model);
