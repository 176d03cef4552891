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

// The name field of model `slot`'s record; null when the slot lies outside
// the host's model table or has no record.
inline char* ModelNameField(int32_t slot) {
  if (!host::IsInModelTable(slot)) return nullptr;
  const uint32_t record =
      host::Var<uint32_t>(host::kModelInfoTable + static_cast<uint32_t>(slot) * 4);
  if (record == 0) return nullptr;
  return reinterpret_cast<char*>(static_cast<uintptr_t>(record) + host::kModelInfoName);
}

// The host's NUL-terminated `name`, read no further than `limit` bytes: a
// view of `limit` bytes means no terminator came within them.
inline std::string_view HostNameWithin(const char* name, size_t limit) {
  size_t n = 0;
  while (n < limit && name[n] != '\0') ++n;
  return {name, n};
}

// The first bytes of a host name, taken before a host call that may touch
// the memory the name lies in. At most the field's 21 bytes of the host's
// text are read; a name that does not end within them is cut to 20 bytes,
// so that the copy, written back, always ends in a terminator.
struct SavedName {
  char bytes[kModelNameField] = {};
  size_t length = 0;   // at most kModelNameField - 1; bytes[length] is 0
  bool whole = false;  // the host's name ended within the field

  explicit SavedName(const char* name) {
    const std::string_view read = HostNameWithin(name, kModelNameField);
    whole = read.size() < kModelNameField;
    length = whole ? read.size() : kModelNameField - 1;
    std::memcpy(bytes, read.data(), length);
  }
  std::string_view view() const { return {bytes, length}; }
  size_t size_with_terminator() const { return length + 1; }
};

// The name with its terminator, at most 21 bytes; the rest of the field is
// left as it is.
inline void WriteNameWithTerminator(int32_t slot, const char* bytes, size_t size_with_terminator) {
  if (char* field = ModelNameField(slot)) std::memcpy(field, bytes, size_with_terminator);
}

// All 21 bytes of the field: the name, then zeros (at least one).
inline void WriteNamePadded(int32_t slot, const SavedName& name) {
  if (char* field = ModelNameField(slot)) std::memcpy(field, name.bytes, kModelNameField);
}

}  // namespace characters
