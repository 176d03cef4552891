// A randomized mission played through the host's sites, for the tests that
// play one: mission code laid out by its completion list in a real
// "data\main.scm", the launch at 0x608C27, the thread start at 0x608CBA and
// the host's command loop at 0x44FDB5.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "host/call_forms.h"
#include "host/host_items.h"
#include "missions/mission_tables.h"
#include "substitute_host/fakes.h"
#include "substitute_host/plugin_launcher.h"
#include "substitute_host/script_file_fakes.h"
#include "substitute_host/script_host.h"
#include "substitute_host/site_call.h"

namespace mission_play {

using namespace substitute;
using substitute::kMissionAreaOffset;
using substitute::kMissionAreaSize;

constexpr uint32_t kLaunchSite = 0x608C27;
constexpr uint32_t kThreadStartSite = 0x608CBA;
constexpr uint32_t kCommandSite = 0x44FDB5;

// The test's own commands. Markers carry mission * 100 + a number.
constexpr uint16_t kPad = 0x0A00;     // no argument, 2 bytes
constexpr uint16_t kMark = 0x0A01;    // the replacement's code outside its completion
constexpr uint16_t kStory = 0x0A02;   // completion code that changes the story
constexpr uint16_t kOwn = 0x0A03;     // completion code between the story parts
constexpr uint16_t kPadArg = 0x0A04;  // one short argument

constexpr int32_t kAfterPass = 99;  // marker of the code after the pass routine returns

inline void DefineTestCommands() {
  DefineScriptCommand(kPad, 0);
  DefineScriptCommand(kPadArg, 1);
  DefineScriptCommand(kMark, 1);
  DefineScriptCommand(kStory, 1);
  DefineScriptCommand(kOwn, 1);
}

inline bool Fillable(int32_t n) { return n == 0 || (n > 0 && n % 2 == 0) || n >= 5; }

inline void Pad(MissionCode& code, int32_t n) {
  ASSERT_TRUE(Fillable(n)) << n;
  if (n % 2 != 0) {
    code.Command(kPadArg, {ScriptValue::Int16(0)});
    n -= 5;
  }
  for (; n > 0; n -= 2) code.Command(kPad);
}

// Fills [from, to) with one marker and padding, so that the thread arrives
// exactly at `to`. With `early_return` a return follows the marker.
inline void Fill(MissionCode& code, int32_t from, int32_t to, uint16_t marker, int32_t value,
                 bool early_return = false) {
  code.At(from);
  const int32_t rest = to - from - (early_return ? 2 : 0);
  if (Fillable(rest - 7)) {
    code.Command(marker, {ScriptValue::Int(value)});
  } else {
    code.Command(marker, {ScriptValue::Int16(static_cast<int16_t>(value))});
  }
  if (early_return) code.Command(kReturnCommand);
  Pad(code, to - static_cast<int32_t>(code.offset()));
  ASSERT_EQ(code.offset(), static_cast<uint32_t>(to));
}

// Mission x's code, laid out by its completion list (f1, s1), ..., (fn, -1):
// the mission calls its completion routine at f1; [fi, si) changes the
// story, [si, fi+1) is the mission's own; at fn a last story change and the
// return. After the call: a marker and the end. In a list of three pairs
// the first story part returns early. With `fails_first` the mission ends
// before it gets to its completion.
inline MissionCode CodeOf(int32_t x, bool fails_first = false) {
  const auto pairs = CompletionSegmentsOf(x);
  MissionCode code;
  code.At(0).Command(kMark, {ScriptValue::Int(x * 100)});
  if (fails_first) {
    code.Command(kEndCommand);
    return code;
  }
  code.Command(kCallCommand,
               {ScriptValue::Int(static_cast<int32_t>(kMissionAreaOffset) + pairs[0].first)})
      .Command(kMark, {ScriptValue::Int(x * 100 + kAfterPass)})
      .Command(kEndCommand);
  const size_t n = pairs.size();
  for (size_t i = 0; i + 1 < n; ++i) {
    const int32_t value = x * 100 + static_cast<int32_t>(i);
    Fill(code, pairs[i].first, pairs[i].second, kStory, value, n >= 3 && i == 0);
    Fill(code, pairs[i].second, pairs[i + 1].first, kOwn, value);
  }
  code.At(pairs[n - 1].first)
      .Command(kStory, {ScriptValue::Int(x * 100 + static_cast<int32_t>(n) - 1)})
      .Command(kReturnCommand);
  return code;
}

// Each mission's code at its own place in the file.
constexpr uint32_t FileOffsetOf(int32_t mission) {
  return 0x400 + static_cast<uint32_t>(mission) * (kMissionAreaSize + 0x100);
}

inline void WriteMissions(std::initializer_list<MissionCode> codes,
                          std::initializer_list<int32_t> missions) {
  std::vector<uint8_t> file(FileOffsetOf(75), 0);
  auto code = codes.begin();
  for (int32_t m : missions) {
    std::copy(code->bytes().begin(), code->bytes().end(), file.begin() + FileOffsetOf(m));
    SetMissionFileOffset(m, FileOffsetOf(m));
    ++code;
  }
  WriteScriptFile(file);
}

// Stands in for the thread that runs the main script's launch command.
alignas(16) inline uint8_t MainThread[0x100];

// `more` adds lines of its own to the configuration.
inline void StartForcing(int32_t r, const std::string& more = {}) {
  const std::string forced = "ForcedMission = " + std::to_string(r);
  StartPlugin({.config = ConfigLines({"MissionRandomizer = true", forced.c_str()}) + more});
  DefineTestCommands();
}

// The main script launches m; the host loads the mission that the plug-in
// left in the parameter array and starts its thread.
inline void* LaunchAndStart(int32_t m) {
  QueueParameters({static_cast<uint32_t>(m)});
  CallSiteMember(kLaunchSite, MainThread, {0, 1});
  LoadMissionArea(host::Var<int32_t>(host::kScriptParameters));
  return reinterpret_cast<void*>(
      static_cast<uintptr_t>(CallSitePlain(kThreadStartSite, {kMissionAreaOffset})));
}

// The host's loop over the thread's commands, until the thread ends.
inline void RunToEnd(void* thread) {
  for (int i = 0; i < 100000 && !ThreadEnded(thread); ++i) CallSiteMember(kCommandSite, thread);
  ASSERT_TRUE(ThreadEnded(thread));
}

}  // namespace mission_play
