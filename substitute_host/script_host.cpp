/*
 * Interprets a test's script program one command per call, as the host's executor would.
 * ExecuteCommand reads the opcode at the thread's position, handles end, return and call itself
 * and looks up others in the table that DefineScriptCommand fills. The thread's own bytes hold its
 * position, return stack and ended flag, so threads can be run in turn. The command table, the
 * record of commands and the pool of started threads are shared by the process and stay until
 * cleared or replaced.
 */
#include "substitute_host/script_host.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <deque>

#include "host/call_forms.h"
#include "host/host_items.h"
#include "host/script_command.h"
#include "substitute_host/call_log.h"
#include "substitute_host/fakes.h"
#include "substitute_host/host_image.h"
#include "substitute_host/player_host.h"
#include "substitute_host/site_call.h"

namespace substitute {

namespace {

// The fake executor's own fields of a thread.
constexpr uint32_t kNameField = host::kScriptName;
constexpr uint32_t kPositionField = host::kScriptPosition;
constexpr uint32_t kReturnStackField = 0x14;
// Eight slots of 4 bytes from 0x14 on put the depth at 0x34 and the ended flag at 0x38.
constexpr uint32_t kReturnDepthField = kReturnStackField + 4 * kReturnStackDepth;
constexpr uint32_t kEndedField = kReturnDepthField + 4;
static_assert(kReturnDepthField == 0x34 && kEndedField == 0x38);
static_assert(kEndedField < kScriptThreadSize);
// The host's thread bytes 0x78 and 0x85 lie beyond the executor's fields.
static_assert(kEndedField < 0x78);

struct alignas(16) ThreadStorage {
  uint8_t bytes[kScriptThreadSize] = {};
};

// A deque does not move its elements when it grows at the end, so thread pointers already handed
// out stay valid.
std::deque<ThreadStorage>& Threads() {
  static std::deque<ThreadStorage> threads;
  return threads;
}

// The threads of the host's thread start, reused from the first on once
// ReuseStartedThreads() gives them back.
std::array<ThreadStorage, kStartedThreadCapacity>& StartedPool() {
  static std::array<ThreadStorage, kStartedThreadCapacity> pool;
  return pool;
}
// Entries of the pool in use; the latest started thread is at this count minus one.
size_t StartedCount = 0;
uint32_t StartedReturn = 0;

struct CommandDefinition {
  bool defined = false;
  int argument_count = 0;
  CommandBody body;
};

// Indexed by opcode, so that the executor finds a command without a search.
std::vector<CommandDefinition>& Commands() {
  // One entry for each 16-bit value, so no opcode can index past the end.
  static std::vector<CommandDefinition> commands(0x10000);
  return commands;
}

std::vector<ExecutedCommand>& Executed() {
  static std::vector<ExecutedCommand> executed;
  return executed;
}

// Covers the list of executed commands and the log entry of the group routine; thread starts are
// logged either way.
bool Recording = true;

uint8_t* ScriptAt(uint32_t position) {
  // The sum wraps at 32 bits: position 0xFFFFFFFC is the address 4 bytes below script space.
  return reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(kScriptSpace + position));
}

template <typename T>
T ReadAt(uint32_t position) {
  T v;
  // Copied bytewise because values are not aligned: the first argument's value starts 3 bytes into
  // its command, after the opcode and the type byte.
  std::memcpy(&v, ScriptAt(position), sizeof v);
  return v;
}

uint32_t& ReturnDepth(void* thread) { return host::Field<uint32_t>(thread, kReturnDepthField); }
uint32_t& ReturnSlot(void* thread, uint32_t i) {
  return host::Field<uint32_t>(thread, kReturnStackField + 4 * i);
}
void EndThread(void* thread) { host::Field<uint8_t>(thread, kEndedField) = 1; }

// Decodes one typed argument at `at`; false for an unknown type.
bool DecodeArgument(uint32_t& at, ScriptValue& value) {
  value.type = ReadAt<uint8_t>(at);
  switch (value.type) {
    case 0x01:
    case 0x06:
      value.bits = ReadAt<uint32_t>(at + 1);
      at += 5;
      return true;
    case 0x04:
      // Sign-extended, so the byte 0xFE becomes 0xFFFFFFFE and AsInt() gives -2.
      value.bits = static_cast<uint32_t>(int32_t{ReadAt<int8_t>(at + 1)});
      at += 2;
      return true;
    case 0x05:
      value.bits = static_cast<uint32_t>(int32_t{ReadAt<int16_t>(at + 1)});
      at += 3;
      return true;
    default:
      // The position stays where it was, but the type is already stored for the caller's failure
      // message.
      return false;
  }
}

void Record(void* thread, uint32_t position, uint16_t opcode,
            const std::vector<ScriptValue>& args) {
  const FakeScope fake;
  if (Recording) Executed().push_back({thread, position, opcode, args});
}

void* GroupThread = nullptr;

uint32_t HOST_MEMBER RunCommandOfGroup(void* thread, uint32_t opcode) {
  GroupThread = thread;
  if (Recording) RecordHostCall(kRunCommandOfGroup, thread, {opcode});
  if (opcode == kEndCommand) EndThread(thread);
  return HostResult(kRunCommandOfGroup);
}

// The executor's own CALL of the group routine, patched or not.
uint32_t RunThroughGroupSite(void* thread, uint32_t opcode) {
  // The target is read from the CALL at each run, so a patch placed there is what gets called.
  // Whatever it reaches must remove its single 4-byte argument from the stack itself, which the
  // check below verifies.
  uint32_t removed = 0;
  const uint32_t result =
      InvokeMember(RelativeTarget(kCommandGroupSite), thread, {opcode}, &removed);
  if (removed != 4) ADD_FAILURE() << "the call at 0x44FC32 removed " << removed << " bytes, not 4";
  return result;
}

uint32_t HOST_MEMBER ExecuteCommand(void* thread) {
  if (ThreadEnded(thread)) {
    ADD_FAILURE() << "the executor ran thread " << thread << ", which has ended";
    return 0;
  }
  // A reference into the thread: assigning to it moves the thread, while the start is kept for the
  // record and the messages.
  uint32_t& position = ThreadPosition(thread);
  const uint32_t start = position;
  const uint16_t opcode = ReadAt<uint16_t>(start);
  std::vector<ScriptValue> args;

  if (opcode == kEndCommand) {
    Record(thread, start, opcode, args);
    // Moved before the call, so the routine behind the CALL finds the thread already past this
    // command.
    position = start + 2;
    return RunThroughGroupSite(thread, opcode);
  }
  if (opcode == kReturnCommand) {
    Record(thread, start, opcode, args);
    uint32_t& depth = ReturnDepth(thread);
    if (depth == 0) {
      // Returning with nothing to return to: the script has run out.
      position = start + 2;
      EndThread(thread);
      return 0;
    }
    // The depth drops first: at depth 2 the position comes from slot 1 and depth 1 remains.
    position = ReturnSlot(thread, --depth);
    return 0;
  }

  const CommandDefinition* definition = nullptr;
  // The call command is not in the table; its one argument is the position to jump to.
  int count = 1;
  if (opcode != kCallCommand) {
    definition = &Commands()[opcode];
    if (!definition->defined) {
      ADD_FAILURE() << "unknown script command 0x" << std::hex << opcode << " at position 0x"
                    << start;
      EndThread(thread);
      return 0;
    }
    count = definition->argument_count;
  }
  // Decoding advances this local copy, so a bad argument leaves the thread's position at the start
  // of the failed command.
  uint32_t at = start + 2;
  for (int i = 0; i < count; ++i) {
    ScriptValue value;
    if (!DecodeArgument(at, value)) {
      ADD_FAILURE() << "command 0x" << std::hex << opcode << " at 0x" << start
                    << ": argument of unknown type 0x" << int{value.type};
      EndThread(thread);
      return 0;
    }
    const FakeScope fake;
    args.push_back(value);
  }
  // Set before the body runs, so a body that assigns the thread's position makes a jump that
  // lasts.
  position = at;
  Record(thread, start, opcode, args);

  if (opcode == kCallCommand) {
    uint32_t& depth = ReturnDepth(thread);
    if (depth == kReturnStackDepth) {
      ADD_FAILURE() << "the return stack of thread " << thread << " is full";
      EndThread(thread);
      return 0;
    }
    // The return position lies after the argument: a call at 100 with a 32-bit integer takes 2 + 5
    // bytes and returns to 107.
    ReturnSlot(thread, depth++) = at;
    position = args[0].bits;
    return 0;
  }
  // A command defined without a body is still decoded and recorded.
  if (definition->body) definition->body(thread, args);
  return 0;
}

void* HOST_PLAIN StartThread(uint32_t position) {
  const FakeScope fake;
  RecordHostCall(kStartThread, nullptr, {position});
  if (StartedCount == kStartedThreadCapacity) {
    ADD_FAILURE() << "the thread start ran " << kStartedThreadCapacity
                  << " times without ReuseStartedThreads()";
    // Starting over keeps the index inside the pool once the failure is reported.
    StartedCount = 0;
  }
  void* thread = StartedPool()[StartedCount++].bytes;
  std::strncpy(static_cast<char*>(thread) + kNameField, "noname", 8);
  ThreadPosition(thread) = position;
  if (StartedReturn != 0) {
    // One entry in slot 0 with depth 1 looks as if a call had been made, so the first unmatched
    // return goes there and the next one ends the thread.
    ReturnSlot(thread, 0) = StartedReturn;
    ReturnDepth(thread) = 1;
  }
  return thread;
}

}  // namespace

