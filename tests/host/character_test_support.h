// What the character tests share: starting the plug-in with a configuration
// (and a "CutsceneModels.txt"), the model records laid out, and a copy of
// the random engine to replay the handlers' draws on.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <random>
#include <string>

#include "frame/random.h"
#include "substitute_host/call_log.h"
#include "substitute_host/character_fakes.h"
#include "substitute_host/host_image.h"
#include "substitute_host/plugin_launcher.h"
#include "tests/host/host_test_support.h"

namespace character_test {

using namespace substitute;
using host_test::Bits;

// Starts the plug-in once for the test, with `config` and, when given, the
// bytes of "CutsceneModels.txt". The clock is fixed, so picks are exact.
inline void StartCharacters(const std::string& config,
                            std::optional<std::string> cutscene_file = std::nullopt) {
  const LaunchOptions options{.config = config, .clock = 1767100000};
  PrepareHost(options);
  if (cutscene_file)
    std::ofstream(DataFolder() / "CutsceneModels.txt", std::ios::binary) << *cutscene_file;
  StartPlugin(options);
  LayOutModelRecords();
  RunScript(nullptr);
  HostCalls().clear();
  NameCalls().clear();
}

// True when the CALL at `site` still goes to the host routine `routine`.
inline bool StillCallsHost(uint32_t site, uint32_t routine) {
  return *reinterpret_cast<const uint8_t*>(uintptr_t{site}) == 0xE8 &&
         RelativeTarget(site) == routine;
}

inline constexpr const char* kEveryCharacterKey =
    "PlayerRandomizer = true RandomizePlayerOutfits IncludeSpecialModels RandomizeOnFades\n"
    "PedRandomizer = true IncludePlayerModels RandomizeGenericPeds RandomizeCopPeds\n"
    "CutsceneRandomizer = true\n";

}  // namespace character_test
