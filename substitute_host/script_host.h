// The host's script machine in the substitute host: script space at its
// fixed address, script threads and a small command executor at 0x44FBE0
// that runs a test's program. The script file's routines are in
// script_file_fakes.h, the scene's and the camera's in scene_fakes.h.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "autosave/autosave_host.h"
#include "host/script_command.h"
#include "missions/mission_host.h"

namespace substitute {

using host::kScriptSpace;
constexpr uint32_t kMissionAreaOffset = 225512;  // from the start of script space
constexpr uint32_t kMissionAreaSize = 35000;
constexpr uint32_t kMissionOffsetTable =
    host::kMissionFileOffsets;  // file offset of each mission's code

// Opcodes with a meaning of their own in the fake executor.
constexpr uint16_t kEndCommand = host::kEndScript;  // ends the thread
// One int argument: the position to call. The plug-in never reads this
// command, so its opcode is the fake executor's own.
constexpr uint16_t kCallCommand = 0x0050;
constexpr uint16_t kReturnCommand = host::kReturn;  // returns from a call

// A command argument as the host encodes it: type 0x01 and a 32-bit
// integer, or type 0x06 and a 32-bit float.
struct ScriptValue {
  uint8_t type;
  uint32_t bits;
  static ScriptValue Int(int32_t v) { return {0x01, static_cast<uint32_t>(v)}; }
  static ScriptValue Float(float v) { return {0x06, std::bit_cast<uint32_t>(v)}; }
  // A shorter integer (type 0x05: 16 bits), for code that must fit a gap
  // of a given length. Stored sign-extended.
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
using host::kExecuteCommand;
// The routine that the CALL at 0x44FC32 reaches in the 1.0 executable, which
// runs one command of a group (member call on the thread, one stack
// argument: the opcode, which it removes). The fake records (thread, opcode)
// while commands are recorded, ends the thread for 0x004E as the executor
// did, and returns HostResult(kRunCommandOfGroup).
constexpr uint32_t kCommandGroupSite = 0x44FC32;
using host::kRunCommandOfGroup;
// The thread of the latest call of that routine; null before any.
void* LastCommandGroupThread();
// The thread start 0x450270 (plain call, one stack argument: the position)
// records the call and returns a new thread named "noname" at the position,
// one of a pool of kStartedThreadCapacity that ReuseStartedThreads() gives
// back zero-filled (a start beyond them fails the test).
using host::kStartThread;
constexpr size_t kStartedThreadCapacity = 64;
void ReuseStartedThreads();
// The thread the latest start handed out; null when none has since the
// threads were given back.
void* LastStartedThread();
// From now on each started thread begins inside a subroutine that returns
// to `position` (one entry on its return stack), so that a return command
// at its own code does not end it; 0 (the default) starts none.
void SetStartedThreadReturn(uint32_t position);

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

}  // namespace substitute
