#include "host/script_command.h"

#include <cstring>

#include "host/host_items.h"

namespace {

// Large enough for every field the executor touches on a thread.
constexpr size_t kScratchThreadSize = 0x100;
// The opcode, then a type byte and four value bytes per argument; the rest
// stays zero so that the executor never reads stale bytes after the command.
constexpr size_t kCommandBufferSize = 64;
static_assert(2 + kMaxScriptArguments * 5 <= kCommandBufferSize);

constexpr char kScratchName[] = "hqxcmd";
static_assert(sizeof kScratchName <= 9, "script names hold at most 8 characters");

alignas(16) constinit uint8_t ScratchThread[kScratchThreadSize] = {};
alignas(16) constinit uint8_t CommandBuffer[kCommandBufferSize] = {};
constinit bool CommandRunning = false;

// The command collects its arguments into the host's parameter array, which
// may still hold the parameters of the host command whose handler runs this
// one; those slots are put back afterwards so that the host command goes on
// with its own values.
constexpr size_t kSavedParameters = kMaxScriptArguments + 1;

void PutLittleEndian(uint8_t *at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

void RunScriptCommand(uint16_t opcode, std::initializer_list<ScriptArgument> args) {
  if (args.size() > kMaxScriptArguments || CommandRunning) return;

  std::memset(CommandBuffer, 0, sizeof CommandBuffer);
  CommandBuffer[0] = static_cast<uint8_t>(opcode);
  CommandBuffer[1] = static_cast<uint8_t>(opcode >> 8);
  // The bound is repeated in the loop so that the compiler sees it too.
  const ScriptArgument *arg = args.begin();
  for (size_t i = 0; i < args.size() && i < kMaxScriptArguments; ++i) {
    uint8_t *at = CommandBuffer + 2 + 5 * i;
    at[0] = arg[i].type;
    PutLittleEndian(at + 1, arg[i].bits);
  }

  std::memset(ScratchThread, 0, sizeof ScratchThread);
  std::memcpy(ScratchThread + host::kScriptName, kScratchName, sizeof kScratchName);
  // The executor reads at script space + position with 32-bit wrap-around,
  // so a buffer below script space is reached too.
  const uint32_t buffer = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(CommandBuffer));
  host::Field<uint32_t>(ScratchThread, host::kScriptPosition) = buffer - host::kScriptSpace;

  uint32_t *parameters = &host::Var<uint32_t>(host::kScriptParameters);
  uint32_t saved[kSavedParameters];
  std::memcpy(saved, parameters, sizeof saved);
  CommandRunning = true;
  host::CallMember<uint32_t>(host::kExecuteCommand, static_cast<void *>(ScratchThread));
  CommandRunning = false;
  std::memcpy(parameters, saved, sizeof saved);
}
