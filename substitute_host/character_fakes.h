// The character randomizers' part of the substitute host: model records,
// model states and loads, the constructors and loaders of characters, the
// player's outfit and fade routines, named running scripts.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace substitute {

// Results of the fakes whose handlers pass the host's EAX on, each distinct.
constexpr uint32_t kDressPlayerResult = 0xD7E55001;     // 0x4EF030
constexpr uint32_t kFadeStepResult = 0xFADE0003;        // 0x4A7060
constexpr uint32_t kLoadSpecialResult = 0x5BEC1A04;     // 0x40AA60
constexpr uint32_t kLoadPlayerModelResult = 0x91A7E05;  // 0x4AE8C0
// The constructors 0x4EAE00 and 0x4ED720 return the object (ECX).

// Model records for models 0 to 236 behind the host's table 0x92D4C8, from
// LayOutModelRecords on: each kModelRecordSize bytes, the name field from +4
// to +0x28 filled with kNameMarker (so a write past +4+21 shows), the
// ready field +0x28 1. Every model's load state (0x94DDD0) starts at 0:
// nothing is ready.
constexpr int32_t kModelRecordCount = 237;
constexpr uint32_t kModelRecordSize = 0x40;
constexpr char kNameMarker = '#';
void LayOutModelRecords();
// Takes a model's record out of the table (null entry) or puts it back.
void SetModelRecordPresent(int32_t model, bool present);
// Fills a record's name field with the marker again.
void MarkModelName(int32_t model);
// The record's name field, all 0x24 bytes from +4 to +0x28.
std::string ModelNameField(int32_t model);
// The name at +4, up to its terminator (at most 21 bytes).
std::string ModelName(int32_t model);

// Load state 1 (ready) or 0 for each listed model; SetEveryModelReady for
// all 237.
void SetModelsReady(std::initializer_list<int32_t> models, bool ready);
void SetEveryModelReady(bool ready);
// From this call on, the model request 0x40E310 notes each requested model,
// and 0x40B5F0 (load everything requested) gives the listed models that
// were requested the load state 1. Others stay as they are.
void SetLoadableModels(std::initializer_list<int32_t> models);

// The running script (0x975338): a script thread named `name`; null for
// none.
void RunScript(const char* name);
// A script thread named `name`, to pass as ECX.
void* NamedScript(const char* name);

// The texts the loaders by name were given, copied at the call up to their
// terminator, at most 21 bytes ("(null)" for none): 0x40AA60 (the name
// argument), 0x4EF030 and 0x4AE8C0. In call order.
struct NameCall {
  uint32_t routine;
  std::string name;
};
std::vector<NameCall>& NameCalls();

// Places the fakes: 0x4EAE00 and 0x4ED720 (member, two arguments, return
// ECX), 0x40AA60 (plain, three), 0x4EF030 and 0x463F00 (member, one),
// 0x4A7060 (plain, none), 0x4AE8C0 (plain, one). Each records its call.
// 0x40AA60 names the slot's record with the name it was given (its bytes
// and terminator, at most 21), 0x4EF030 and 0x4AE8C0 name model 0's, as the
// host does when it loads a model by name.
void LayOutCharacterFakes();

}  // namespace substitute