void* NewScriptThread(const char* name, uint32_t position) {
  void* thread = Threads().emplace_back().bytes;
  std::strncpy(static_cast<char*>(thread) + kNameField, name, 8);
  ThreadPosition(thread) = position;
  return thread;
}

uint32_t& ThreadPosition(void* thread) { return host::Field<uint32_t>(thread, kPositionField); }

bool ThreadEnded(void* thread) { return host::Field<uint8_t>(thread, kEndedField) != 0; }

std::vector<uint8_t> EncodeCommand(uint16_t opcode, std::initializer_list<ScriptValue> args) {
  std::vector<uint8_t> bytes = {static_cast<uint8_t>(opcode), static_cast<uint8_t>(opcode >> 8)};
  for (const ScriptValue& a : args) {
    bytes.push_back(a.type);
    // Must match the sizes that DecodeArgument reads; types other than 0x04 and 0x05 are written
    // as 4 bytes.
    const size_t size = a.type == 0x04 ? 1 : a.type == 0x05 ? 2 : 4;
    // Low byte first, so Int16(-2) is stored as 05 FE FF.
    for (size_t i = 0; i < size; ++i) bytes.push_back(static_cast<uint8_t>(a.bits >> (8 * i)));
  }
  return bytes;
}

ScriptWriter& ScriptWriter::Command(uint16_t opcode, std::initializer_list<ScriptValue> args) {
  const std::vector<uint8_t> bytes = EncodeCommand(opcode, args);
  // Writes straight into script space, so the host range must be mapped before.
  std::memcpy(ScriptAt(position_), bytes.data(), bytes.size());
  position_ += static_cast<uint32_t>(bytes.size());
  return *this;
}

