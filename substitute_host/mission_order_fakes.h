// The host's save-game block writer and reader in the substitute host.
#pragma once

#include <cstdint>
#include <vector>

#include "host/host_items.h"

namespace substitute {

using host::kReadSaveBlock;   // plain (bytes, count)
using host::kWriteSaveBlock;  // plain (buffer, uint32_t* count)

// What the writer 0x5303D0 puts into the buffer, and the count it sets, on
// each call (empty until a test sets it). It records (buffer, count pointer)
// and returns HostResult(kWriteSaveBlock).
void SetSaveBlockBytes(std::vector<uint8_t> bytes);

// The reader 0x530340 records (bytes, count) and returns
// HostResult(kReadSaveBlock); the bytes are already where the caller says.

}  // namespace substitute
