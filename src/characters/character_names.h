// Writing a model's name into its model information record, which the host
// reads to find the model by name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "characters/character_host.h"
#include "characters/model_lists.h"
#include "host/host_items.h"

namespace characters {

// The name field of model `slot`'s record; null when the slot is negative
// or has no record.
inline char* ModelNameField(int32_t slot) {
  if (slot < 0) return nullptr;
  const uint32_t record =
      host::Var<uint32_t>(host::kModelInfoTable + static_cast<uint32_t>(slot) * 4);
  if (record == 0) return nullptr;
  return reinterpret_cast<char*>(static_cast<uintptr_t>(record) + host::kModelInfoName);
}

// The first bytes of a host name, taken before a host call that may touch
// the memory the name lies in: the name and its terminator, cut to the
// field's 21 bytes, with zeros after.
struct SavedName {
  char bytes[kModelNameField] = {};
  size_t size_with_terminator = 0;  // at most kModelNameField

  explicit SavedName(const char* name) {
    size_t n = 0;
    while (n < kModelNameField && name[n] != '\0') ++n;
    std::memcpy(bytes, name, n);
    size_with_terminator = n < kModelNameField ? n + 1 : kModelNameField;
  }
};

// The name with its terminator, at most 21 bytes; the rest of the field is
// left as it is.
inline void WriteNameWithTerminator(int32_t slot, const char* bytes, size_t size_with_terminator) {
  if (char* field = ModelNameField(slot)) std::memcpy(field, bytes, size_with_terminator);
}

// All 21 bytes of the field: the name, then zeros.
inline void WriteNamePadded(int32_t slot, const SavedName& name) {
  if (char* field = ModelNameField(slot)) std::memcpy(field, name.bytes, kModelNameField);
}

}  // namespace characters
