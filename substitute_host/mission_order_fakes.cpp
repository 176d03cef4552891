/*
 * Fakes the pair of host routines that write and read a save block. A test stores bytes with
 * SetSaveBlockBytes, and each later call of the writer hands out the same bytes, since they are
 * not used up. Both fakes log their arguments, pointers as 32-bit values.
 */
#include "substitute_host/mission_order_fakes.h"

#include <cstring>

#include "host/call_forms.h"
#include "substitute_host/call_log.h"
#include "substitute_host/fakes.h"
#include "substitute_host/host_image.h"

namespace substitute {

namespace {

std::vector<uint8_t>& SaveBlockBytes() {
  static std::vector<uint8_t> bytes;
  return bytes;
}

uint32_t HOST_PLAIN WriteSaveBlock(uint8_t* buffer, uint32_t* count) {
  RecordHostCall(kWriteSaveBlock, nullptr,
                 {static_cast<uint32_t>(reinterpret_cast<uintptr_t>(buffer)),
                  static_cast<uint32_t>(reinterpret_cast<uintptr_t>(count))});
  const std::vector<uint8_t>& bytes = SaveBlockBytes();
  // The buffer's capacity is not passed, so the caller must have room for all the stored bytes. An
  // empty vector's data() may be null, which memcpy must not get.
  if (!bytes.empty()) std::memcpy(buffer, bytes.data(), bytes.size());
  *count = static_cast<uint32_t>(bytes.size());
  return HostResult(kWriteSaveBlock);
}

uint32_t HOST_PLAIN ReadSaveBlock(const uint8_t* bytes, uint32_t count) {
  RecordHostCall(kReadSaveBlock, nullptr,
                 {static_cast<uint32_t>(reinterpret_cast<uintptr_t>(bytes)), count});
  return HostResult(kReadSaveBlock);
}

}  // namespace

void SetSaveBlockBytes(std::vector<uint8_t> bytes) { SaveBlockBytes() = std::move(bytes); }

void LayOutMissionOrderFakes() {
  PlaceRoutine(kWriteSaveBlock, WriteSaveBlock);
  PlaceRoutine(kReadSaveBlock, ReadSaveBlock);
}

}  // namespace substitute
