// The population's handlers, reached through their patched sites: model
// requests, civilians, the always-patched civilians, police officers.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "character_test_support.h"
#include "characters/character_host.h"
#include "characters/character_sites.h"
#include "frame/random.h"
#include "frame/settings.h"
#include "host/host_items.h"
#include "substitute_host/site_call.h"

using namespace character_test;

namespace {

// Both sites are held to the same expectations: one test runs each in turn, the next alternates
// them with round % 2.
constexpr uint32_t kModelRequestSites[] = {0x40A4F2, 0x40A35F};
// Several tests pick an entry with i % 7, so a change in the number of sites must be carried into
// those loops. The same holds for the police sites below.
constexpr uint32_t kCivilianSites[] = {0x445EDF, 0x4496E0, 0x4529BF, 0x45E050,
                                       0x603D0C, 0x60464E, 0x621776};
constexpr uint32_t kCopSites[] = {0x4440A8, 0x4440CA, 0x445E8B, 0x449685,
                                  0x45296B, 0x53B731, 0x633107};

int16_t& KeepCivilianModels() { return host::Var<int16_t>(host::kKeepCivilianModels); }

// A random ped model as the host's population gets it, replayed on `e`.
int32_t ReplayPedModel(std::mt19937& e, int32_t model, bool cuban) {
  // A rejected draw still advances the caller's engine, which keeps the replay in step with the
  // handler. Draws of 8, 8 and 41 return 41 after three RandomInt calls. With `cuban` set, 83 and
  // 84 are rejected too, but only for models 85 and 86.
  for (;;) {
    const int32_t m = RandomInt(e, 0, 106);
    if (m == 8 || (cuban && (model == 85 || model == 86) && (m == 83 || m == 84))) continue;
    return m;
  }
}

// (model, flags) of each model request, in order.
std::vector<std::pair<uint32_t, uint32_t>> Requests() {
  std::vector<std::pair<uint32_t, uint32_t>> r;
  for (const HostCall& c : CallsTo(host::kRequestModel)) r.emplace_back(c.args[0], c.args[1]);
  return r;
}

// Civilian and Cop both empty the call log, build through a patched site and read back what the
// host's constructor received. Tests compare that with a copy of RandomEngine advanced by hand.
class Peds : public ::testing::Test {
 protected:
  void SetUp() override { StartCharacters(kEveryCharacterKey); }

  // A civilian built through `site` from (type 5, model); returns the
  // model the host's constructor was given, after checking the call form.
  uint32_t Civilian(uint32_t site, int32_t model) {
    // Emptying the log first makes the count below cover this construction alone, and lets a test
    // inspect the log afterwards for the same call.
    HostCalls().clear();
    const uint32_t eax = CallSiteMember(site, object_, {uint32_t{5}, model});
    EXPECT_EQ(eax, Bits(object_)) << "the constructor's handler returns the object";
    const std::vector<HostCall> calls = CallsTo(host::kConstructCivilian);
    // Reading calls[0] needs exactly one entry. ASSERT macros cannot be used in a function that
    // returns a value, so the failure is recorded and ~0u, which no test expects, is returned.
    if (calls.size() != 1) {
      ADD_FAILURE() << "the host's constructor ran " << calls.size() << " times";
      return ~0u;
    }
    EXPECT_EQ(calls[0].object, Bits(object_));
    EXPECT_EQ(calls[0].args[0], 5u);
    return calls[0].args[1];
  }

  // An officer built through `site` from (type, second 0x77); returns the
  // type the host's constructor was given.
  uint32_t Cop(uint32_t site, uint32_t type) {
    HostCalls().clear();
    // The 0x77 is a marker: it must reach the host's constructor unchanged while the type in front
    // of it may be replaced.
    const uint32_t eax = CallSiteMember(site, object_, {type, uint32_t{0x77}});
    EXPECT_EQ(eax, Bits(object_));
    const std::vector<HostCall> calls = CallsTo(host::kConstructCop);
    if (calls.size() != 1) {
      ADD_FAILURE() << "the host's constructor ran " << calls.size() << " times";
      return ~0u;
    }
    EXPECT_EQ(calls[0].object, Bits(object_));
    EXPECT_EQ(calls[0].args[1], 0x77u);
    return calls[0].args[0];
  }

