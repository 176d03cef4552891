// libFuzzer target: the mission handlers (the launch command, the save-game
// block's writer and reader, the thread start and the command hook of the
// hand-over, and the mission fixes) through their sites, under script
// variables, parameters and save blocks taken from the input.
#include <array>
#include <cstdint>
#include <vector>

#include "fuzz/handler_fuzz.h"
#include "host/host_items.h"
#include "host/script_command.h"
#include "missions/mission_sites.h"
#include "missions/mission_state.h"
#include "missions/mission_tables.h"
#include "substitute_host/fakes.h"
#include "substitute_host/mission_order_fakes.h"
#include "substitute_host/scene_fakes.h"
#include "substitute_host/script_file_fakes.h"
#include "substitute_host/script_host.h"
#include "substitute_host/site_call.h"

namespace {

using namespace handler_fuzz;
using namespace handler_fuzz::table_names;

// A command of no arguments that the fake executor runs and forgets: the
// pool's threads stand before a row of them.
constexpr uint16_t kIdleCommand = 0x7F01;
constexpr uint32_t kIdleCode = 0x10000;

constexpr auto kHandlers = Rows(
    std::to_array<Handler>({
        {"MissionLaunch", 0x608C27, M, S, 2, {I, I}, host::kCollectParameters},
        {"SaveBlock", 0x61D272, P, Kind::kNone, 2, {B, Kind::kWord}, substitute::kWriteSaveBlock},
        {"LoadBlock", 0x61C362, P, Kind::kNone, 2, {B, Kind::kLength}, substitute::kReadSaveBlock},
        {"MissionThread", 0x608CBA, P, Kind::kNone, 1, {Kind::kKnownInt}, substitute::kStartThread},
        {"MissionCommand", 0x44FDB5, M, Kind::kStarted, 0, {}},
        {"PlayerCheck", 0x62EFD3, M, Kind::kPed, 0, {}, 0x4F58C0},
        {"PlacePoint", 0x637F0A, P, Kind::kNone, 4, {F, F, F, F}},
        {"TaxiWar", 0x4522CE, M, S, 1, {I}, 0x4BBC10},
        {"LevelReload", 0x452476, P, Kind::kNone, 1, {I}, 0x4BFF80},
        {"ParameterAlias", 0x4456D8, M, S, 2, {I, I}, host::kCollectParameters},
        {"FinaleObject", 0x4456F5, P, Kind::kNone, 1, {E}, 0x4DB310},
        {"ModelChange", 0x45A0C8, M, E, 1, {Kind::kModel}, 0x407DB0},
        {"BuildingSwap", 0x456422, M, E, 0, {}, 0x46BB24},
        {"LoadObject", 0x61B03C, P, Kind::kNone, 2, {I, I}, 0x4BEF70},
        {"ObjectCommand", 0x452859, M, S, 2, {I, I}, host::kCollectParameters},
        {"SceneRequest", 0x45AA2C, P, Kind::kNone, 1, {B}, substitute::kSceneRequestAt},
        {"BoxCommand", 0x45344E, M, E, 7, {F, I, I, F, I, I, I}},
        {"BoxCommand", 0x45852E, M, E, 7, {F, I, I, F, I, I, I}},
        {"Area", 0x630B53, P, Kind::kNone, 1, {I}, substitute::kSetAreaRoutine},
    }),
    AtEverySite<kMissionCallSites, 0x4DB3F0>({"ObjectModel", 0, P, Kind::kNone, 1, {E}}));

constexpr uint32_t kScriptSpaceEnd =
    substitute::kScriptSpace + substitute::kMissionAreaOffset + substitute::kMissionAreaSize;
constexpr Range kWritable[] = {
    {host::kScriptParameters, host::kScriptParameters + 16 * 4},
    {host::kModelLoadStates, host::kModelLoadStates + host::kModelCount* host::kModelLoadStateSize},
    {substitute::kScriptSpace, kScriptSpaceEnd},  // script variables and the mission area
    {0x686FC8, 0x686FCC},                         // the scale of area 0
    {0x978810, 0x978814},                         // the area
    {0xA10B1E, 0xA10B1F},                         // the teleport flag
    {0xA0D9AC, 0xA0D9B0},                         // the current level
    {0xA10B51, 0xA10B52},                         // the player's state flag
};

constexpr const char* kWords[] = {"taxwar1", "taxwar2", "lawyer1", "col_4",  "fin_1",
                                  "cuban2",  "generl1", "protec3", "noname", "usj"};

// Where the host may start a mission's thread: the idle row, and the
// positions in the mission area where the hand-over acts on the thread,
// each completion segment's ends for every randomizable mission.
std::array<uint32_t, 1 + 2 * kMaxSegmentPairs * kRandomizableMissionCount> SegmentPositions;
size_t SegmentPositionCount = 0;

void Prepare() {
  substitute::DefineScriptCommand(kIdleCommand, 0);
  substitute::ScriptWriter code(kIdleCode);
  for (int i = 0; i < 0x300; ++i) code.Command(kIdleCommand);
  // Mission code of zeros, which the executor runs as commands of no
  // argument: a mission's thread runs anywhere in its area. Each thread
  // the host starts returns to the idle row when its mission returns.
  substitute::DefineScriptCommand(0x0000, 0);
  substitute::SetStartedThreadReturn(kIdleCode);
  SegmentPositions[SegmentPositionCount++] = kIdleCode;
  // A script file that every mission's code is read from: a command of no
  // argument and a return, over and over, so that the completion code the
  // hand-over loads runs one command and returns (from an odd position the
  // bytes are commands of no argument only).
  substitute::DefineScriptCommand(0x5100, 0);
  std::vector<uint8_t> code_and_return(2 * substitute::kMissionAreaSize);
  for (size_t i = 2; i < code_and_return.size(); i += 4)
    code_and_return[i] = substitute::kReturnCommand & 0xFF;
  substitute::WriteScriptFile(code_and_return);
  for (int32_t m = 0; m < 80; ++m) {
    if (!IsRandomizableMission(m)) continue;
    substitute::SetMissionFileOffset(m, 0x100 + 0x40 * static_cast<uint32_t>(m));
    for (const SegmentPair& pair : CompletionSegmentsOf(m))
      for (const int32_t offset : {pair.first, pair.second})
        if (offset >= 0 && SegmentPositionCount < SegmentPositions.size())
          SegmentPositions[SegmentPositionCount++] =
              substitute::kMissionAreaOffset + static_cast<uint32_t>(offset);
  }
  for (size_t i = SegmentPositionCount; i < SegmentPositions.size(); ++i)
    SegmentPositions[i] = kIdleCode;
}

// For some inputs a mission is under way, as the host leaves it: the launch
// command of a randomizable mission has run through the launch site, and
// the thread of the mission put in its place has been started through the
// thread site at one of that mission's hand-over positions, where the
// command hook meets it.
void LaunchAMission(Reader& in) {
  const uint8_t s = in.Get<uint8_t>();
  if (s % 4 != 0) return;
  int32_t m = 3 + (s / 4) % 72;
  if (!IsRandomizableMission(m)) m = 3;
  substitute::QueueParameters({static_cast<uint32_t>(m)});
  substitute::CallSiteMember(0x608C27, Script(0), {0, 0});
  const int32_t r = host::Var<int32_t>(host::kScriptParameters);
  uint32_t position = kIdleCode;
  if (IsRandomizableMission(r)) {
    const std::span<const SegmentPair> pairs = CompletionSegmentsOf(r);
    if (!pairs.empty())
      position = substitute::kMissionAreaOffset +
                 static_cast<uint32_t>(pairs[in.Get<uint8_t>() % pairs.size()].first);
  }
  substitute::CallSitePlain(0x608CBA, {position});
}

void LayOut(Reader& in) {
  for (int i = 0; i < kScriptCount; ++i)
    substitute::ThreadPosition(Script(i)) = kIdleCode + 2 * in.Get<uint8_t>();
  const int variables = in.Get<uint8_t>() % 8;
  static constexpr uint32_t kVariables[] = {0x3BC, 0xFA4, 0xB30, 0x1BD0, 0x1BF4, 0x1C00, 0x0};
  for (int i = 0; i < variables; ++i)
    host::ScriptVariable(kVariables[in.Get<uint8_t>() % std::size(kVariables)]) = AnyInt(in);
  std::vector<uint8_t> block(in.Get<uint8_t>() % 64);
  in.Take(block.data(), block.size());
  substitute::SetSaveBlockBytes(block);
  LaunchAMission(in);
}

// Positions not filled in are the idle row's.
const Target kTarget{kHandlers, kWritable, Prepare, LayOut, kWords, SegmentPositions};
const Registration kRegistered{"missions", kTarget};

}  // namespace
