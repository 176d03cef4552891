#include "substitute_host/script_host.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <optional>
#include <set>

#include "host/call_forms.h"
#include "substitute_host/call_log.h"
#include "substitute_host/fakes.h"
#include "substitute_host/host_image.h"
#include "substitute_host/player_host.h"
#include "substitute_host/plugin_launcher.h"
#include "substitute_host/site_call.h"

namespace substitute {

namespace {

// The fake executor's own fields of a thread.
constexpr uint32_t kNameField = 0x08;
constexpr uint32_t kPositionField = 0x10;
constexpr uint32_t kReturnStackField = 0x14;
constexpr uint32_t kReturnDepthField = kReturnStackField + 4 * kReturnStackDepth;
constexpr uint32_t kEndedField = kReturnDepthField + 4;
static_assert(kReturnDepthField == 0x34 && kEndedField == 0x38);
static_assert(kEndedField < kScriptThreadSize);
// The host's thread bytes 0x78 and 0x85 lie beyond the executor's fields.
static_assert(kEndedField < 0x78);

struct alignas(16) ThreadStorage {
  uint8_t bytes[kScriptThreadSize] = {};
};

std::deque<ThreadStorage>& Threads() {
  static std::deque<ThreadStorage> threads;
  return threads;
}

std::vector<void*>& Started() {
  static std::vector<void*> started;
  return started;
}

struct CommandDefinition {
  bool defined = false;
  int argument_count = 0;
  CommandBody body;
};

// Indexed by opcode, so that the executor finds a command without a search.
std::vector<CommandDefinition>& Commands() {
  static std::vector<CommandDefinition> commands(0x10000);
  return commands;
}

std::vector<ExecutedCommand>& Executed() {
  static std::vector<ExecutedCommand> executed;
  return executed;
}

bool Recording = true;

uint32_t Bits(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

uint8_t* ScriptAt(uint32_t position) {
  return reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(kScriptSpace + position));
}

template <typename T>
T ReadAt(uint32_t position) {
  T v;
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
      value.bits = static_cast<uint32_t>(int32_t{ReadAt<int8_t>(at + 1)});
      at += 2;
      return true;
    case 0x05:
      value.bits = static_cast<uint32_t>(int32_t{ReadAt<int16_t>(at + 1)});
      at += 3;
      return true;
    default:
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
  uint32_t& position = ThreadPosition(thread);
  const uint32_t start = position;
  const uint16_t opcode = ReadAt<uint16_t>(start);
  std::vector<ScriptValue> args;

  if (opcode == kEndCommand) {
    Record(thread, start, opcode, args);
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
    position = ReturnSlot(thread, --depth);
    return 0;
  }

  const CommandDefinition* definition = nullptr;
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
  position = at;
  Record(thread, start, opcode, args);

  if (opcode == kCallCommand) {
    uint32_t& depth = ReturnDepth(thread);
    if (depth == kReturnStackDepth) {
      ADD_FAILURE() << "the return stack of thread " << thread << " is full";
      EndThread(thread);
      return 0;
    }
    ReturnSlot(thread, depth++) = at;
    position = args[0].bits;
    return 0;
  }
  if (definition->body) definition->body(thread, args);
  return 0;
}

void* HOST_PLAIN StartThread(uint32_t position) {
  const FakeScope fake;
  RecordHostCall(kStartThread, nullptr, {position});
  void* thread = NewScriptThread("noname", position);
  Started().push_back(thread);
  return thread;
}

// --- Script file ----------------------------------------------------------

std::optional<std::filesystem::path>& BaseFolder() {
  static std::optional<std::filesystem::path> base;
  return base;
}

std::set<std::FILE*>& OpenFiles() {
  static std::set<std::FILE*> files;
  return files;
}

std::vector<std::string>& FileTexts() {
  static std::vector<std::string> texts;
  return texts;
}

std::filesystem::path ScriptFilePath() { return GameFolder() / "data" / "main.scm"; }

std::string WithSlashes(std::string text) {
  for (char& c : text)
    if (c == '\\') c = '/';
  return text;
}

std::FILE* KnownFile(void* handle, const char* routine) { return OpenedFile(handle, routine); }

uint32_t HOST_PLAIN SetBaseFolder(const char* text) {
  RecordHostCall(kSetBaseFolder, nullptr, {Bits(text)});
  const FakeScope fake;
  FileTexts().push_back(std::string("base:") + text);
  std::string relative = WithSlashes(text);
  while (!relative.empty() && relative.front() == '/') relative.erase(0, 1);
  BaseFolder() = relative.empty() ? GameFolder() : GameFolder() / relative;
  return 0;
}

void* HOST_PLAIN OpenFile(const char* name, const char* mode) {
  RecordHostCall(kOpenFile, nullptr, {Bits(name), Bits(mode)});
  const FakeScope fake;
  FileTexts().push_back(std::string("open:") + name + ":" + mode);
  const std::filesystem::path path = WithSlashes(name);
  if (!path.is_absolute() && !BaseFolder()) return nullptr;
  std::FILE* file = std::fopen((path.is_absolute() ? path : *BaseFolder() / path).c_str(), mode);
  if (file != nullptr) OpenFiles().insert(file);
  return file;
}

int32_t HOST_PLAIN SeekFile(void* handle, int32_t offset, int32_t origin) {
  RecordHostCall(kSeekFile, nullptr,
                 {Bits(handle), static_cast<uint32_t>(offset), static_cast<uint32_t>(origin)});
  std::FILE* file = KnownFile(handle, "seek");
  if (file == nullptr) return -1;
  const int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
  return std::fseek(file, offset, whence);
}

int32_t HOST_PLAIN ReadFile(void* handle, void* buffer, int32_t n) {
  RecordHostCall(kReadFile, nullptr, {Bits(handle), Bits(buffer), static_cast<uint32_t>(n)});
  std::FILE* file = KnownFile(handle, "read");
  if (file == nullptr || n <= 0) return 0;
  return static_cast<int32_t>(std::fread(buffer, 1, static_cast<size_t>(n), file));
}

int32_t HOST_PLAIN CloseFile(void* handle) {
  RecordHostCall(kCloseFile, nullptr, {Bits(handle)});
  std::FILE* file = KnownFile(handle, "close");
  if (file == nullptr) return -1;
  OpenFiles().erase(file);
  std::fclose(file);
  return 0;
}

// --- Scene, area and camera ------------------------------------------------

template <uint32_t Routine>
uint32_t HOST_PLAIN RecordValue(uint32_t value) {
  RecordHostCall(Routine, nullptr, {value});
  return 0;
}

template <uint32_t Routine>
uint32_t HOST_PLAIN RecordNothing() {
  RecordHostCall(Routine, nullptr, {});
  return 0;
}

template <uint32_t Routine>
uint32_t HOST_PLAIN RecordPosition(const float* p) {
  if (p == nullptr) {
    RecordHostCall(Routine, nullptr, {});
  } else {
    RecordHostCall(Routine, nullptr,
                   {std::bit_cast<uint32_t>(p[0]), std::bit_cast<uint32_t>(p[1]),
                    std::bit_cast<uint32_t>(p[2])});
  }
  return 0;
}

uint32_t HOST_MEMBER CameraFade(void* camera, uint32_t duration, uint32_t direction) {
  RecordHostCall(kCameraFade, camera, {duration, direction});
  return 0;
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

const std::vector<void*>& StartedThreads() { return Started(); }

std::vector<uint8_t> EncodeCommand(uint16_t opcode, std::initializer_list<ScriptValue> args) {
  std::vector<uint8_t> bytes = {static_cast<uint8_t>(opcode), static_cast<uint8_t>(opcode >> 8)};
  for (const ScriptValue& a : args) {
    bytes.push_back(a.type);
    const size_t size = a.type == 0x04 ? 1 : a.type == 0x05 ? 2 : 4;
    for (size_t i = 0; i < size; ++i) bytes.push_back(static_cast<uint8_t>(a.bits >> (8 * i)));
  }
  return bytes;
}

ScriptWriter& ScriptWriter::Command(uint16_t opcode, std::initializer_list<ScriptValue> args) {
  const std::vector<uint8_t> bytes = EncodeCommand(opcode, args);
  std::memcpy(ScriptAt(position_), bytes.data(), bytes.size());
  position_ += static_cast<uint32_t>(bytes.size());
  return *this;
}

MissionCode& MissionCode::Command(uint16_t opcode, std::initializer_list<ScriptValue> args) {
  const std::vector<uint8_t> bytes = EncodeCommand(opcode, args);
  if (offset_ + bytes.size() > bytes_.size()) {
    ADD_FAILURE() << "mission code past the mission area at offset " << offset_;
    return *this;
  }
  std::memcpy(bytes_.data() + offset_, bytes.data(), bytes.size());
  offset_ += static_cast<uint32_t>(bytes.size());
  return *this;
}

void DefineScriptCommand(uint16_t opcode, int argument_count, CommandBody body) {
  Commands()[opcode] = {true, argument_count, std::move(body)};
}

const std::vector<ExecutedCommand>& ExecutedCommands() { return Executed(); }
void ClearExecutedCommands() { Executed().clear(); }

void SetCommandRecording(bool on) { Recording = on; }

void WriteScriptFile(const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(ScriptFilePath().parent_path());
  std::ofstream out(ScriptFilePath(), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

void SetMissionFileOffset(int32_t mission, uint32_t offset) {
  host::Var<uint32_t>(kMissionOffsetTable + 4 * static_cast<uint32_t>(mission)) = offset;
}

void RemoveScriptFile() {
  std::error_code ignored;
  std::filesystem::remove(ScriptFilePath(), ignored);
}

void LoadMissionArea(int32_t mission) {
  const uint32_t offset =
      host::Var<uint32_t>(kMissionOffsetTable + 4 * static_cast<uint32_t>(mission));
  std::ifstream in(ScriptFilePath(), std::ios::binary);
  ASSERT_TRUE(in) << "no script file";
  in.seekg(offset);
  in.read(reinterpret_cast<char*>(ScriptAt(kMissionAreaOffset)), kMissionAreaSize);
}

std::vector<uint8_t> MissionAreaBytes() {
  const uint8_t* area = ScriptAt(kMissionAreaOffset);
  return {area, area + kMissionAreaSize};
}

int OpenScriptFiles() { return static_cast<int>(OpenFiles().size()); }

std::FILE* OpenedFile(void* handle, const char* routine) {
  auto* file = static_cast<std::FILE*>(handle);
  if (OpenFiles().count(file) == 0) {
    ADD_FAILURE() << routine << " was given handle " << handle << ", which is not open";
    return nullptr;
  }
  return file;
}

void* LastCommandGroupThread() { return GroupThread; }

bool CommandRecordingOn() { return Recording; }

const std::vector<std::string>& FileRoutineTexts() { return FileTexts(); }

void LayOutScriptHost() {
  PlaceRoutine(kStartThread, StartThread);
  PlaceRoutine(kExecuteCommand, ExecuteCommand);
  PlaceRoutine(kRunCommandOfGroup, RunCommandOfGroup);

  PlaceRoutine(kSetBaseFolder, SetBaseFolder);
  PlaceRoutine(kOpenFile, OpenFile);
  PlaceRoutine(kSeekFile, SeekFile);
  PlaceRoutine(kReadFile, ReadFile);
  PlaceRoutine(kCloseFile, CloseFile);

  PlaceRoutine(kSetAreaRoutine, RecordValue<kSetAreaRoutine>);
  PlaceRoutine(kAreaZeroFirst, RecordValue<kAreaZeroFirst>);
  PlaceRoutine(kAreaZeroSecond, RecordValue<kAreaZeroSecond>);
  PlaceRoutine(kSceneClear, RecordNothing<kSceneClear>);
  PlaceRoutine(kSceneAt, RecordPosition<kSceneAt>);
  PlaceRoutine(kSceneLoadAt, RecordPosition<kSceneLoadAt>);
  PlaceRoutine(kSceneRequestAt, RecordPosition<kSceneRequestAt>);
  PlaceRoutine(kLevelLoad, RecordValue<kLevelLoad>);
  PlaceRoutine(kSceneStreamAt, RecordPosition<kSceneStreamAt>);
  PlaceRoutine(kCameraFade, CameraFade);

  LayOutPlayerHost();
}

}  // namespace substitute
