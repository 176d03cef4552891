// The shared random source: the engine, the exact range draw, the text hash.
#include "frame/random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>

#include "../common/scripted_outputs.h"

TEST(RandomEngine, ReferenceSequenceAfterSeed5489) {
  SeedRandomEngine(5489);
  EXPECT_EQ(RandomEngine(), 3499211612u);
  EXPECT_EQ(RandomEngine(), 581869302u);
  EXPECT_EQ(RandomEngine(), 3890346734u);
}

TEST(RandomInt, FreshEngineDrawsTheDocumentedValue) {
  std::mt19937 engine(5489);
  EXPECT_EQ(RandomInt(engine, 0, 9), 2);
}

TEST(RandomInt, EqualBoundsDoNotAdvanceTheEngine) {
  std::mt19937 engine(1), twin(1);
  EXPECT_EQ(RandomInt(engine, 5, 5), 5);
  EXPECT_EQ(RandomInt(engine, -7, -7), -7);
  EXPECT_EQ(engine(), twin());
}

TEST(RandomInt, FullRangeTakesOneOutputWithItsTopBitInverted) {
  std::mt19937 engine(42), twin(42);
  const uint32_t r = twin();
  EXPECT_EQ(
      RandomInt(engine, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()),
      static_cast<int32_t>(r ^ 0x80000000u));
  EXPECT_EQ(engine(), twin());
}

// The rule rejects exactly the outputs in the incomplete last block.
TEST(RandomInt, RejectsOnlyTheIncompleteLastBlock) {
  struct Case {
    int32_t min, max;
    std::vector<uint32_t> outputs;
    int32_t expected;
    size_t consumed;
  };
  const Case cases[] = {
      {0, 1, {4294967295u}, 1, 1},           // power of two: never rejects
      {0, 2, {4294967295u, 7}, 1, 2},        // 4294967295 mod 3 = 0: rejected
      {0, 2, {4294967294u}, 2, 1},           // the largest accepted output
      {10, 12, {3}, 10, 1},                  // min is added to the remainder
      {-3, 3, {4294967295u - 3, 8}, -2, 2},  // n = 7: the last 4 outputs rejected
      {-3, 3, {4294967295u - 4}, 3, 1},      // just below them: accepted
  };
  for (const Case& c : cases) {
    ScriptedOutputs source{c.outputs};
    EXPECT_EQ(RandomInt(source, c.min, c.max), c.expected) << c.min << ".." << c.max;
    EXPECT_EQ(source.next, c.consumed) << c.min << ".." << c.max;
  }
}

// The host tests script the plug-in's own engine this way.
TEST(ScriptEngineOutputs, TheEngineGivesExactlyTheScriptedOutputs) {
  const std::vector<uint32_t> outputs = {3499211612u, 0, 4294967295u, 0x80000000u, 12345};
  std::mt19937 engine(5489);
  ScriptEngineOutputs(engine, outputs);
  for (uint32_t expected : outputs) EXPECT_EQ(engine(), expected);
}

TEST(TextSeed, IsFnv1a) {
  EXPECT_EQ(TextSeed(""), 0x811C9DC5u);
  EXPECT_EQ(TextSeed("abc"), 0x1A47E90Bu);
  EXPECT_EQ(TextSeed(std::string_view("\0\xff", 2)),
            (((0x811C9DC5u ^ 0u) * 16777619u) ^ 0xFFu) * 16777619u);
}
