// The host's script machine in the substitute host: script space at its
// fixed address, script threads, a small command executor at 0x44FBE0 that
// runs a test's program, the script file routines over a real
// "data\main.scm" in the game folder, and recording fakes of the scene,
// camera and player routines that the mission code calls.
#pragma once

#include <bit>
#include <cstdint>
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
  int32_t AsInt() const { return static_cast<int32_t>(bits); }
  float AsFloat() const { return std::bit_cast<float>(bits); }
};

// A host script thread: name at +8 (NUL-terminated, at most 8 characters),
// instruction position at +0x10 (offset from the start of script space).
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

// Writes "data\main.scm" into the game folder and the mission offset table.
void WriteScriptFile(const std::vector<uint8_t>& bytes);
void SetMissionFileOffset(int32_t mission, uint32_t offset);

}  // namespace substitute
