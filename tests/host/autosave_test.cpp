// The autosave, reached through the arming command at 0x456992 and the
// command group call at 0x44FC32, with the host's save routines behind them.
#include "autosave/autosave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/call_forms.h"
#include "host/host_items.h"
#include "mission_play.h"
#include "missions/mission_order.h"
#include "missions/mission_tables.h"
#include "substitute_host/autosave_credits_fakes.h"
#include "substitute_host/call_log.h"
#include "substitute_host/fakes.h"
#include "substitute_host/host_image.h"
#include "substitute_host/mission_order_fakes.h"
#include "substitute_host/player_host.h"
#include "substitute_host/plugin_launcher.h"
#include "substitute_host/script_file_fakes.h"
#include "substitute_host/script_host.h"
#include "substitute_host/site_call.h"
#include "tests/host/host_test_support.h"

using namespace substitute;
using namespace host_test;

namespace {

// Arm calls the collect site and End the group site. What passes between them is the one
// AutosavePending flag: arming sets it, and a qualifying end that saves clears it.
constexpr uint32_t kCheckSite = 0x44FC32;
constexpr uint32_t kArmSite = 0x456992;
constexpr uint32_t kEnd = 0x4E;

// Cleared before the save is written and left at 0 afterwards.
constexpr uint32_t kThreadSaveByte = 0x78;
// Any value but 0 lets the thread's end save; CheckCases tries 0x80 beside 1 for this.
constexpr uint32_t kThreadMayAutosave = 0x85;

// A value easy to recognise, so that a test can tell that End returned the host's own result and
// not one made up by the handler.
constexpr uint32_t kGroupResult = 0xFEED004E;

// Each string in `more` has to bring its own line ends, since it is appended to the configuration
// as it stands.
void Start(const std::string& more = {}) {
  StartPlugin({.config = ConfigLines({"Autosave = true"}) + more});
  SetHostResult(kRunCommandOfGroup, kGroupResult);
}

// A script thread named by its 8 name bytes, whose end may autosave.
void* Thread(const char* name, uint8_t may_autosave = 1) {
  void* thread = NewScriptThread("", 0);
  // Copies no terminating zero: a name shorter than 8 bytes ends where the bytes left by
  // NewScriptThread("") say so, and a longer one is cut at 8 to stay inside the field.
  std::memcpy(static_cast<char*>(thread) + host::kScriptName, name,
              std::min<size_t>(std::strlen(name), 8));
  host::Field<uint8_t>(thread, kThreadMayAutosave) = may_autosave;
  return thread;
}

// The two words have no meaning here; Arming checks that the host's collect routine receives them
// unchanged.
void Arm(void* thread) { CallSiteMember(kArmSite, thread, {0x11, 0x22}); }

uint32_t End(void* thread, uint32_t opcode = kEnd) {
  return CallSiteMember(kCheckSite, thread, {opcode});
}

// Counts over the whole call log, so a test that doesn't clear the log between two ends sees the
// sum of both.
size_t Saves() { return CallsTo(kWriteSaveGame).size(); }

// The logged routines in call order as one string, such as "0x44b400 0x4bc120", so that one
// comparison checks both which routines ran and their order. The longest piece, a space, "0x", 8
// digits and the zero, takes 12 of the 16 bytes.
std::string Routines() {
  std::string s;
  for (uint32_t r : RoutinesCalled()) {
    char text[16];
    std::snprintf(text, sizeof text, "%s%#x", s.empty() ? "" : " ", r);
    s += text;
  }
  return s;
}

// A file that cannot be opened gives an empty vector, so callers check the size before they look
// at the contents.
std::vector<uint8_t> FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// --- Arming ----------------------------------------------------------------

struct ArmCase {
  // Also becomes the test's name suffix, so it may hold only letters, digits and underscores.
  const char* name;
  std::vector<uint8_t> bytes;  // the thread's name field
  bool arms;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const ArmCase& c, std::ostream* os) { *os << c.name; }

class Arming : public ::testing::TestWithParam<ArmCase> {};

// Only the thread the host passes counts: the running-script variable
// points at a thread of the other kind throughout.
TEST_P(Arming, EveryScriptButUsjArms) {
  const ArmCase& c = GetParam();
  Start();
  void* thread = NewScriptThread("", 0);
  // Copies all 8 bytes, those after a zero included, which Thread cannot do because it stops at
  // the string's end.
  std::memcpy(static_cast<uint8_t*>(thread) + host::kScriptName, c.bytes.data(), c.bytes.size());
  // The opposite kind on purpose: a handler that looked at the running script instead of the
  // passed thread would give the wrong answer in every case.
  void* other = Thread(c.arms ? "usj" : "main");
  host::Var<uint32_t>(host::kRunningScript) = Bits(other);
  SetHostResult(host::kCollectParameters, 0x0C011EC7);

  EXPECT_EQ(CallSiteMember(kArmSite, thread, {0x11, 0x22}), 0x0C011EC7u);
  EXPECT_EQ(AutosavePending, c.arms);
  const std::vector<HostCall> collected = CallsTo(host::kCollectParameters);
  ASSERT_EQ(collected.size(), 1u);
  EXPECT_EQ(collected[0].object, Bits(thread));
  EXPECT_EQ(collected[0].args, (std::vector<uint32_t>{0x11, 0x22}));
}

// The name must be exactly "usj" up to its first zero to keep the thread from arming. Bytes after
// that zero don't count, while a longer name, capitals or a zero in the middle make it another
// name, which arms.
INSTANTIATE_TEST_SUITE_P(
    Names, Arming,
    ::testing::Values(ArmCase{"usj", {'u', 's', 'j', 0, 0, 0, 0, 0}, false},
                      ArmCase{
                          "usjWithBytesAfterItsEnd", {'u', 's', 'j', 0, 'x', '2', 0, 'y'}, false},
                      ArmCase{"usj2", {'u', 's', 'j', '2', 0, 0, 0, 0}, true},
                      ArmCase{"upperCase", {'U', 'S', 'J', 0, 0, 0, 0, 0}, true},
                      ArmCase{"us", {'u', 's', 0, 'j', 0, 0, 0, 0}, true},
                      ArmCase{"eightCharacters", {'u', 's', 'j', 'u', 's', 'j', 'u', 's'}, true},
                      ArmCase{"empty", {0, 0, 0, 0, 0, 0, 0, 0}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The check at the end of a script -------------------------------------

struct CheckCase {
  uint32_t opcode;
  uint8_t may_autosave;
  // Whether Arm ran before the end; if not, even a qualifying end must not save.
  bool armed;
};
void PrintTo(const CheckCase& c, std::ostream* os) {
  *os << std::hex << "opcode " << c.opcode << ", byte 0x85 " << int{c.may_autosave}
      << (c.armed ? ", armed" : ", not armed");
}

// Four opcodes, three bytes and two arming states give 24 cases, of which two save: opcode 0x4E,
// armed, with byte 1 or 0x80.
std::vector<CheckCase> CheckCases() {
  std::vector<CheckCase> cases;
  // 0x14E and 0x1004E share the end's low bytes: the whole opcode counts.
  for (uint32_t opcode : {kEnd, uint32_t{0x4D}, uint32_t{0x14E}, uint32_t{0x1004E}})
    for (uint8_t may : {uint8_t{0}, uint8_t{1}, uint8_t{0x80}})
      for (bool armed : {false, true}) cases.push_back({opcode, may, armed});
  return cases;
}

class Check : public ::testing::TestWithParam<CheckCase> {};

TEST_P(Check, SavesOnlyAtAnArmedEndOfAScriptThatMaySave) {
  const CheckCase& c = GetParam();
  Start();
  // A character must exist, or no case would save whatever its opcode and byte.
  SetPlayer(NewEntity(), nullptr);
  void* thread = Thread("main", c.may_autosave);
  if (c.armed) Arm(thread);
  // Drops the collect call that arming logged, so that the group command has to be entry 0 and,
  // without a save, the only entry.
  HostCalls().clear();

  EXPECT_EQ(End(thread, c.opcode), kGroupResult);

  const bool saves = c.opcode == kEnd && c.may_autosave != 0 && c.armed;
  const std::vector<HostCall> group = CallsTo(kRunCommandOfGroup);
  ASSERT_EQ(group.size(), 1u);
  EXPECT_EQ(group[0].object, Bits(thread));
  EXPECT_EQ(group[0].args, std::vector<uint32_t>{c.opcode});
  EXPECT_EQ(HostCalls()[0].routine, kRunCommandOfGroup) << "the host's command runs first";
  EXPECT_EQ(CallsTo(kSaveSlotFileName).size(), saves ? 1u : 0u);
  EXPECT_EQ(CallsTo(host::kOpenFile).size(), saves ? 1u : 0u);
  EXPECT_EQ(Saves(), saves ? 1u : 0u);
  EXPECT_EQ(CallsTo(host::kCloseFile).size(), saves ? 1u : 0u);
  if (!saves) {
    EXPECT_EQ(HostCalls().size(), 1u);
  }
  // Only a save uses up the arming; an end that doesn't qualify leaves it for a later one.
  EXPECT_EQ(AutosavePending, c.armed && !saves);
  EXPECT_EQ(OpenScriptFiles(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, Check, ::testing::ValuesIn(CheckCases()));

// --- Slot, file and handle ------------------------------------------------

class Slot : public ::testing::TestWithParam<int32_t> {};

TEST_P(Slot, WritesTheSlotFileThroughOneHandle) {
  const int32_t slot = GetParam();
  Start("Slot = " + std::to_string(slot) + "\n");
  SetPlayer(NewEntity(), nullptr);
  void* thread = Thread("main");
  Arm(thread);
  HostCalls().clear();
  End(thread);

  // On foot: the host's command, the character, the vehicle, the save, the
  // character again for its byte.
  EXPECT_EQ(Routines(),
            "0x44b400 0x4bc120 0x4bc1e0 0x61a630 0x48df90 0x61c420 0x5303d0 0x48dea0 "
            "0x4bc120");
  // The configured slot counts from 1 and the host's from 0: Slot = 3 passes 2 to the host's file
  // name routine.
  EXPECT_EQ(CallsTo(kSaveSlotFileName)[0].args, std::vector<uint32_t>{uint32_t(slot - 1)});
  const HostCall open = CallsTo(host::kOpenFile)[0];
  const std::filesystem::path file = SaveSlotFile(slot - 1);
  // The log holds the address of the name, so it is turned back into a pointer and compared as
  // text with the expected path.
  EXPECT_EQ(reinterpret_cast<const char*>(uintptr_t{open.args[0]}), file.string());
  EXPECT_STREQ(reinterpret_cast<const char*>(uintptr_t{open.args[1]}), "wb");
  ASSERT_EQ(SavesWritten().size(), 1u);
  EXPECT_NE(SavesWritten()[0].handle, 0u);
  // The handle the write saw must be the one passed to the write routine and then to the close
  // routine, which ties all three to one open file.
  EXPECT_EQ(CallsTo(kWriteSaveGame)[0].args, std::vector<uint32_t>{SavesWritten()[0].handle});
  EXPECT_EQ(CallsTo(host::kCloseFile)[0].args, std::vector<uint32_t>{SavesWritten()[0].handle});
  const std::vector<uint8_t> bytes = FileBytes(file);
  ASSERT_GE(bytes.size(), 4u);
  EXPECT_EQ(std::memcmp(bytes.data(), kSaveFileMagic, 4), 0);
  EXPECT_FALSE(AutosavePending);
}

INSTANTIATE_TEST_SUITE_P(Slots, Slot, ::testing::Values(1, 3, 8));

// --- In a vehicle ---------------------------------------------------------

struct VehicleCase {
  bool in_vehicle;
  bool mission_randomizer;
};
void PrintTo(const VehicleCase& c, std::ostream* os) {
  *os << (c.in_vehicle ? "in a vehicle" : "on foot")
      << (c.mission_randomizer ? ", missions randomized" : "");
}

class InVehicle : public ::testing::TestWithParam<VehicleCase> {};

TEST_P(InVehicle, TheCharactersByteIsClearedForTheWriteAndMovedOnlyWithMissions) {
  const VehicleCase& c = GetParam();
  Start(c.mission_randomizer ? "MissionRandomizer = true\n" : "");
  void* ped = NewEntity();
  host::Field<float>(ped, host::kEntityX) = 1.0f;
  host::Field<float>(ped, host::kEntityY) = 2.0f;
  host::Field<float>(ped, host::kEntityZ) = 3.0f;
  void* car = NewEntity(150);
  host::Field<float>(car, host::kEntityX) = -10.5f;
  host::Field<float>(car, host::kEntityY) = 20.25f;
  host::Field<float>(car, host::kEntityZ) = 7.0f;
  SetPlayer(ped, c.in_vehicle ? car : nullptr);
  // 0x37 rather than 1, so that putting back a plain "in a vehicle" 1 instead of the saved value
  // would fail.
  const uint8_t byte = c.in_vehicle ? 0x37 : 0;
  host::Field<uint8_t>(ped, kPedInVehicle) = byte;
  void* thread = Thread("main");
  host::Field<uint8_t>(thread, kThreadSaveByte) = 0x5A;
  Arm(thread);
  HostCalls().clear();

  End(thread);

  ASSERT_EQ(SavesWritten().size(), 1u);
  // The state the write routine's fake saw during the call, as opposed to the state after End,
  // which is checked below.
  const SaveWritten& seen = SavesWritten()[0];
  EXPECT_EQ(seen.in_vehicle, 0);
  EXPECT_EQ(seen.thread_byte, 0);
  EXPECT_EQ(host::Field<uint8_t>(ped, kPedInVehicle), byte) << "the old value is back";
  EXPECT_EQ(host::Field<uint8_t>(thread, kThreadSaveByte), 0) << "byte 0x78 stays cleared";

  // Both conditions are needed. With either one missing, the write sees the character at its own
  // place, (1, 2, 3), and no move is logged; with both, it sees the car's (-10.5, 20.25, 7).
  const bool moves = c.in_vehicle && c.mission_randomizer;
  const std::vector<HostCall> moved = CallsTo(kEntityMoved);
  ASSERT_EQ(moved.size(), moves ? 1u : 0u);
  const std::vector<uint32_t> at_car = {Bits(-10.5f), Bits(20.25f), Bits(7.0f)};
  const std::vector<uint32_t> at_ped = {Bits(1.0f), Bits(2.0f), Bits(3.0f)};
  if (moves) {
    EXPECT_EQ(moved[0].object, Bits(ped));
    EXPECT_EQ(moved[0].args, at_car);
  }
  EXPECT_EQ((std::vector<uint32_t>{seen.x, seen.y, seen.z}), moves ? at_car : at_ped);
  EXPECT_EQ(CallsTo(kPlayerEntity).size(), moves ? 1u : 0u);
  EXPECT_TRUE(Routines().find("0x61a630 0x48df90 0x61c420") != std::string::npos) << Routines();
}

INSTANTIATE_TEST_SUITE_P(Cases, InVehicle,
                         ::testing::Values(VehicleCase{true, true}, VehicleCase{true, false},
                                           VehicleCase{false, true}, VehicleCase{false, false}));

// --- The thread's byte is read after the host's command --------------------

namespace {
// A host whose end command changes the thread's byte 0x85 while it runs.
uint8_t ByteTheEndLeaves = 0;
// Stands in for the fake of the group routine and logs the call itself, because the replaced fake
// no longer does.
uint32_t HOST_MEMBER EndThatChangesTheByte(void* thread, uint32_t opcode) {
  RecordHostCall(kRunCommandOfGroup, thread, {opcode});
  host::Field<uint8_t>(thread, kThreadMayAutosave) = ByteTheEndLeaves;
  return kGroupResult;
}
}  // namespace

TEST(Autosave, TheThreadsByteCountsAsTheHostsEndLeavesIt) {
  Start();
  SetPlayer(NewEntity(), nullptr);
  // The start of the fake's code is kept here and written back at the end of the test, so that the
  // replacement doesn't stay for whatever runs next.
  uint8_t routine[5];
  std::memcpy(routine, reinterpret_cast<const void*>(uintptr_t{kRunCommandOfGroup}), 5);
  PlaceRoutine(kRunCommandOfGroup, EndThatChangesTheByte);
  struct Case {
    uint8_t before, after;
  };
  // The two cases mirror each other: a handler that read the byte before calling the host would
  // skip the save in {0, 1} and make one in {1, 0}, failing both.
  for (const Case& c : {Case{0, 1}, Case{1, 0}}) {
    void* thread = Thread("main", c.before);
    Arm(thread);
    ByteTheEndLeaves = c.after;
    HostCalls().clear();
    EXPECT_EQ(End(thread), kGroupResult);
    EXPECT_EQ(Saves(), c.after != 0 ? 1u : 0u) << int{c.before} << " then " << int{c.after};
    // In {1, 0} nothing is saved and the flag stays set, so it is cleared by hand to keep it from
    // leaking out of this test.
    AutosavePending = false;
  }
  HostWrite(kRunCommandOfGroup, routine, sizeof routine);
}

// --- Arming and saving over time ------------------------------------------
// --- Arming and saving over time ------------------------------------------

TEST(Autosave, TwoArmsGiveOneSaveAndALaterEndNone) {
  Start();
  SetPlayer(NewEntity(), nullptr);
  void* thread = Thread("main");
  Arm(thread);
  // A different thread arms the second time: the flag is neither a count nor tied to a thread, so
  // the first end uses up both.
  Arm(Thread("other"));
  End(thread);
  EXPECT_EQ(Saves(), 1u);
  End(Thread("next"));
  End(thread);
  EXPECT_EQ(Saves(), 1u);
  EXPECT_FALSE(AutosavePending);
}

// The armed autosave is not reset by a loaded save or a new game: the next
// qualifying end saves.
TEST(Autosave, StaysArmedOverALoadAndANewGame) {
  Start("MissionRandomizer = true\n");
  SetPlayer(NewEntity(), nullptr);
  Arm(Thread("main"));
  const uint8_t block[32] = {};
  CallSitePlain(0x61C362, {block, uint32_t{sizeof block}});
  QueueParameters({1});
  alignas(16) static uint8_t launcher[0x100] = {};
  CallSiteMember(0x608C27, launcher, {0, 1});
  EXPECT_TRUE(AutosavePending);
  // Not the thread that armed, and still its end saves.
  End(Thread("main"));
  EXPECT_EQ(Saves(), 1u);
}

// Without a player character there is nothing to save from: no save, no
// host byte written, and the next qualifying end saves.
TEST(Autosave, WithoutACharacterNothingIsSavedUntilTheNextEnd) {
  Start();
  void* car = NewEntity(150);
  // A vehicle without a character, to show that the vehicle alone doesn't make a save possible.
  SetPlayer(nullptr, car);
  void* thread = Thread("main");
  host::Field<uint8_t>(thread, kThreadSaveByte) = 0x5A;
  Arm(thread);
  HostCalls().clear();

  EXPECT_EQ(End(thread), kGroupResult);
  // The handler stops after asking for the character; the vehicle is not even looked up.
  EXPECT_EQ(Routines(), "0x44b400 0x4bc120");
  EXPECT_EQ(host::Field<uint8_t>(thread, kThreadSaveByte), 0x5A);
  EXPECT_TRUE(AutosavePending);

  SetPlayer(NewEntity(), nullptr);
  End(Thread("main"));
  EXPECT_EQ(Saves(), 1u);
  EXPECT_FALSE(AutosavePending);
}

// A slot file that does not open holds no save: nothing is written or
// closed, the game stays armed, and the character's byte is put back.
TEST(Autosave, ASlotFileThatDoesNotOpenIsNotWrittenAndStaysArmed) {
  Start();
  MakeSaveSlotsUnopenable();
  void* ped = NewEntity();
  SetPlayer(ped, NewEntity(150));
  host::Field<uint8_t>(ped, kPedInVehicle) = 0x37;
  void* thread = Thread("main");
  host::Field<uint8_t>(thread, kThreadSaveByte) = 0x5A;
  Arm(thread);
  HostCalls().clear();

  EXPECT_EQ(End(thread), kGroupResult);
  // Compared with the order in the Slot test, 0x61c420, 0x5303d0 and 0x48dea0 are gone after the
  // failed open. The extra 0x4bc120 before the file name belongs to the in-vehicle case, and the
  // last one puts the character's byte back.
  EXPECT_EQ(Routines(), "0x44b400 0x4bc120 0x4bc1e0 0x4bc120 0x61a630 0x48df90 0x4bc120");
  EXPECT_TRUE(AutosavePending);
  EXPECT_EQ(host::Field<uint8_t>(ped, kPedInVehicle), 0x37);
  // This byte is cleared before the file is opened and is not put back, even though no save
  // follows.
  EXPECT_EQ(host::Field<uint8_t>(thread, kThreadSaveByte), 0);
  EXPECT_TRUE(SavesWritten().empty());
}

// --- A whole randomized mission -------------------------------------------

// The requested mission's completion code arms the autosave (its first story
// command collects its parameters through the arming site), and the thread's
// end in the replacement's code saves once, after the hand-over, with the
// seed trailer.
TEST(Autosave, ARandomizedMissionPlayedToItsEndSavesOnceWithTheSeed) {
  using namespace mission_play;
  // Mission m is the one asked for and r the one played in its place.
  constexpr int32_t m = 5;
  constexpr int32_t r = 16;
  StartForcing(r, "Autosave = true\nModifyCredits = true\n");
  WriteMissions({CodeOf(m), CodeOf(r)}, {m, r});
  DefineScriptCommand(kStory, 1, [](void* thread, const std::vector<ScriptValue>& args) {
    // The value m * 100, here 500, marks m's story command, so r's own commands don't arm.
    if (args[0].AsInt() == m * 100) CallSiteMember(kArmSite, thread, {0, 1});
  });
  SetPlayer(NewEntity(), nullptr);

  void* thread = LaunchAndStart(m);
  // Set only now because the thread doesn't exist before the launch; without it the end would not
  // save.
  host::Field<uint8_t>(thread, kThreadMayAutosave) = 1;
  RunToEnd(thread);

  ASSERT_EQ(Saves(), 1u);
  EXPECT_FALSE(AutosavePending);
  // After the hand-over read m's code and put the player back at m's place.
  const std::vector<uint32_t> routines = RoutinesCalled();
  // Each search finds the first call of its routine, so the comparisons below say that the first
  // read comes before the save and that at least one other call lies between arming and saving.
  const auto save = std::find(routines.begin(), routines.end(), kWriteSaveGame);
  const auto read = std::find(routines.begin(), routines.end(), kReadFile);
  const auto armed = std::find(routines.begin(), routines.end(), host::kCollectParameters);
  ASSERT_NE(read, routines.end());
  EXPECT_LT(read, save);
  EXPECT_LT(std::next(armed), save);
  EXPECT_EQ(CallsTo(kEntityMoved).size(), 2u);
  EXPECT_EQ(ExecutedCommands().back().opcode, kEndCommand);

  // No Slot key is given, so this also checks the default, slot 8, which is the host's 7.
  const std::vector<uint8_t> bytes = FileBytes(SaveSlotFile(7));
  // The fake's save is just the 4 magic bytes, so the seed trailer starts at offset 4 and ends the
  // file.
  ASSERT_EQ(bytes.size(), 4 + kSaveTrailerSize);
  EXPECT_EQ(FindLastSaveTrailer(bytes.data(), bytes.size()), std::optional<size_t>{4});
  EXPECT_EQ(SaveTrailerSeed(bytes.data() + 4), MissionSeed);
  EXPECT_EQ(OpenScriptFiles(), 0);
}

}  // namespace
