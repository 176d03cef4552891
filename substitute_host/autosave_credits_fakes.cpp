/*
 * Plays the host's side of saving and the credits: a slot namer, a save writer and a credits line
 * printer, placed at their host addresses by LayOutAutosaveCreditsFakes. The writer and the
 * printer keep what they saw in lists that tests read and clear through the accessors at the end.
 * The save writer also runs whatever the CALL at the save-block site points to, so the bytes of a
 * patched block writer reach the file on disk.
 */
#include "substitute_host/autosave_credits_fakes.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdio>

#include "host/call_forms.h"
#include "substitute_host/call_log.h"
#include "substitute_host/fakes.h"
#include "substitute_host/host_image.h"
#include "substitute_host/player_host.h"
#include "substitute_host/plugin_launcher.h"
#include "substitute_host/script_file_fakes.h"
#include "substitute_host/script_host.h"
#include "substitute_host/site_call.h"

namespace substitute {

namespace {

constexpr uint32_t kSaveBlockSite = 0x61D272;
constexpr size_t kSaveBlockRoom = 4096;

uint32_t Bits(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

bool SlotsUnopenable = false;

std::filesystem::path SaveFolder() {
  return GameFolder() / (SlotsUnopenable ? "no such folder" : "saves");
}

// One string per slot, so pointers handed out for different slots stay valid together; asking for
// a slot again rewrites only that slot's string.
std::array<std::string, 8>& SlotNames() {
  static std::array<std::string, 8> names;
  return names;
}

const char* HOST_PLAIN SaveSlotFileName(int32_t index) {
  const FakeScope fake;
  RecordHostCall(kSaveSlotFileName, nullptr, {static_cast<uint32_t>(index)});
  if (index < 0 || index > 7) {
    ADD_FAILURE() << "0x61A630 was asked for slot index " << index;
    // Index 7 stands in after the failure is reported, which keeps the array access below in range
    // and lets the test run on.
    index = 7;
  }
  std::string& name = SlotNames()[static_cast<size_t>(index)];
  name = SaveSlotFile(index).string();
  return name.c_str();
}

std::vector<SaveWritten>& Saves() {
  static std::vector<SaveWritten> saves;
  return saves;
}

uint32_t HOST_PLAIN WriteSaveGame(void* handle) {
  const FakeScope fake;
  RecordHostCall(kWriteSaveGame, nullptr, {Bits(handle)});
  SaveWritten seen{Bits(handle), false, 0, 0, 0, 0, 0};
  // Taken before the block writer runs, so the entry shows the character as it was when the host
  // began to save. Without a character the fields stay zero.
  if (void* ped = CurrentCharacter()) {
    seen.has_character = true;
    seen.in_vehicle = host::Field<uint8_t>(ped, kPedInVehicle);
    seen.x = host::Field<uint32_t>(ped, 0x34);
    seen.y = host::Field<uint32_t>(ped, 0x38);
    seen.z = host::Field<uint32_t>(ped, 0x3C);
  }
  if (void* thread = LastCommandGroupThread())
    seen.thread_byte = host::Field<uint8_t>(thread, 0x78);
  // Stored before the handle is looked up, so a save whose file never opened still shows in
  // SavesWritten().
  Saves().push_back(seen);

  std::FILE* file = OpenedFile(handle, "the save writer");
  if (file == nullptr) return HostResult(kWriteSaveGame);
  std::fwrite(kSaveFileMagic, 1, sizeof kSaveFileMagic, file);
  static std::array<uint8_t, kSaveBlockRoom> block;
  uint32_t count = 0;
  uint32_t removed = 0;
  // The target is read from the CALL at every save, so a patch made after the layout is followed.
  // The writer fills the buffer and reports its length through count.
  InvokePlain(RelativeTarget(kSaveBlockSite), {block.data(), &count}, &removed);
  EXPECT_EQ(removed, 0u) << "the save-block writer removed arguments of a plain call";
  if (count > block.size()) {
    ADD_FAILURE() << "the save block holds " << count << " bytes, more than its buffer";
    count = 0;
  }
  std::fwrite(block.data(), 1, count, file);
  return HostResult(kWriteSaveGame);
}

std::vector<CreditsLine>& Lines() {
  static std::vector<CreditsLine> lines;
  return lines;
}
int32_t Step = 0;
bool CreditsRecording = true;

// The advance of *position happens even with recording off: with a step of 20, 100 becomes 120. It
// is added as unsigned because signed overflow would be undefined. A null text is recorded as an
// empty line, and a long one is cut at 256 units.
uint32_t HOST_PLAIN PrintCreditsLine(uint32_t size_x, uint32_t size_y, const char16_t* text,
                                     int32_t* position, uint32_t last) {
  if (CreditsRecording) {
    RecordHostCall(kPrintCreditsLine, nullptr, {size_x, size_y, Bits(text), Bits(position), last});
    const FakeScope fake;
    std::u16string line;
    for (size_t i = 0; text != nullptr && text[i] != u'\0' && i < 256; ++i) line += text[i];
    Lines().push_back({size_x, size_y, line, Bits(position), *position, last});
  }
  *position = static_cast<int32_t>(static_cast<uint32_t>(*position) + static_cast<uint32_t>(Step));
  return HostResult(kPrintCreditsLine);
}

}  // namespace

std::filesystem::path SaveSlotFile(int32_t index) {
  std::filesystem::path folder = SaveFolder();
  // Skipped for the unopenable case, since creating the folder would let the open succeed.
  if (!SlotsUnopenable) std::filesystem::create_directories(folder);
  return folder / ("slot" + std::to_string(index + 1) + ".b");
}

void MakeSaveSlotsUnopenable() { SlotsUnopenable = true; }

const std::vector<SaveWritten>& SavesWritten() { return Saves(); }
void ClearSavesWritten() { Saves().clear(); }

const std::vector<CreditsLine>& CreditsLines() { return Lines(); }
void ClearCreditsLines() { Lines().clear(); }
void SetCreditsStep(int32_t step) { Step = step; }
void SetCreditsRecording(bool on) { CreditsRecording = on; }

void LayOutAutosaveCreditsFakes() {
  PlaceRoutine(kSaveSlotFileName, SaveSlotFileName);
  PlaceRoutine(kWriteSaveGame, WriteSaveGame);
  PlaceRoutine(kPrintCreditsLine, PrintCreditsLine);
}

}  // namespace substitute
