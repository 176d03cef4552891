// Running one host script command from plug-in code, outside any script.
//
// The command is written into a buffer of our own and executed by the
// host's command executor on a scratch script thread whose instruction
// position points at that buffer. Nothing is allocated: thread and buffer
// are static and refilled on every call.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "host/call_forms.h"
#include "host/host_routines.h"

namespace host {

constexpr uint32_t kScriptPosition = 0x10;  // uint32 field of a script thread

// A script variable: a 32-bit integer at `offset` bytes into script space.
inline int32_t &ScriptVariable(uint32_t offset) { return Var<int32_t>(kScriptSpace + offset); }

}  // namespace host

// One argument of a script command as the host encodes it: type byte 0x01
// and a 32-bit integer, or type byte 0x06 and a 32-bit float.
struct ScriptArgument {
  uint8_t type;
  uint32_t bits;
  constexpr ScriptArgument(int32_t v) : type(0x01), bits(static_cast<uint32_t>(v)) {}
  constexpr ScriptArgument(float v) : type(0x06), bits(std::bit_cast<uint32_t>(v)) {}
};

constexpr size_t kMaxScriptArguments = 7;

// Executes host script command `opcode` with `args` now. A command with more
// than kMaxScriptArguments arguments, or one asked for while another of ours
// is executing (a host routine that the command runs reached a handler that
// asks again), is not run: both would overwrite the command being executed.
void RunScriptCommand(uint16_t opcode, std::initializer_list<ScriptArgument> args);
