#include "character_setup.h"

#include <filesystem>

#include "bench/default_file.h"
#include "bench/handler_at.h"
#include "characters/character_host.h"
#include "host/host_items.h"
#include "substitute_host/character_fakes.h"
#include "substitute_host/host_image.h"
#include "substitute_host/player_host.h"
#include "substitute_host/plugin_launcher.h"

namespace bench {

namespace {

// Stand-ins that only do what a caller can see: no record of the call.
uint32_t HOST_PLAIN FadeStep() { return 1; }
void HOST_PLAIN RequestModel(int32_t, int32_t) {}
void HOST_PLAIN LoadRequested(int32_t) {}
void* HOST_MEMBER Construct(void* object, uint32_t, int32_t) { return object; }
void HOST_PLAIN LoadByName(int32_t, const char*, uint32_t) {}

// Zeroed memory that serves as the player's character; static storage keeps the pointer given to
// SetPlayer valid for the whole run.
alignas(16) uint8_t Character[0x600];

}  // namespace

void PlaceBenchCutsceneFile() {
  // HQX_BENCH_DIR must be a string literal, since it is joined to the file name at compile time.
  // Without overwrite_existing, copy_file would throw when an earlier run has left the file
  // behind.
  std::filesystem::copy_file(HQX_BENCH_DIR "/CutsceneModels.txt",
                             substitute::DataFolder() / "CutsceneModels.txt",
                             std::filesystem::copy_options::overwrite_existing);
}

CharacterHandlers PrepareCharacterHandlers() {
  const substitute::LaunchOptions options{.config = DefaultFileText()};
  substitute::PrepareHost(options);
  PlaceBenchCutsceneFile();
  substitute::StartPlugin(options);
  substitute::LayOutModelRecords();
  substitute::SetEveryModelReady(true);
  substitute::RunScript("main");
  substitute::SetPlayer(Character, nullptr);
  host::Var<uint8_t>(host::kFadeLevel) = 0;

  substitute::PlaceRoutine(host::kFadeStep, FadeStep);
  substitute::PlaceRoutine(host::kRequestModel, RequestModel);
  substitute::PlaceRoutine(host::kLoadRequestedModels, LoadRequested);
  substitute::PlaceRoutine(host::kConstructCivilian, Construct);
  substitute::PlaceRoutine(host::kConstructCop, Construct);
  substitute::PlaceRoutine(host::kLoadSpecialModel, LoadByName);

  CharacterHandlers h{};
  h.fade_site = HandlerAt<FadeRoutine>(0x4A6133);
  h.fade_host = HostRoutineAt<FadeRoutine>(host::kFadeStep);
  h.request_site = HandlerAt<RequestRoutine>(0x40A4F2);
  h.request_host = HostRoutineAt<RequestRoutine>(host::kRequestModel);
  h.civilian_site = HandlerAt<ConstructRoutine>(0x445EDF);
  h.civilian_fix_site = HandlerAt<ConstructRoutine>(0x53B63C);
  h.civilian_host = HostRoutineAt<ConstructRoutine>(host::kConstructCivilian);
  h.cop_site = HandlerAt<ConstructRoutine>(0x4440A8);
  h.cop_host = HostRoutineAt<ConstructRoutine>(host::kConstructCop);
  h.special_site = HandlerAt<LoadByNameRoutine>(0x409A42);
  h.special_host = HostRoutineAt<LoadByNameRoutine>(host::kLoadSpecialModel);
  // Static because h.object is used long after this function returns.
  static uint8_t object[0x600];
  h.object = object;
  return h;
}

}  // namespace bench
