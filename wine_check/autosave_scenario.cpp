/*
 * Drives the plug-in's autosave and credits code through three call sites in the host, with fake
 * routines placed at the host's addresses. The fakes note what they were given in one shared
 * record, and the checks compare that record and the returned value after each call. The record is
 * not cleared between steps, so its counts add up and the steps depend on their order. The
 * scenario first checks that the sites lead into the plug-in, then places the fakes, and runs the
 * calls only if every fake is in place.
 */
#include "wine_check/autosave_scenario.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

#include "autosave/autosave_host.h"
#include "autosave/autosave_sites.h"
#include "credits/credits_host.h"
#include "host/host_items.h"
#include "wine_check/standin.h"

namespace {

// Host routines behind the two features.
using host::kCloseFile;          // plain (handle)
using host::kCollectParameters;  // member on a thread, two arguments
using host::kOpenFile;           // plain (name, mode)
using host::kPlayerCharacter;    // plain ()
using host::kPlayerVehicle;      // plain ()
using host::kPrintCreditsLine;   // plain (five arguments)
using host::kRunCommandOfGroup;  // member on a thread (opcode)
using host::kSaveSlotFileName;   // plain (index)
using host::kWriteSaveGame;      // plain (handle)

// The arming site is called with a thread and two arguments, the check site with a thread and an
// opcode, the credits site with five arguments and no thread.
constexpr uint32_t kArmSite = 0x456992;
constexpr uint32_t kCheckSite = 0x44FC32;
constexpr uint32_t kCreditsSite = 0x544842;

// Three different values, so that the value a site returns shows which fake it came from.
constexpr uint32_t kCollectResult = 0x5A7E0011;
constexpr uint32_t kGroupResult = 0x5A7E0012;
constexpr uint32_t kLineResult = 0x5A7E0013;

// What the fakes saw.
struct Seen {
  const void* collected_on = nullptr;
  const void* group_on = nullptr;
  uint32_t group_opcode = 0;
  int slot_index = -1;
  std::string open_mode;
  int opens = 0;
  int writes = 0;
  int closes = 0;
  const void* written = nullptr;
  const void* closed = nullptr;
  // Starts at 0xFF, so that a 0 found later must have been seen by the fake write and cannot be
  // the initial value.
  uint8_t byte_at_write = 0xFF;
  uint8_t thread_byte_at_write = 0xFF;
  int lines = 0;
  uint32_t first_size = 0;
  uint32_t last_args[5] = {};
  // Can only turn from true to false. It would stay true with no line printed at all, which is why
  // the lines are counted as well.
  bool every_last_passed = true;
} seen;

// Plain memory for the host's objects, reached by byte offset. The offsets used in this file, up
// to 0x3AC in Character and 0x85 in Thread, have to stay inside the arrays.
alignas(16) uint8_t Character[0x600];
alignas(16) uint8_t Vehicle[0x600];
alignas(16) uint8_t Thread[0x100];
int FileObject = 0;
constexpr char kSlotName[] = "C:\\saves\\slot8.b";
// The quiet bit is clear, so loading and storing this as a float on the x87 unit would give
// 0x7FC00123. Only a copy of the raw bits passes.
constexpr uint32_t kLast = 0x7F800123;  // a NaN whose payload must survive

// With thiscall the object comes in ecx and the callee removes the stack arguments, so the
// convention and the number of parameters must match the host's routine or the stack is off after
// the return.
uint32_t __attribute__((thiscall)) FakeCollectParameters(void* thread, uint32_t, uint32_t) {
  seen.collected_on = thread;
  return kCollectResult;
}
uint32_t __attribute__((thiscall)) FakeRunCommandOfGroup(void* thread, uint32_t opcode) {
  seen.group_on = thread;
  seen.group_opcode = opcode;
  return kGroupResult;
}
void* __attribute__((cdecl)) FakePlayerCharacter() { return Character; }
void* __attribute__((cdecl)) FakePlayerVehicle() { return Vehicle; }
const char* __attribute__((cdecl)) FakeSaveSlotFileName(int32_t index) {
  seen.slot_index = index;
  return kSlotName;
}
void* __attribute__((cdecl)) FakeOpenFile(const char* name, const char* mode) {
  ++seen.opens;
  seen.open_mode = mode;
  // Compares addresses, not characters: only the very pointer that FakeSaveSlotFileName returned
  // opens the file.
  return name == kSlotName ? &FileObject : nullptr;
}
uint32_t __attribute__((cdecl)) FakeWriteSaveGame(void* handle) {
  ++seen.writes;
  seen.written = handle;
  // Both bytes are noted during the write, because the character's byte is expected to be back at
  // its old value once the call returns.
  seen.byte_at_write = Character[0x3AC];
  seen.thread_byte_at_write = Thread[0x78];
  return 1;
}
uint32_t __attribute__((cdecl)) FakeCloseFile(void* handle) {
  ++seen.closes;
  seen.closed = handle;
  return 0;
}
uint32_t __attribute__((cdecl))
FakePrintCreditsLine(uint32_t size_x, uint32_t size_y, const char16_t* text, int32_t* position,
                     uint32_t last) {
  // Only the first call sets first_size, while last_args is overwritten by each call and ends up
  // holding the final line.
  if (seen.lines++ == 0) seen.first_size = size_x;
  const uint32_t args[5] = {size_x, size_y,
                            static_cast<uint32_t>(reinterpret_cast<uintptr_t>(text)),
                            static_cast<uint32_t>(reinterpret_cast<uintptr_t>(position)), last};
  std::memcpy(seen.last_args, args, sizeof args);
  seen.every_last_passed = seen.every_last_passed && last == kLast;
  return kLineResult;
}

// An empty text means that each site passed; otherwise the text becomes the detail of the failed
// check. A failure here does not stop the scenario.
void CheckSitesRedirected(HMODULE plugin) {
  constexpr uint32_t kSites[] = {kCreditsSite, kCheckSite, kArmSite};
  const std::string wrong = SitesNotCallingInto(ModuleImage(plugin), kSites);
  Check(wrong.empty(), "the credits and autosave sites call into the plug-in", wrong);
}

// Builds a fresh thread with the name in the eight bytes from offset 8. A shorter name is padded
// with zeros; one of eight characters would have no terminator.
void SetThreadName(const char* name) {
  std::memset(Thread, 0, sizeof Thread);
  std::strncpy(reinterpret_cast<char*>(Thread) + 8, name, 8);
  Thread[0x85] = 1;
  // Not zero on purpose, so that the 0 expected during the write must have been put there by the
  // plug-in.
  Thread[0x78] = 0x5A;
}

void CheckAutosave() {
  // Any value but 0 would show the clearing; the check after the save also needs this exact value
  // back.
  Character[0x3AC] = 0x37;  // the character drives Vehicle

  // The thread that must not arm goes first, because the count of openings can be compared with 0
  // only before the first save.
  SetThreadName("usj");
  uint32_t eax = CallThroughSite("arming by usj", kArmSite, Thread, {0x11, 0x22});
  Check(eax == kCollectResult && seen.collected_on == Thread,
        "arming passes the thread on and returns the host's result", Hex(eax));
  eax = CallThroughSite("end after usj", kCheckSite, Thread, {host::kEndScript});
  Check(eax == kGroupResult && seen.group_on == Thread && seen.group_opcode == 0x4E,
        "the end runs the host's command and returns its result", Hex(eax));
  Check(seen.opens == 0, "usj does not arm the autosave");

  SetThreadName("main");
  CallThroughSite("arming by main", kArmSite, Thread, {0x11, 0x22});
  // Sent between arming and end: it must not save, and it must not use up the arm either, since
  // the next end is expected to save.
  eax = CallThroughSite("another command", kCheckSite, Thread, {0x4D});
  Check(eax == kGroupResult && seen.group_opcode == 0x4D && seen.opens == 0,
        "another command saves nothing", Hex(eax));
  eax = CallThroughSite("end after main", kCheckSite, Thread, {host::kEndScript});
  Check(eax == kGroupResult, "the saving end returns the host's result", Hex(eax));
  // The index counts from 0, so slot 8 is index 7.
  Check(seen.slot_index == 7 && seen.open_mode == "wb" && seen.opens == 1,
        "slot 8 opened for writing", "index " + std::to_string(seen.slot_index));
  Check(seen.writes == 1 && seen.closes == 1 && seen.written == &FileObject &&
            seen.closed == &FileObject,
        "the opened handle is written and closed once");
  Check(seen.byte_at_write == 0 && Character[0x3AC] == 0x37,
        "the character's byte is 0 during the write and back afterwards");
  Check(seen.thread_byte_at_write == 0, "the thread's byte 0x78 is 0 during the write");
  // The thread is the same and was not armed again, so the count of writes must still be 1.
  CallThroughSite("a later end", kCheckSite, Thread, {host::kEndScript});
  Check(seen.writes == 1, "one arm gives one save");
}

void CheckCredits() {
  int32_t position = 100;
  const char16_t line[] = u"HOST";
  // The two sizes are 0.5 and the next float above it, so swapped arguments would be noticed.
  const uint32_t eax = CallThroughSite(
      "credits", kCreditsSite, nullptr,
      {0x3F000000, 0x3F000001, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(line)),
       static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&position)), kLast});
  Check(eax == kLineResult, "credits return the host's result", Hex(eax));
  // Thirteen lines of the plug-in and the host's own, which comes last.
  Check(seen.lines == 14, "credits print 14 lines", std::to_string(seen.lines));
  // 0x3F8CCCCD is 1.1 as a 32-bit float; the host's line has 0.5, so the title cannot simply have
  // taken over the host's size.
  Check(seen.first_size == 0x3F8CCCCD, "the title is printed at size 1.1", Hex(seen.first_size));
  Check(seen.last_args[0] == 0x3F000000 && seen.last_args[1] == 0x3F000001 &&
            seen.last_args[2] == reinterpret_cast<uintptr_t>(line) &&
            seen.last_args[3] == reinterpret_cast<uintptr_t>(&position),
        "the host's line comes last with the host's arguments");
  Check(seen.every_last_passed, "the fifth argument is passed on bit for bit");
  // The fake printer leaves the position alone, so the whole move of 148 comes from the plug-in.
  Check(position == 248, "the block moves the position from 100 to 248", std::to_string(position));
}

}  // namespace

int AutosaveScenario(HMODULE plugin) {
  // Failures of earlier scenarios are subtracted, so the result counts only those added here.
  const int failures_before = FailureCount();
  CheckSitesRedirected(plugin);
  const bool placed = PlaceRoutine(kCollectParameters, FakeCollectParameters) &&
                      PlaceRoutine(kRunCommandOfGroup, FakeRunCommandOfGroup) &&
                      PlaceRoutine(kPlayerCharacter, FakePlayerCharacter) &&
                      PlaceRoutine(kPlayerVehicle, FakePlayerVehicle) &&
                      PlaceRoutine(kSaveSlotFileName, FakeSaveSlotFileName) &&
                      PlaceRoutine(kOpenFile, FakeOpenFile) &&
                      PlaceRoutine(kWriteSaveGame, FakeWriteSaveGame) &&
                      PlaceRoutine(kCloseFile, FakeCloseFile) &&
                      PlaceRoutine(kPrintCreditsLine, FakePrintCreditsLine);
  Check(placed, "fake host routines placed");
  // Without all the fakes, the calls below would run into whatever lies at the host's addresses.
  if (!placed) return FailureCount() - failures_before;
  CheckAutosave();
  CheckCredits();
  return FailureCount() - failures_before;
}
