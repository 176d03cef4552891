// An engine-shaped source that returns scripted raw outputs, to see exactly
// which outputs a draw takes and what it makes of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <sstream>
#include <vector>

struct ScriptedOutputs {
  using result_type = uint32_t;
  std::vector<uint32_t> outputs;
  size_t next = 0;
  uint32_t operator()() { return outputs.at(next++); }
};

// Sets `engine` so that its next raw outputs are exactly `outputs` (at most
// the 624 words of its state): each state word is the output before
// tempering, and the position is put at the first word. This relies on the
// standard library's text form of the engine's state ending in its position,
// as ours (libstdc++) writes and reads it. After the scripted outputs the
// engine goes on from that made-up state.
inline void ScriptEngineOutputs(std::mt19937& engine, const std::vector<uint32_t>& outputs) {
  const auto undo = [](uint32_t x, int shift, uint32_t mask) {
    uint32_t y = x;  // y ^ (y shifted & mask) == x, solved bit block by block
    for (int i = 0; i < 32; ++i) y = x ^ ((shift > 0 ? y << shift : y >> -shift) & mask);
    return y;
  };
  std::ostringstream state;
  for (size_t i = 0; i < std::mt19937::state_size; ++i) {
    uint32_t y = i < outputs.size() ? outputs.at(i) : 0;
    y = undo(y, -18, 0xFFFFFFFFu);
    y = undo(y, 15, 0xEFC60000u);
    y = undo(y, 7, 0x9D2C5680u);
    y = undo(y, -11, 0xFFFFFFFFu);
    state << y << ' ';
  }
  state << 0;
  std::istringstream in(state.str());
  in >> engine;
}
