// Which host voice line replaces a requested one, and which subtitle the
// requested line then shows. Host-free: the handler passes the host's names
// in.
#pragma once

#include <cstdint>
#include <string_view>

#include "frame/random.h"
#include "voice/text_keys.h"

// The host's mission lines that may be played in place of another: every
// index from 103 to 1223 but 671.
inline constexpr int32_t kFirstVoiceLine = 103;
inline constexpr int32_t kLastVoiceLine = 1223;
inline constexpr int32_t kExcludedVoiceLine = 671;

// A line index drawn on `engine`, 671 drawn again.
template <typename Engine>
int32_t DrawVoiceLine(Engine& engine) {
  int32_t d;
  do {
    d = RandomInt(engine, kFirstVoiceLine, kLastVoiceLine);
  } while (d == kExcludedVoiceLine);
  return d;
}

// True for the 28 lines that carry no speech; a line played in place of
// another then shows no subtitle.
bool IsSilentVoiceLine(int32_t line);

// What the requested line's subtitle becomes when `chosen` plays in its
// place: the subtitle key of the requested line, and the key to show
// instead (empty: no subtitle). Both names lowercase already.
struct SubtitleSwap {
  std::string_view key;
  std::string_view shown;
};
SubtitleSwap SubtitleSwapFor(std::string_view requested, std::string_view chosen, bool silent);

// Lowercases the NUL-terminated text in place, ASCII letters only: only the
// upper-case letters are written, and no byte after the NUL is touched.
void LowercaseInPlace(char* text);