  // Only the address matters to the checks; the buffer is reused for each construction in a test
  // without being zeroed again.
  alignas(16) uint8_t object_[0x600] = {};
};

}  // namespace

// --- Model requests ------------------------------------------------------------

TEST_F(Peds, ModelRequestAsksForTheFirstModelNotReadyWithFlagsZero) {
  SetModelsReady({0, 1, 2, 3}, true);
  for (uint32_t site : kModelRequestSites) {
    for (int i = 0; i < 20; ++i) {
      HostCalls().clear();
      // The copy must be taken before the site is called, since the handler advances RandomEngine
      // itself.
      std::mt19937 replay = RandomEngine;
      int32_t expected;
      // The inner loop drops 8, the outer one drops the ready models 0 to 3: draws of 8, 2, 8 and
      // 40 give 40. No limit of 21 is replayed, because 21 ready draws in a row are practically
      // impossible with four models ready.
      do {
        do expected = RandomInt(replay, 0, 106);
        while (expected == 8);
      } while (expected <= 3);
      // Neither 50 nor 7 may reach the host: the model is replaced by the draw and the flags by 0.
      CallSitePlain(site, {int32_t{50}, int32_t{7}});
      EXPECT_EQ(Requests(),
                (std::vector<std::pair<uint32_t, uint32_t>>{{static_cast<uint32_t>(expected), 0}}));
      EXPECT_TRUE(RandomEngine == replay);
    }
  }
}

// Every model but 8 ready: 21 counted draws, each 8 drawn again without
// counting, then the host's own model.
TEST_F(Peds, ModelRequestWithEveryDrawReadyRequestsTheHostsModelAndNever8) {
  SetEveryModelReady(true);
  // This has to follow the blanket call, which would otherwise make 8 ready again. As the one
  // model not ready, 8 would be requested at once by a handler that accepted it.
  SetModelsReady({8}, false);
  // Fifty rounds of 21 counted draws from 107 values bring up about ten 8s, so the redraw is
  // really exercised.
  for (int round = 0; round < 50; ++round) {
    HostCalls().clear();
    std::mt19937 replay = RandomEngine;
    for (int counted = 0; counted < 21; ++counted)
      while (RandomInt(replay, 0, 106) == 8) {
      }
    CallSitePlain(kModelRequestSites[round % 2], {int32_t{61}, int32_t{3}});
    EXPECT_EQ(Requests(), (std::vector<std::pair<uint32_t, uint32_t>>{{61, 0}}));
    EXPECT_TRUE(RandomEngine == replay) << "an 8 is drawn again and not counted";
  }
}

// --- Civilians -------------------------------------------------------------------

TEST_F(Peds, CivilianGetsTheFirstReadyDrawUnlessTheHostKeepsItsModel) {
  struct Case {
    const char* what;
    int32_t model;
    int16_t keep;  // the host's 16-bit variable
    bool randomized;
  };
  // 257 is 0x0101, so a test of its low byte alone would wrongly see a 1. 109 and 129 are the two
  // ends of the kept range and 130 is the first model past it.
  const Case cases[] = {
      {"ordinary model", 20, 0, true},
      {"the variable's low byte alone is not 1", 20, 257, true},
      {"the variable holds 1", 20, 1, false},
      {"models 109 to 129 are kept", 109, 0, false},
      {"", 129, 0, false},
      {"130 is not kept", 130, 0, true},
  };
  SetEveryModelReady(true);
  for (uint32_t site : kCivilianSites) {
    for (const Case& c : cases) {
      KeepCivilianModels() = c.keep;
      std::mt19937 replay = RandomEngine;
      // The draw is replayed for the kept models too: the engine check below expects the handler
      // to use one draw even when its result is not applied.
      const int32_t m = ReplayPedModel(replay, c.model, false);
      EXPECT_EQ(Civilian(site, c.model), static_cast<uint32_t>(c.randomized ? m : c.model))
          << c.what << " at 0x" << std::hex << site;
      EXPECT_TRUE(RandomEngine == replay) << "one ready draw";
    }
  }
}

