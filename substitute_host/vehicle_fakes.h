// Fakes of the host's vehicle routines and data: model information records
// and loading states of the vehicle models, the class tests over sets a test
// chooses, passenger counts, the five in-place constructors, the loaded
// vehicle list, and the routines behind the script vehicle sites.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace substitute {

// Gives every vehicle model 130..236 a model information record (kind 6,
// vehicle class 0, ready field 0) and the loading state 0, turns the request
// and load fakes' loading on (SetModelsLoadWhenRequested), empties the class
// test sets and the loaded vehicle list, and sets every passenger count to 0.
void PrepareVehicleModels();

// The record of `model` (130..236) with the given kind byte (+0x19) and
// vehicle class (+0x3C); its ready field (+0x28) is kept.
void SetModelInfo(int32_t model, uint8_t kind, int32_t vehicle_class);
// No record: the pointer of `model` is null.
void RemoveModelInfo(int32_t model);
// Loaded: state 1 and, with a record, ready field 1. Not loaded: state 0 and
// ready field 0.
void SetModelLoaded(int32_t model, bool loaded);
uint8_t ModelLoadState(int32_t model);

// The host's class tests (plain, one model, byte result) answer from these
// sets. Their EAX carries kClassTestJunk in its upper bytes, so a caller that
// tests more than AL sees "yes" for every model. Each call is recorded.
constexpr uint32_t kClassTestJunk = 0x5A5A5A00;
void SetBikeModels(std::initializer_list<int32_t> models);
void SetBoatModels(std::initializer_list<int32_t> models);
void SetAutomobileModels(std::initializer_list<int32_t> models);

// 0x578A70 (plain, one model) returns the passenger count set here (0 until
// set), recorded.
void SetPassengers(int32_t model, int32_t passengers);

// The constructors 0x5A6470 (boat), 0x5B2B50 (plane), 0x5AF7F0 (heli),
// 0x615740 (bike) and 0x59E620 (automobile), member calls on the memory
// with (model, creator), record {model, creator, the memory's first 32 bits
// as they found them}, then mark the memory: its first 32 bits become the
// constructor's address, and its 16-bit model at +0x5C the model. They
// return kConstructorJunk in EAX.
constexpr uint32_t kConstructorJunk = 0xBAD0BAD0;
// The constructor that marked `object`; 0 for unmarked memory.
uint32_t ConstructedBy(const void* object);

// The host's loaded vehicle list at 0x860F38 and its length at 0xA10858.
void SetLoadedVehicles(std::initializer_list<int32_t> models);
void SetLoadedVehicleLength(int32_t length);

// Recording fakes:
//   0x5B8520 member on a vehicle, no argument: recorded with the object,
//     returns HostResult(0x5B8520) in AL with junk above.
//   0x463F00 member on a script (result): records {result, the byte at
//     0xA10B63 at the moment of the call}, returns HostResult(0x463F00).
//   0x5C2C80 plain (x, y, z, d, e): records the five 32-bit arguments,
//     returns HostResult(0x5C2C80, 1) in AL with junk above.
//   0x585E60 member on an object, no argument: recorded, returns junk.
constexpr uint32_t kResultJunk = 0x7E7E7E00;

}  // namespace substitute
