// The host's script machine in the substitute host: script space at its
// fixed address, script threads, a small command executor at 0x44FBE0 that
// runs a test's program, the script file routines over a real
// "data\main.scm" in the game folder, and recording fakes of the scene,
// camera and player routines that the mission code calls.
#pragma once

#include <bit>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace substitute {

constexpr uint32_t kScriptSpace = 0x821280;
constexpr uint32_t kMissionAreaOffset = 225512;  // from the start of script space
constexpr uint32_t kMissionAreaSize = 35000;
constexpr uint32_t kMissionOffsetTable = 0x7DBED8;  // file offset of each mission's code

// Opcodes with a meaning of their own in the fake executor.
constexpr uint16_t kEndCommand = 0x004E;     // ends the thread
constexpr uint16_t kCallCommand = 0x0050;    // one int argument: position to call
constexpr uint16_t kReturnCommand = 0x0051;  // returns from a call

// A command argument as the host encodes it: type 0x01 and a 32-bit
// integer, or type 0x06 and a 32-bit float.
struct ScriptValue {
  uint8_t type;
  uint32_t bits;
  static ScriptValue Int(int32_t v) { return {0x01, static_cast<uint32_t>(v)}; }
  static ScriptValue Float(float v) { return {0x06, std::bit_cast<uint32_t>(v)}; }
  // Shorter integers (type 0x04: 8 bits, 0x05: 16 bits), for code that
  // must fit a gap of a given length. Stored sign-extended.
  static ScriptValue Int8(int8_t v) { return {0x04, static_cast<uint32_t>(int32_t{v})}; }
  static ScriptValue Int16(int16_t v) { return {0x05, static_cast<uint32_t>(int32_t{v})}; }
  int32_t AsInt() const { return static_cast<int32_t>(bits); }
  float AsFloat() const { return std::bit_cast<float>(bits); }
};

// A host script thread: name at +8 (NUL-terminated, at most 8 characters),
// instruction position at +0x10 (offset from the start of script space).
// The fake executor keeps its own state in the thread too: a return stack
// of kReturnStackDepth positions at +0x14, its depth at +0x34 and the ended
// flag at +0x38. Threads are zero-filled, kScriptThreadSize bytes, and live
// until the process ends. Bytes +0x78 and +0x85 are the host's own, which the
// autosave reads and writes; tests set them.
constexpr uint32_t kScriptThreadSize = 0x100;
constexpr uint32_t kReturnStackDepth = 8;
void* NewScriptThread(const char* name, uint32_t position);
uint32_t& ThreadPosition(void* thread);
bool ThreadEnded(void* thread);
// Threads that the host's thread start 0x450270 created, in order.
const std::vector<void*>& StartedThreads();

// Writes commands into script space from `position` on.
class ScriptWriter {
 public:
  explicit ScriptWriter(uint32_t position) : position_(position) {}
  ScriptWriter& Command(uint16_t opcode, std::initializer_list<ScriptValue> args = {});
  uint32_t position() const { return position_; }
  // Mission offsets count from the start of the mission area.
  static ScriptWriter AtMissionOffset(int32_t offset) {
    return ScriptWriter(kMissionAreaOffset + static_cast<uint32_t>(offset));
  }

 private:
  uint32_t position_;
};

// A command of a test's own or of a feature's fakes: the executor decodes
// `argument_count` typed arguments after the opcode, advances the thread
// past them and calls `body`.
using CommandBody = std::function<void(void* thread, const std::vector<ScriptValue>& args)>;
void DefineScriptCommand(uint16_t opcode, int argument_count, CommandBody body = {});

struct ExecutedCommand {
  void* thread;
  uint32_t position;  // where the command started
  uint16_t opcode;
  std::vector<ScriptValue> args;
};
// Every command the executor ran, in order.
const std::vector<ExecutedCommand>& ExecutedCommands();
void ClearExecutedCommands();
// Off: the executor keeps no record (a benchmark's loop stays cheap).
void SetCommandRecording(bool on);