TEST_F(Peds, CivilianKeepsTheHostsModelWhenNoneOf21DrawsIsReady) {
  std::mt19937 replay = RandomEngine;
  // Each pass is one counted draw; an 8 is redrawn inside ReplayPedModel and does not use up a
  // pass.
  for (int i = 0; i < 21; ++i) ReplayPedModel(replay, 20, false);
  EXPECT_EQ(Civilian(kCivilianSites[0], 20), 20u);
  EXPECT_TRUE(RandomEngine == replay);
}

TEST_F(Peds, CubanMissionsNeverTurn85Or86Into83Or84) {
  SetModelsReady({50, 83, 84}, true);
  for (const char* script : {"cuban2", "cuban4"}) {
    RunScript(script);
    for (int32_t model : {85, 86}) {
      for (int i = 0; i < 200; ++i) {
        const uint32_t m = Civilian(kCivilianSites[i % 7], model);
        // The host's own model is a valid result, because 21 draws miss 50 about four times in
        // five.
        EXPECT_TRUE(m == 50u || m == static_cast<uint32_t>(model)) << script << " gave " << m;
      }
    }
  }
  // Elsewhere, and for other models, 83 and 84 come up.
  RunScript("cuban3");
  // One hit is enough. With 50, 83 and 84 ready, 200 tries make a miss of both 83 and 84
  // practically impossible.
  bool other = false;
  for (int i = 0; i < 200 && !other; ++i) {
    const uint32_t m = Civilian(kCivilianSites[0], 85);
    other = m == 83u || m == 84u;
  }
  EXPECT_TRUE(other);
}

// --- Always-patched civilians --------------------------------------------------

TEST_F(Peds, FixedCivilianRandomizesOnlyWithTheFeatureAndItsSubKey) {
  struct Case {
    const char* what;
    bool ped_randomizer, generic_peds;
    int32_t model;
    bool every_model_ready, model_0_ready, model_7_ready;
    int16_t keep;
    int32_t expected;  // -1: the replayed ready draw; -2: the replayed draw of RandomPedModel(0)
  };
  // With both switches on, a failed search falls back to 0 if ready, then to the host's model, or
  // to a fresh draw for 115. With either off, models from 109 to 129 become 7 if ready, else 0.
  const Case cases[] = {
      {"randomized", true, true, 20, true, true, true, 0, -1},
      {"the variable holds 1", true, true, 20, true, true, true, 1, 20},
      {"none ready: 0 when it is ready", true, true, 20, false, true, false, 0, 0},
      {"none ready, not even 0: the host's", true, true, 20, false, false, false, 0, 20},
      {"none ready and 115: a draw without readiness", true, true, 115, false, false, false, 0, -2},
      {"the variable and 115: a draw", true, true, 115, false, false, false, 1, -2},
      {"off: the model stands", false, false, 20, true, true, true, 0, 20},
      {"off: 115 becomes 7 when ready", false, false, 115, true, true, true, 0, 7},
      {"off: 115 becomes 0 otherwise", false, false, 115, false, false, false, 0, 0},
      {"sub-key alone: the model stands", false, true, 20, true, true, true, 0, 20},
      {"sub-key alone: 109 becomes 7", false, true, 109, true, true, true, 0, 7},
      {"feature alone: 129 becomes 0", true, false, 129, false, false, false, 0, 0},
  };
  for (uint32_t site : kCivilianFixSites) {
    for (const Case& c : cases) {
      // The switches are changed without a restart, so these sites must follow the settings at the
      // time of each call.
      PedConfig.PedRandomizer = c.ped_randomizer;
      PedConfig.RandomizeGenericPeds = c.generic_peds;
      KeepCivilianModels() = c.keep;
      // The blanket setting goes first; in the other order it would overwrite the separate states
      // of 0 and 7.
      SetEveryModelReady(c.every_model_ready);
      SetModelsReady({0}, c.model_0_ready);
      SetModelsReady({7}, c.model_7_ready);
      const auto ready = [&](int32_t m) {
        return c.every_model_ready || (m == 0 && c.model_0_ready) || (m == 7 && c.model_7_ready);
      };
      std::mt19937 replay = RandomEngine;
      int32_t expected = c.expected;
      // Outside this condition the replay stays untouched, so the engine check also proves that
      // the handler made no search.
      if (c.ped_randomizer && c.generic_peds && c.keep != 1) {
        for (int i = 0; i < 21; ++i) {
          const int32_t m = ReplayPedModel(replay, c.model, false);
          if (!ready(m)) continue;
          if (expected == -1) expected = m;
          // A ready 0 among the draws is what "none ready" falls back to.
          if (m == 0) expected = 0;
          break;
        }
      }
      // This draw comes after the search. For 115 with the variable at 0 it follows 21 failed
      // draws; with the variable at 1 it is the first.
      if (expected == -2) expected = ReplayPedModel(replay, 0, false);
      EXPECT_EQ(Civilian(site, c.model), static_cast<uint32_t>(expected))
          << c.what << " at 0x" << std::hex << site;
      EXPECT_TRUE(RandomEngine == replay) << c.what;
    }
  }
}

