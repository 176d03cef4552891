// The host routines behind the credits block and the autosave in the
// substitute host: the save slot names, the save writer and the credits
// line. (The command group routine 0x44B400 belongs to the script machine,
// see script_host.h.)
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "autosave/autosave_host.h"
#include "credits/credits_host.h"

namespace substitute {

// 0x61A630 (plain, slot index) -> the name of that slot's save file: an
// absolute path in the game folder's "saves" folder, "slot1.b" to
// "slot8.b", in a buffer of the fake's own. An index outside 0..7 fails the
// test. Records (index).
using host::kSaveSlotFileName;
// The file 0x61A630 names for `index`, as it would be now.
std::filesystem::path SaveSlotFile(int32_t index);
// From now on 0x61A630 names files in a folder that does not exist, so the
// host's open of a slot file fails.
void MakeSaveSlotsUnopenable();

// 0x61C420 (plain, handle): writes a small save into the open file: the
// bytes "SAVE", then the block that the CALL at 0x61D272 (the save-block
// writer, patched or not) fills. Records (handle), and what it sees at that
// moment in SavesWritten(). Returns HostResult(kWriteSaveGame).
using host::kWriteSaveGame;
constexpr char kSaveFileMagic[4] = {'S', 'A', 'V', 'E'};
struct SaveWritten {
  uint32_t handle;
  bool has_character;
  uint8_t in_vehicle;   // the character's byte 0x3AC
  uint8_t thread_byte;  // byte 0x78 of the last thread given to 0x44B400
  uint32_t x, y, z;     // the character's position, as bits
};
const std::vector<SaveWritten>& SavesWritten();
void ClearSavesWritten();

// 0x5445FF (plain, five arguments, the caller removes them): one credits
// line. Records the call's arguments as bits and the line in CreditsLines(),
// advances *position by CreditsStep (0 until a test sets it) and returns
// HostResult(kPrintCreditsLine).
using host::kPrintCreditsLine;
struct CreditsLine {
  uint32_t size_x;
  uint32_t size_y;
  std::u16string text;
  uint32_t position_pointer;
  int32_t position;  // *position on entry
  uint32_t last;
};
const std::vector<CreditsLine>& CreditsLines();
void ClearCreditsLines();
void SetCreditsStep(int32_t step);
// Off: the credits line records nothing (a benchmark's loop stays cheap).
void SetCreditsRecording(bool on);

}  // namespace substitute
