// An engine-shaped source that returns scripted raw outputs, to see exactly
// which outputs a draw takes and what it makes of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct ScriptedOutputs {
  using result_type = uint32_t;
  std::vector<uint32_t> outputs;
  size_t next = 0;
  uint32_t operator()() { return outputs.at(next++); }
};
