/*
 * Imitates the host's model records, model loading and loading by name for the character
 * randomizers. The records live in a static array that the host's table points into, so code under
 * test reaches them as it would in the game. Requests and loads arrive through hooks that
 * SetLoadableModels installs in the shared model fakes. Tests call LayOutModelRecords for the
 * records, while LayOutCharacterFakes places only the routines.
 */
#include "substitute_host/character_fakes.h"

#include <array>
#include <cstring>
#include <deque>
#include <set>
#include <string>

#include "characters/character_host.h"
#include "host/call_forms.h"
#include "host/host_items.h"
#include "substitute_host/call_log.h"
#include "substitute_host/fakes.h"
#include "substitute_host/host_image.h"

namespace substitute {

namespace {

uint32_t Bits(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

// The storage behind the host's table. ModelName and ModelNameField read it directly, so they work
// even while a model's table entry is null.
alignas(16) uint8_t Records[kModelRecordCount][kModelRecordSize];

uint32_t& TableEntry(int32_t model) {
  return host::Var<uint32_t>(host::kModelInfoTable + static_cast<uint32_t>(model) * 4);
}

uint8_t& LoadState(int32_t model) {
  return host::Var<uint8_t>(host::kModelLoadStates +
                            static_cast<uint32_t>(model) * host::kModelLoadStateSize +
                            host::kModelLoadStateLoaded);
}

std::set<int32_t>& Loadable() {
  static std::set<int32_t> models;
  return models;
}
std::set<int32_t>& Requested() {
  static std::set<int32_t> models;
  return models;
}

// The first bytes of a name the loaders are given, at most the 21 of a
// record's field, so that a name ending at a page without access is read
// only as far as a loader copies it.
std::string LoaderName(const char* name) {
  // Gives a null name a visible text, so the call still leaves an entry in NameCalls().
  if (name == nullptr) return "(null)";
  size_t n = 0;
  while (n < 21 && name[n] != '\0') ++n;
  return std::string(name, n);
}

// As the host names a record when it loads a model by name into the slot:
// the name and its terminator, at most 21 bytes.
void NameRecord(int32_t slot, const char* name) {
  // A slot outside the table, or one whose record was taken out, is left alone; the load call
  // itself has already been recorded by then.
  if (name == nullptr || slot < 0 || slot >= kModelRecordCount || TableEntry(slot) == 0) return;
  const std::string copied = LoaderName(name);
  // "cop" copies 4 bytes, terminator included, and the markers after it stay. A name of 21
  // characters or more copies 21 bytes and no terminator, which is why ModelName also stops at 21.
  const size_t n = std::min(copied.size() + 1, size_t{21});
  std::memcpy(reinterpret_cast<char*>(uintptr_t{TableEntry(slot)}) + host::kModelInfoName,
              copied.c_str(), n);
}

void* HOST_MEMBER ConstructCivilian(void* object, uint32_t type, uint32_t model) {
  RecordHostCall(host::kConstructCivilian, object, {type, model});
  return object;
}

void* HOST_MEMBER ConstructCop(void* object, uint32_t type, uint32_t second) {
  RecordHostCall(host::kConstructCop, object, {type, second});
  return object;
}

uint32_t HOST_PLAIN LoadSpecialModel(int32_t slot, const char* name, uint32_t third) {
  RecordHostCall(host::kLoadSpecialModel, nullptr,
                 {static_cast<uint32_t>(slot), Bits(name), third});
  const FakeScope fake;
  // The text is copied now because the log holds only the pointer, and the buffer behind it may
  // change after the call.
  NameCalls().push_back({host::kLoadSpecialModel, LoaderName(name)});
  NameRecord(slot, name);
  return kLoadSpecialResult;
}

uint32_t HOST_MEMBER DressPlayer(void* player, const char* name) {
  RecordHostCall(host::kDressPlayer, player, {Bits(name)});
  const FakeScope fake;
  NameCalls().push_back({host::kDressPlayer, LoaderName(name)});
  NameRecord(0, name);
  return kDressPlayerResult;
}

uint32_t HOST_PLAIN FadeStep() {
  RecordHostCall(host::kFadeStep, nullptr, {});
  return kFadeStepResult;
}

uint32_t HOST_PLAIN LoadPlayerModel(const char* name) {
  RecordHostCall(host::kLoadPlayerModel, nullptr, {Bits(name)});
  const FakeScope fake;
  NameCalls().push_back({host::kLoadPlayerModel, LoaderName(name)});
  NameRecord(0, name);
  return kLoadPlayerModelResult;
}

// Runs as the hook of the model request. It notes every model asked for; whether it can load is
// decided in LoadRequested.
void NoteRequest(int32_t model) {
  const FakeScope fake;
  Requested().insert(model);
}

void LoadRequested() {
  for (int32_t m : Requested())
    if (Loadable().count(m) != 0 && m >= 0 && m < kModelRecordCount) LoadState(m) = 1;
  // Requests that could not load are dropped too, so such a model has to be requested again before
  // a later load can make it ready.
  Requested().clear();
}

}  // namespace

// The zeroing has to come first, since it would wipe the markers and the ready field. The markers
// end just before the ready field.
void LayOutModelRecords() {
  for (int32_t m = 0; m < kModelRecordCount; ++m) {
    std::memset(Records[m], 0, kModelRecordSize);
    MarkModelName(m);
    host::Field<uint32_t>(Records[m], host::kModelInfoReadyField) = 1;
    SetModelRecordPresent(m, true);
    LoadState(m) = 0;
  }
}

// Only the table entry changes. The record keeps its bytes, so putting it back restores the same
// name and ready field.
void SetModelRecordPresent(int32_t model, bool present) {
  TableEntry(model) = present ? Bits(Records[model]) : 0;
}

void MarkModelName(int32_t model) {
  std::memset(Records[model] + host::kModelInfoName, kNameMarker,
              host::kModelInfoReadyField - host::kModelInfoName);
}

std::string ModelNameField(int32_t model) {
  const char* field = reinterpret_cast<const char*>(Records[model]) + host::kModelInfoName;
  return std::string(field, host::kModelInfoReadyField - host::kModelInfoName);
}

std::string ModelName(int32_t model) {
  const char* field = reinterpret_cast<const char*>(Records[model]) + host::kModelInfoName;
  size_t n = 0;
  while (n < 21 && field[n] != '\0') ++n;
  return std::string(field, n);
}

void SetModelsReady(std::initializer_list<int32_t> models, bool ready) {
  for (int32_t m : models) LoadState(m) = ready ? 1 : 0;
}

void SetEveryModelReady(bool ready) {
  for (int32_t m = 0; m < kModelRecordCount; ++m) LoadState(m) = ready ? 1 : 0;
}

// Replaces the earlier list, forgets pending requests and takes over the model hooks, in place of
// any set before.
void SetLoadableModels(std::initializer_list<int32_t> models) {
  Loadable() = models;
  Requested().clear();
  SetModelFakeHooks({NoteRequest, LoadRequested});
}

void* NamedScript(const char* name) {
  // Threads live until the process ends, as the host's do.
  static std::deque<std::array<uint8_t, 0x100>> threads;
  // A deque leaves its elements in place when it grows, so earlier thread pointers stay valid; a
  // vector would move them. The new block starts zeroed.
  uint8_t* thread = threads.emplace_back().data();
  std::strncpy(reinterpret_cast<char*>(thread) + host::kScriptName, name, host::kScriptNameLength);
  return thread;
}

void RunScript(const char* name) {
  // The host variable holds a 32-bit address, so the thread is stored as its bits, and 0 means
  // that no script is running.
  host::Var<uint32_t>(host::kRunningScript) = name ? Bits(NamedScript(name)) : 0;
}

std::vector<NameCall>& NameCalls() {
  static std::vector<NameCall> calls;
  return calls;
}

void LayOutCharacterFakes() {
  PlaceRoutine(host::kConstructCivilian, ConstructCivilian);
  PlaceRoutine(host::kConstructCop, ConstructCop);
  PlaceRoutine(host::kLoadSpecialModel, LoadSpecialModel);
  PlaceRoutine(host::kDressPlayer, DressPlayer);
  PlaceRoutine(host::kFadeStep, FadeStep);
  PlaceRoutine(host::kLoadPlayerModel, LoadPlayerModel);
}

}  // namespace substitute