MissionCode& MissionCode::Command(uint16_t opcode, std::initializer_list<ScriptValue> args) {
  const std::vector<uint8_t> bytes = EncodeCommand(opcode, args);
  // Checked before the copy: a command that does not fit is left out whole and the offset stays.
  if (offset_ + bytes.size() > bytes_.size()) {
    ADD_FAILURE() << "mission code past the mission area at offset " << offset_;
    return *this;
  }
  std::memcpy(bytes_.data() + offset_, bytes.data(), bytes.size());
  offset_ += static_cast<uint32_t>(bytes.size());
  return *this;
}

void DefineScriptCommand(uint16_t opcode, int argument_count, CommandBody body) {
  // A second definition of an opcode replaces the first. The executor handles the end, return and
  // call opcodes before it looks here, so defining those has no effect.
  Commands()[opcode] = {true, argument_count, std::move(body)};
}

const std::vector<ExecutedCommand>& ExecutedCommands() { return Executed(); }
void ClearExecutedCommands() { Executed().clear(); }

void SetCommandRecording(bool on) { Recording = on; }

void* LastCommandGroupThread() { return GroupThread; }

void* LastStartedThread() {
  return StartedCount == 0 ? nullptr : StartedPool()[StartedCount - 1].bytes;
}

void SetStartedThreadReturn(uint32_t position) { StartedReturn = position; }

void ReuseStartedThreads() {
  // Clears the used entries, including their ended flags and return stacks. Pointers to these
  // threads remain valid but will name the threads started next.
  for (size_t i = 0; i < StartedCount; ++i) StartedPool()[i] = ThreadStorage{};
  StartedCount = 0;
}

// Writes the routines to their host addresses, so the host range must be mapped first.
void LayOutScriptHost() {
  PlaceRoutine(kStartThread, StartThread);
  PlaceRoutine(kExecuteCommand, ExecuteCommand);
  PlaceRoutine(kRunCommandOfGroup, RunCommandOfGroup);

  LayOutPlayerHost();
}

}  // namespace substitute
