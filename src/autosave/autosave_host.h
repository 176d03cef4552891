// Host items that only the autosave uses. Shared items (the player's
// character and vehicle, the file routines, entity fields) are in
// host/host_items.h.
#pragma once

#include <cstdint>

#include "host/host_routines.h"

namespace host {

// Script machine. Member call on the script thread, one stack argument: the
// command's opcode, a 32-bit value compared whole (assumed). Its result comes
// back in EAX, all 32 bits of which go back to the command loop (assumed).
constexpr uint32_t kRunCommandOfGroup = 0x44B400;
// Its CALL at 0x44FC32 lies inside the executor 0x44FBE0, so every end of a
// script thread (the command kEndScript) passes there (assumed).
// The thread a command runs in is the one the host passes in ECX, which the
// running-script variable 0x975338 need not point at then (assumed).
// Bytes of a script thread.
constexpr uint32_t kThreadSaveByte = 0x78;     // cleared before an autosave
constexpr uint32_t kThreadMayAutosave = 0x85;  // non-zero: its end may autosave

// Save games. Plain (slot index 0..7) -> NUL-terminated narrow name of that
// slot's file, owned by the host (assumed).
constexpr uint32_t kSaveSlotFileName = 0x61A630;
// Plain (handle): writes the current game as a save into the open file; its
// result is not used (assumed). The host's save-block writer at 0x61D272 is
// reached from inside it (assumed), so an autosave carries the seed trailer.
constexpr uint32_t kWriteSaveGame = 0x61C420;

}  // namespace host
