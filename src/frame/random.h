// The one random source of the plug-in and its exact draw.
//
// Seeds shared between players reproduce only if every draw is made exactly
// as here, so the engine is the standard MT19937 and the range draw is our
// own rejection rule, never a library distribution.
#pragma once

#include <cstdint>
#include <random>
#include <string_view>

// The process-wide engine, seeded once at load (SeedRandomEngine) and only
// advanced afterwards. Used from the game thread only.
extern std::mt19937& RandomEngine;

// Constructs RandomEngine with seed `x`. Called once by the load sequence.
void SeedRandomEngine(uint32_t x);

// Uniform integer in [min, max], both included; callers pass min <= max.
// `engine` is any source of raw 32-bit outputs (std::mt19937 in the
// plug-in). Each attempt takes one output; an output in the incomplete last
// block of n = max - min + 1 values is rejected and drawn again.
template <typename Engine>
int32_t RandomInt(Engine& engine, int32_t min, int32_t max) {
  const uint32_t n = static_cast<uint32_t>(max) - static_cast<uint32_t>(min) + 1u;
  if (n == 0)
    return static_cast<int32_t>(static_cast<uint32_t>(min) + static_cast<uint32_t>(engine()));
  if (n == 1) return min;
  const uint32_t blocks = 4294967295u / n;
  const bool no_partial_block = 4294967295u % n == n - 1;
  uint32_t r;
  do {
    r = static_cast<uint32_t>(engine());
  } while (!(r / n < blocks || no_partial_block));
  return static_cast<int32_t>(static_cast<uint32_t>(min) + r % n);
}
// The same draw on RandomEngine.
int32_t RandomInt(int32_t min, int32_t max);

// 32-bit FNV-1a of the text's bytes, the seed of a user's seed text.
uint32_t TextSeed(std::string_view text);