// The fake executor at 0x44FBE0 (member call on the thread, no stack
// argument) runs the command at script space + the thread's position (with
// 32-bit wrap-around, so a command buffer below script space works too):
// 0x004E moves the position past it and runs it through the executor's
// CALL at 0x44FC32 (assumed to lie inside the executor), as one command of
// its group, returning what that call returns; 0x0050 pushes the position after it and jumps to
// its int argument (a position); 0x0051 pops the return stack, and ends the
// thread when the stack is empty; a defined command decodes its arguments,
// moves the position past them and runs its body. An unknown opcode, an
// argument of an unknown type, a full return stack or a thread that already
// ended fails the test and ends the thread. Every command is recorded. It
// returns 0 for every other command.
constexpr uint32_t kExecuteCommand = 0x44FBE0;
// The routine that the CALL at 0x44FC32 reaches in the 1.0 executable, which
// runs one command of a group (member call on the thread, one stack
// argument: the opcode, which it removes). The fake records (thread, opcode)
// while commands are recorded, ends the thread for 0x004E as the executor
// did, and returns HostResult(kRunCommandOfGroup).
constexpr uint32_t kCommandGroupSite = 0x44FC32;
constexpr uint32_t kRunCommandOfGroup = 0x44B400;
// The thread of the latest call of that routine; null before any.
void* LastCommandGroupThread();
// Whether the executor (and the group routine) record what they run.
bool CommandRecordingOn();
// The thread start 0x450270 (plain call, one stack argument: the position)
// records the call and returns a new thread named "noname" at the position.
constexpr uint32_t kStartThread = 0x450270;

// Encodes one command as the host stores it: the 16-bit opcode, then each
// argument's type byte and value.
std::vector<uint8_t> EncodeCommand(uint16_t opcode, std::initializer_list<ScriptValue> args = {});

// Mission code as it stands in the script file: kMissionAreaSize bytes,
// written command by command at mission offsets.
class MissionCode {
 public:
  MissionCode() : bytes_(kMissionAreaSize, 0) {}
  MissionCode& At(int32_t offset) {
    offset_ = static_cast<uint32_t>(offset);
    return *this;
  }
  MissionCode& Command(uint16_t opcode, std::initializer_list<ScriptValue> args = {});
  uint32_t offset() const { return offset_; }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
  uint32_t offset_ = 0;
};

// Writes "data\main.scm" into the game folder and the mission offset table.
void WriteScriptFile(const std::vector<uint8_t>& bytes);
void SetMissionFileOffset(int32_t mission, uint32_t offset);
// Takes "data\main.scm" away: the host's open then fails.
void RemoveScriptFile();
// What the host's launch command does before it starts the mission's
// thread: reads kMissionAreaSize bytes (fewer at the file's end) of the
// mission's code, at its table offset, into the mission area. Through no
// fake, so nothing is recorded.
void LoadMissionArea(int32_t mission);
// The mission area as it stands now.
std::vector<uint8_t> MissionAreaBytes();

// The host's script file routines, plain calls over the real file in the
// game folder; each records its call:
//   0x48E090 (text): selects the base folder of relative names; "\" is the
//     game folder. Before any call no base is selected and opens fail.
//   0x48DF90 (name, mode) -> handle, 0 when the file does not open; the
//     name's backslashes are the folder separators. An absolute name (the
//     host's save slot files) opens as it is, whatever the base folder.
//   0x48DEE0 (handle, offset, origin 0/1/2) -> 0 on success.
//   0x48DF50 (handle, buffer, n) -> bytes read.
//   0x48DEA0 (handle) -> 0.
// A handle that the open did not return fails the test.
constexpr uint32_t kSetBaseFolder = 0x48E090;
constexpr uint32_t kOpenFile = 0x48DF90;
constexpr uint32_t kSeekFile = 0x48DEE0;
constexpr uint32_t kReadFile = 0x48DF50;
constexpr uint32_t kCloseFile = 0x48DEA0;
// Files opened through 0x48DF90 and not closed yet.
int OpenScriptFiles();
// The file behind a handle that 0x48DF90 returned and that is still open;
// any other handle fails the test and gives null.
std::FILE* OpenedFile(void* handle, const char* routine);
// The texts the file routines were given, in order ("base:\",
// "open:data\main.scm:rb").
const std::vector<std::string>& FileRoutineTexts();

// Recording fakes of the scene, area and camera routines, plain calls
// unless said otherwise; a position passed by address is recorded as the
// bits of the x, y, z it points at. Each returns 0.
constexpr uint32_t kSetAreaRoutine = 0x40DAA0;  // (area or level)
constexpr uint32_t kAreaZeroFirst = 0x567AF0;   // (1)
constexpr uint32_t kAreaZeroSecond = 0x4CE9E0;  // (0)
constexpr uint32_t kSceneClear = 0x4167F0;      // ()
constexpr uint32_t kSceneAt = 0x62A140;         // (position*)
constexpr uint32_t kSceneLoadAt = 0x40A050;     // (position*)
constexpr uint32_t kSceneRequestAt = 0x40AF60;  // (position*)
constexpr uint32_t kLevelLoad = 0x40E260;       // (level)
constexpr uint32_t kSceneStreamAt = 0x40AF30;   // (position*)
constexpr uint32_t kCameraFade = 0x46FBCB;      // member on the camera (1500, 1)
constexpr uint32_t kCamera = 0x7E4688;

}  // namespace substitute
