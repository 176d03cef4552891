/*
 * Supplies what the game fixes need from the host: recorders for the routines they call or
 * replace, object and vehicle pools, and a few script commands. The pools have the host's memory
 * layout and are reached through its pool variables, so handlers can walk them directly. Script
 * commands create, move and delete entities in the same pools that tests inspect through
 * AddToPool, PoolEntity and PoolHandle. LayOutFixFakes empties the pools, places the routines and
 * then defines the commands.
 */
#include "substitute_host/fix_fakes.h"

#include <bit>
#include <cstring>
#include <vector>

#include "host/call_forms.h"
#include "host/host_items.h"
#include "missions/mission_host.h"
#include "substitute_host/call_log.h"
#include "substitute_host/fakes.h"
#include "substitute_host/host_image.h"
#include "substitute_host/player_host.h"
#include "substitute_host/script_host.h"

namespace substitute {

namespace {

uint32_t Bits(float v) { return std::bit_cast<uint32_t>(v); }
uint32_t Bits(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

// The pool layout the host uses for objects and vehicles.
struct PoolHeader {
  uint8_t* entries;  // +0
  uint8_t* flags;    // +4, top bit set when the slot is free
  int32_t size;      // +8
};
// Holds only with 4-byte pointers, as in the 32-bit host that reads this header.
static_assert(sizeof(PoolHeader) == 12);

using host::kObjectEntrySize;
using host::kVehicleEntrySize;

// Both pools use this one type. The storage is sized by the vehicle entry, and entry_size sets the
// real stride, so an object entry must not be larger than a vehicle entry.
struct FakePool {
  PoolHeader header;
  uint32_t entry_size;
  uint8_t flags[kPoolSlots];
  alignas(16) uint8_t entries[kPoolSlots * kVehicleEntrySize];
};

FakePool& PoolOf(Pool pool) {
  static FakePool objects{{}, kObjectEntrySize, {}, {}};
  static FakePool vehicles{{}, kVehicleEntrySize, {}, {}};
  return pool == Pool::kObjects ? objects : vehicles;
}

void ResetPool(Pool pool, uint32_t variable) {
  FakePool& p = PoolOf(pool);
  std::memset(p.entries, 0, sizeof p.entries);
  // Sets the top bit of every flag, which marks all slots free.
  std::memset(p.flags, 0x80, sizeof p.flags);
  p.header = {p.entries, p.flags, kPoolSlots};
  // The host variable holds a pointer to the header, not the header itself. The pools are static,
  // so that pointer stays valid.
  host::Var<PoolHeader*>(variable) = &p.header;
}

int SlotOf(Pool pool, const void* entity) {
  const FakePool& p = PoolOf(pool);
  const auto* e = static_cast<const uint8_t*>(entity);
  // Null and pointers outside this pool end here. The remainder test below also refuses a pointer
  // into the middle of an entry, so only the start of a slot counts.
  if (e < p.entries || e >= p.entries + kPoolSlots * p.entry_size) return -1;
  const auto offset = static_cast<uint32_t>(e - p.entries);
  if (offset % p.entry_size != 0) return -1;
  return static_cast<int>(offset / p.entry_size);
}

// Handles carry the slot in their upper bits, as the host's do.
constexpr int32_t HandleOfSlot(int slot) { return slot * 0x100 + 0x2A; }
// The reverse of HandleOfSlot: slot 3 gives 0x32A, whose low byte matches and whose upper bits
// give 3 again. A handle of -1 fails on its low byte, and other negative values fail the range
// test.
int SlotOfHandle(int32_t handle) {
  if ((handle & 0xFF) != 0x2A) return -1;
  const int slot = handle >> 8;
  return slot >= 0 && slot < kPoolSlots ? slot : -1;
}

// The block PlayerByIndex returns for any index, unless a test scripts another result. Tests reach
// it through PlayerStateObject.
uint8_t PlayerState[0x40];

// --- Routines -------------------------------------------------------------

uint32_t HOST_MEMBER PlayerCheck(void* character) {
  RecordHostCall(0x4F58C0, character, {});
  return HostResult(0x4F58C0);
}

uint32_t HOST_PLAIN PlacePoint(float x, float y, float z, float heading) {
  RecordHostCall(0x42ADF0, nullptr, {Bits(x), Bits(y), Bits(z), Bits(heading)});
  return HostResult(0x42ADF0);
}

uint32_t HOST_MEMBER TaxiWar(void* script, uint32_t flag) {
  RecordHostCall(0x4BBC10, script, {flag});
  return HostResult(0x4BBC10);
}

uint32_t HOST_PLAIN LevelReload(uint32_t h) {
  RecordHostCall(0x4BFF80, nullptr, {h});
  return HostResult(0x4BFF80);
}

uint32_t HOST_PLAIN PlaceEntity(void* entity) {
  RecordHostCall(0x4DB3F0, nullptr, {Bits(entity)});
  const FakeScope fake;
  if (entity != nullptr)  // only recorded: the handlers pass on a null entity as they got it
    EntityPlacements().push_back(
        {host::Field<float>(entity, host::kEntityZ), host::Field<uint8_t>(entity, 0x50)});
  return HostResult(0x4DB3F0);
}

uint32_t HOST_PLAIN FinaleObject(void* entity) {
  RecordHostCall(0x4DB310, nullptr, {Bits(entity)});
  return HostResult(0x4DB310);
}

uint32_t HOST_MEMBER SetModel(void* entity, uint32_t model) {
  RecordHostCall(0x407DB0, entity, {model});
  return HostResult(0x407DB0);
}

uint32_t HOST_MEMBER BuildingSwap(void* self) {
  RecordHostCall(0x46BB24, self, {});
  return HostResult(0x46BB24);
}

void HOST_PLAIN LoadObject(uint32_t a, uint32_t b) { RecordHostCall(0x4BEF70, nullptr, {a, b}); }

// One body for two host routines with the same arguments; the template argument is the address
// under which the call is logged and its result looked up.
template <uint32_t Routine>
uint32_t HOST_MEMBER BoxTest(void* self, uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e,
                             uint32_t f, uint32_t g) {
  RecordHostCall(Routine, self, {a, b, c, d, e, f, g});
  return HostResult(Routine);
}

int32_t HOST_PLAIN VehicleHandle(void* vehicle) {
  RecordHostCall(0x4BFFE0, nullptr, {Bits(vehicle)});
  // The handle comes from the pool, not from a scripted result, so a pointer that is no vehicle
  // slot gives -1.
  return PoolHandle(Pool::kVehicles, vehicle);
}

int32_t HOST_PLAIN ObjectHandle(void* object) {
  RecordHostCall(0x4BFFA0, nullptr, {Bits(object)});
  return PoolHandle(Pool::kObjects, object);
}

void HOST_PLAIN PlayerStateReset() { RecordHostCall(0x4069D0, nullptr, {}); }

void* HOST_PLAIN PlayerByIndex(uint32_t index) {
  RecordHostCall(0x4AB060, nullptr, {index});
  return reinterpret_cast<void*>(uintptr_t{HostResult(0x4AB060, Bits(PlayerState))});
}

void HOST_MEMBER PlayerStateSet(void* player, uint32_t value) {
  RecordHostCall(0x4ADBE0, player, {value});
}

// Points passed by address are recorded as the bits of their x, y, z.
void HOST_MEMBER CameraPoint(void* camera, const float* a, const float* b) {
  // Both pointers must lead to three floats. Reading them now keeps the values after the caller's
  // buffers are gone.
  RecordHostCall(0x46BA72, camera,
                 {Bits(a[0]), Bits(a[1]), Bits(a[2]), Bits(b[0]), Bits(b[1]), Bits(b[2])});
}

void HOST_MEMBER CameraTarget(void* camera, const float* p, uint32_t a, uint32_t b) {
  RecordHostCall(0x46A494, camera, {Bits(p[0]), Bits(p[1]), Bits(p[2]), a, b});
}

// A ped is the player when it is the character that 0x4BC120 reports.
// Only AL carries the answer; the bits above it are junk.
uint32_t HOST_MEMBER IsPlayer(void* ped) {
  const size_t calls = HostCalls().size();
  void* player = host::CallPlain<void*>(kPlayerCharacter);
  // The trim has to come before this routine's own record, which it would otherwise remove as
  // well.
  HostCalls().resize(calls);  // the fake's own look-up is no call of the plug-in
  RecordHostCall(host::kIsPlayer, ped, {});
  // The player gives 0x5A5A5A01 and others 0x5A5A5A00, so a caller that tests all of EAX takes
  // everyone for the player. A null ped is never the player.
  return 0x5A5A5A00u | (ped != nullptr && ped == player ? 1u : 0u);
}

void HOST_MEMBER ChoiceReset(void* object, uint32_t a) { RecordHostCall(0x5FC540, object, {a}); }

void HOST_MEMBER ChoiceSet(void* object, uint32_t d, uint32_t b) {
  RecordHostCall(0x5FA5B0, object, {d, b});
}

// --- Script commands ------------------------------------------------------

void MoveObject(const std::vector<ScriptValue>& args) {
  const int slot = SlotOfHandle(args[0].AsInt());
  // A foreign handle or one of a freed slot moves nothing, though the command is still recorded.
  if (slot < 0 || !PoolSlotInUse(Pool::kObjects, slot)) return;
  void* o = PoolEntity(Pool::kObjects, slot);
  host::Field<float>(o, host::kEntityX) = args[1].AsFloat();
  host::Field<float>(o, host::kEntityY) = args[2].AsFloat();
  host::Field<float>(o, host::kEntityZ) = args[3].AsFloat();
}

void Note(void* thread, uint16_t opcode, const std::vector<ScriptValue>& args) {
  RecordHostCall(CommandEntry(opcode), thread, {});
  const FakeScope fake;
  // RecordHostCall takes a list fixed in the source, while a command's argument count varies, so
  // the values are added to the entry just logged.
  for (const ScriptValue& v : args) HostCalls().back().args.push_back(v.bits);
}

void CreateIn(Pool pool, const std::vector<ScriptValue>& args) {
  // The first argument is the model, cut to 16 bits, and the next three are the position. With a
  // full pool nothing is created.
  AddToPool(pool, static_cast<int16_t>(args[0].AsInt()), args[1].AsFloat(), args[2].AsFloat(),
            args[3].AsFloat());
}

void DeleteObject(const std::vector<ScriptValue>& args) {
  const int slot = SlotOfHandle(args[0].AsInt());
  if (slot >= 0) FreePoolSlot(Pool::kObjects, slot);
}

struct FixCommand {
  uint16_t opcode;
  // Has to cover every index the effect reads: MoveObject and CreateIn read up to args[3] and need
  // 4, DeleteObject needs 1.
  int argument_count;
  // Null for a command that is only recorded.
  void (*effect)(const std::vector<ScriptValue>&);
};

constexpr FixCommand kFixCommands[] = {
    {0x00A5, 4, [](const std::vector<ScriptValue>& a) { CreateIn(Pool::kVehicles, a); }},
    {0x01C3, 1, nullptr},
    {0x01BC, 4, MoveObject},
    {0x0177, 2, nullptr},
    {0x029B, 4, [](const std::vector<ScriptValue>& a) { CreateIn(Pool::kObjects, a); }},
    {0x0108, 1, DeleteObject},
    {0x03B6, 6, nullptr},
};

void DefineFixCommands() {
  for (const FixCommand& c : kFixCommands) {
    // The handler keeps its own copy of the table row. It records before the effect runs, so the
    // log entry comes ahead of any change to the pools.
    DefineScriptCommand(c.opcode, c.argument_count,
                        [c](void* thread, const std::vector<ScriptValue>& args) {
                          Note(thread, c.opcode, args);
                          if (c.effect != nullptr) c.effect(args);
                        });
  }
}

}  // namespace

// Takes the lowest free slot, so with slots 0 and 2 in use the next entity goes into slot 1.
// Returns null when the pool is full.
void* AddToPool(Pool pool, int16_t model, float x, float y, float z) {
  FakePool& p = PoolOf(pool);
  for (int slot = 0; slot < kPoolSlots; ++slot) {
    if ((p.flags[slot] & 0x80) == 0) continue;
    p.flags[slot] = 0;
    void* e = PoolEntity(pool, slot);
    // Wipes whatever an earlier entity left in the slot, since FreePoolSlot changes only the flag.
    std::memset(e, 0, p.entry_size);
    host::EntityModel(e) = model;
    host::Field<float>(e, host::kEntityX) = x;
    host::Field<float>(e, host::kEntityY) = y;
    host::Field<float>(e, host::kEntityZ) = z;
    return e;
  }
  return nullptr;
}

void* PoolEntity(Pool pool, int slot) {
  FakePool& p = PoolOf(pool);
  // There is no range check, so the caller must keep slot between 0 and kPoolSlots - 1. The slot
  // may be free.
  return p.entries + static_cast<uint32_t>(slot) * p.entry_size;
}

bool PoolSlotInUse(Pool pool, int slot) { return (PoolOf(pool).flags[slot] & 0x80) == 0; }

void FreePoolSlot(Pool pool, int slot) { PoolOf(pool).flags[slot] = 0x80; }

int32_t PoolHandle(Pool pool, const void* entity) {
  const int slot = SlotOf(pool, entity);
  // The flag is not consulted, so a freed entity still has its handle, and a new entity in the
  // same slot gets the same one.
  return slot < 0 ? -1 : HandleOfSlot(slot);
}

void* PlayerStateObject() { return PlayerState; }

// One entry per placement of a non-null entity, in call order, with its height and byte 0x50 as
// they were at the call.
std::vector<EntityPlacement>& EntityPlacements() {
  static std::vector<EntityPlacement> placements;
  return placements;
}

void LayOutFixFakes() {
  // Every layout starts with empty pools, so entity pointers and handles from before it no longer
  // stand for anything in use.
  ResetPool(Pool::kObjects, kObjectPoolVariable);
  ResetPool(Pool::kVehicles, kVehiclePoolVariable);

  PlaceRoutine(0x4F58C0, PlayerCheck);
  PlaceRoutine(0x42ADF0, PlacePoint);
  PlaceRoutine(0x4BBC10, TaxiWar);
  PlaceRoutine(0x4BFF80, LevelReload);
  PlaceRoutine(0x4DB3F0, PlaceEntity);
  PlaceRoutine(0x4DB310, FinaleObject);
  PlaceRoutine(0x407DB0, SetModel);
  PlaceRoutine(0x46BB24, BuildingSwap);
  PlaceRoutine(0x4BEF70, LoadObject);
  PlaceRoutine(0x435AE0, BoxTest<0x435AE0>);
  PlaceRoutine(0x435980, BoxTest<0x435980>);
  PlaceRoutine(0x4BFFE0, VehicleHandle);
  PlaceRoutine(0x4BFFA0, ObjectHandle);
  PlaceRoutine(0x4069D0, PlayerStateReset);
  PlaceRoutine(0x4AB060, PlayerByIndex);
  PlaceRoutine(0x4ADBE0, PlayerStateSet);
  PlaceRoutine(0x46BA72, CameraPoint);
  PlaceRoutine(0x46A494, CameraTarget);
  PlaceRoutine(0x5FC540, ChoiceReset);
  PlaceRoutine(0x5FA5B0, ChoiceSet);
  PlaceRoutine(host::kIsPlayer, IsPlayer);

  DefineFixCommands();
}

}  // namespace substitute
