// Running single host script commands from plug-in code.
#include "host/script_command.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "substitute_host/plugin_launcher.h"
#include "substitute_host/script_host.h"

using namespace substitute;

namespace {

std::vector<uint32_t> Values(const ExecutedCommand& c) {
  std::vector<uint32_t> v;
  for (const ScriptValue& a : c.args) v.push_back((uint32_t{a.type} << 24) ^ a.bits);
  return v;
}

uint32_t Typed(ScriptValue v) { return (uint32_t{v.type} << 24) ^ v.bits; }

}  // namespace

TEST(RunScriptCommand, EncodesTheCommandAndRunsItOnAScratchThread) {
  PrepareHost();
  DefineScriptCommand(0x0F10, 4);
  DefineScriptCommand(0x0F11, 1);
  RunScriptCommand(0x0F10, {5, -1.5f, -2147483647 - 1, 0.0f});
  RunScriptCommand(0x0F11, {7});

  const std::vector<ExecutedCommand>& run = ExecutedCommands();
  ASSERT_EQ(run.size(), 2u);
  EXPECT_EQ(run[0].opcode, 0x0F10);
  EXPECT_EQ(Values(run[0]),
            (std::vector<uint32_t>{Typed(ScriptValue::Int(5)), Typed(ScriptValue::Float(-1.5f)),
                                   Typed(ScriptValue::Int(-2147483647 - 1)),
                                   Typed(ScriptValue::Float(0.0f))}));
  EXPECT_EQ(run[1].opcode, 0x0F11);
  EXPECT_EQ(Values(run[1]), (std::vector<uint32_t>{Typed(ScriptValue::Int(7))}));

  // A named thread whose position, counted from script space, is where the
  // command was written.
  void* thread = run[1].thread;
  EXPECT_EQ(run[0].thread, thread);
  const char* name = static_cast<const char*>(thread) + 8;
  EXPECT_GT(std::strlen(name), 0u);
  EXPECT_LE(std::strlen(name), 8u);
  uint16_t opcode_there;
  std::memcpy(&opcode_there,
              reinterpret_cast<const void*>(uintptr_t{kScriptSpace + run[1].position}), 2);
  EXPECT_EQ(opcode_there, 0x0F11);
}

TEST(RunScriptCommand, SevenArgumentsAtMost) {
  PrepareHost();
  DefineScriptCommand(0x0F12, 7);
  DefineScriptCommand(0x0F13, 8);
  RunScriptCommand(0x0F13, {1, 2, 3, 4, 5, 6, 7, 8});
  EXPECT_TRUE(ExecutedCommands().empty());
  RunScriptCommand(0x0F12, {1, 2, 3, 4, 5, 6, 7.0f});
  ASSERT_EQ(ExecutedCommands().size(), 1u);
  EXPECT_EQ(ExecutedCommands()[0].args.size(), 7u);
  EXPECT_EQ(ExecutedCommands()[0].args[6].AsFloat(), 7.0f);
}

// A command whose host code reaches a handler that runs a command of its
// own would have its buffer overwritten while it executes.
TEST(RunScriptCommand, ACommandAskedForWhileOneExecutesIsNotRun) {
  PrepareHost();
  DefineScriptCommand(
      0x0F14, 1, [](void*, const std::vector<ScriptValue>&) { RunScriptCommand(0x0F15, {2}); });
  DefineScriptCommand(0x0F15, 1);
  RunScriptCommand(0x0F14, {1});
  ASSERT_EQ(ExecutedCommands().size(), 1u);
  EXPECT_EQ(ExecutedCommands()[0].opcode, 0x0F14);
  RunScriptCommand(0x0F15, {3});
  ASSERT_EQ(ExecutedCommands().size(), 2u);
  EXPECT_EQ(ExecutedCommands()[1].opcode, 0x0F15);
}

// A fix that runs a command from inside a host command (after that command
// collected its parameters) leaves the host command's parameters as they
// were.
TEST(RunScriptCommand, KeepsTheParametersOfTheHostCommandItRunsInside) {
  PrepareHost();
  uint32_t* parameters = reinterpret_cast<uint32_t*>(uintptr_t{0x7D7438});
  const uint32_t outer[8] = {11, 22, 33, 44, 55, 66, 77, 88};
  std::memcpy(parameters, outer, sizeof outer);
  // The host's executor collects the command's own arguments there.
  DefineScriptCommand(0x0F14, 4, [&](void*, const std::vector<ScriptValue>& args) {
    for (size_t i = 0; i < args.size(); ++i) parameters[i] = args[i].bits;
  });
  RunScriptCommand(0x0F14, {1, 2, 3, 4});
  ASSERT_EQ(ExecutedCommands().size(), 1u);
  EXPECT_EQ(std::memcmp(parameters, outer, sizeof outer), 0);
}