// --- Police officers -------------------------------------------------------------

TEST_F(Peds, CopGetsTheTypeOfARandomKind) {
  SetModelsReady({1, 2, 3, 4}, true);
  // Indexed by the drawn kind, which starts at 1, so entry 0 is a filler. A draw of 3 gives type
  // 1.
  constexpr uint32_t kTypeOfKind[] = {0, 0, 2, 1, 4};
  bool seen[5] = {};
  for (int i = 0; i < 100; ++i) {
    std::mt19937 replay = RandomEngine;
    const int32_t c = RandomInt(replay, 1, 4);
    seen[c] = true;
    EXPECT_EQ(Cop(kCopSites[i % 7], 2), kTypeOfKind[c]);
    EXPECT_TRUE(CallsTo(host::kRequestModel).empty()) << "a loaded kind is not loaded again";
  }
  EXPECT_TRUE(seen[1] && seen[2] && seen[3] && seen[4]);
}

TEST_F(Peds, CopKeepsType3AndInProtec3Type0) {
  SetModelsReady({1, 2, 3, 4}, true);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(Cop(kCopSites[i % 7], 3), 3u);
  RunScript("protec3");
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(Cop(kCopSites[i % 7], 3), 3u);
    EXPECT_EQ(Cop(kCopSites[i % 7], 0), 0u);
  }
  // One officer proves nothing, since kind 3 also gives type 1; 40 tries make an unchanged run
  // practically impossible.
  bool changed = false;
  for (int i = 0; i < 40; ++i) changed = changed || Cop(kCopSites[0], 1) != 1u;
  EXPECT_TRUE(changed) << "other types change in protec3 too";
}

TEST_F(Peds, CopOfAKindNotLoadedLoadsItAndKeepsTheTypeWhenItCannot) {
  SetLoadableModels({2});
  for (int i = 0; i < 60; ++i) {
    // Reset in each round, so that a 2 loaded earlier cannot count as ready and suppress the
    // expected request.
    SetModelsReady({1, 2, 3, 4}, false);
    std::mt19937 replay = RandomEngine;
    const int32_t c = RandomInt(replay, 1, 4);
    const uint32_t type = Cop(kCopSites[i % 7], 1);
    // The order is part of the check: the model is requested and loaded before the officer is
    // constructed.
    EXPECT_EQ(RoutinesCalled(),
              (std::vector<uint32_t>{host::kRequestModel, host::kLoadRequestedModels,
                                     host::kConstructCop}));
    EXPECT_EQ(Requests(),
              (std::vector<std::pair<uint32_t, uint32_t>>{{static_cast<uint32_t>(c), 0}}));
    EXPECT_EQ(type, c == 2 ? 2u : 1u) << "kind " << c;
  }
}

TEST_F(Peds, CopOfALoadedKindWithoutItsRecordKeepsTheType) {
  SetModelsReady({1, 2, 3, 4}, true);
  // The models stay ready but lose their records, so readiness alone must not be enough to change
  // the type.
  for (int32_t m : {1, 2, 3, 4}) SetModelRecordPresent(m, false);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Cop(kCopSites[i % 7], 2), 2u);
}
