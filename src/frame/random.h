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
int32_t RandomInt(std::mt19937& engine, int32_t min, int32_t max);
// The same draw on RandomEngine.
int32_t RandomInt(int32_t min, int32_t max);

// 32-bit FNV-1a of the text's bytes, the seed of a user's seed text.
uint32_t TextSeed(std::string_view text);
