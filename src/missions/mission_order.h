// The order in which the story missions replace each other, the seed that
// makes it, and the 16-byte trailer that keeps the seed in a save game, with
// what the missions' fixes left changed in the world the save holds.
//
// Nothing here touches the host: the companion tool computes orders and
// reads save games with the same code as the plug-in, so a seed gives the
// same order in both.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

// Entries of the order: one per mission 3..74, the entry for mission m at
// index m - 3.
inline constexpr size_t kMissionOrderSize = 72;
inline constexpr int32_t kFirstOrderedMission = 3;
inline constexpr int32_t kLastOrderedMission = 74;

using MissionTable = std::array<int32_t, kMissionOrderSize>;

constexpr MissionTable IdentityMissionOrder() {
  MissionTable order{};
  for (size_t i = 0; i < kMissionOrderSize; ++i)
    order[i] = kFirstOrderedMission + static_cast<int32_t>(i);
  return order;
}

// The mission launched in place of each mission 3..74. The identity until
// the first build; after a build a permutation of 3..74 that keeps 36..50
// and 66 in place. Look up randomizable missions only.
extern constinit MissionTable MissionOrder;

// The trailer as it is stored: the marker, the world byte, then the seed,
// little-endian.
struct SaveTrailerBlock {
  char marker[11];  // +0, "HARLEQUINOX", no terminator
  uint8_t world;    // +11, kWorld... bits; 0 in the saves of older versions
  uint32_t seed;    // +12, little-endian
};
static_assert(sizeof(SaveTrailerBlock) == 16);
static_assert(offsetof(SaveTrailerBlock, world) == 11);
static_assert(offsetof(SaveTrailerBlock, seed) == 12);
// The block is copied byte for byte into the save, so the seed field must
// already be in the stored byte order.
static_assert(std::endian::native == std::endian::little);

inline constexpr size_t kSaveTrailerSize = sizeof(SaveTrailerBlock);
inline constexpr size_t kSaveTrailerMarkerSize = 11;
inline constexpr size_t kSaveTrailerSeedOffset = offsetof(SaveTrailerBlock, seed);
inline constexpr size_t kSaveTrailerWorldOffset = offsetof(SaveTrailerBlock, world);

// Bits of the world byte: a change that a mission's fixes made to the world
// and that a later attempt of the mission puts right, kept in the save
// because the save holds the changed world. Every reader of the seed skips
// the byte, so a save of this version gives older ones the same seed, and a
// save of an older version (byte 0) reads as nothing changed. Other bits are
// ignored.
inline constexpr uint8_t kWorldBuildingsSwapped = 0x01;    // "cuban2"'s buildings (57)
inline constexpr uint8_t kWorldObjectLowered = 0x02;       // the object of 16 and 52 sunk
inline constexpr uint8_t kWorldFinaleObjectPlaced = 0x04;  // "fin_1"'s early object (52)
inline constexpr uint8_t kKnownWorldBits =
    kWorldBuildingsSwapped | kWorldObjectLowered | kWorldFinaleObjectPlaced;
inline constexpr char kSaveTrailerMarker[kSaveTrailerMarkerSize] = {'H', 'A', 'R', 'L', 'E', 'Q',
                                                                    'U', 'I', 'N', 'O', 'X'};

// The trailer that every save carries; its last four bytes are MissionSeed.
extern constinit SaveTrailerBlock SaveTrailer;
// The seed of the last build; 0 until the first one.
extern uint32_t& MissionSeed;

// Raw outputs at or above this are drawn again: 72 * 59652323, so that
// u % 72 is uniform.
inline constexpr uint32_t kShuffleDrawLimit = 72u * 59652323u;

// Puts 36..50, then 66, back at their own entries, each by one swap with the
// lowest entry that holds it.
void RestoreFixedMissions(MissionTable& order);

// The shuffle of a build: identity, then every entry swapped with one drawn
// from the whole table, then the fixed missions restored. `next` gives raw
// 32-bit outputs (a std::mt19937, or a test's scripted source).
template <typename Source>
void ShuffleMissionOrder(MissionTable& order, Source&& next) {
  order = IdentityMissionOrder();
  for (size_t i = 0; i < kMissionOrderSize; ++i) {
    uint32_t u;
    do {
      u = static_cast<uint32_t>(next());
    } while (u >= kShuffleDrawLimit);
    std::swap(order[i], order[u % kMissionOrderSize]);
  }
  RestoreFixedMissions(order);
}

// The order that a build with seed `seed` gives.
MissionTable MissionOrderForSeed(uint32_t seed);

// Chooses the seed and rebuilds MissionOrder and MissionSeed. `trailer` is
// a 16-byte trailer read from a save game, or null. One draw is taken from
// RandomEngine on every build, whatever seed is then used.
void BuildMissionOrder(const uint8_t* trailer);

// True when the 11 bytes at `bytes` are the marker; byte 11 is not looked at.
bool HoldsSaveTrailerMarker(const uint8_t* bytes);
// The seed stored in the 16-byte trailer at `trailer`.
uint32_t SaveTrailerSeed(const uint8_t* trailer);
// The known world bits of the 16-byte trailer at `trailer`.
uint8_t SaveTrailerWorld(const uint8_t* trailer);

// The trailer that ends the `count`-byte block at `block`, or null when the
// block is too short to end in one or its last 16 bytes carry no marker.
// Never reads outside [block, block + count).
const uint8_t* SaveTrailerAtEnd(const uint8_t* block, uint32_t count);

// Appends SaveTrailer to the `*count`-byte block at `buffer` and adds its
// size to `*count`; leaves both alone when they cannot describe a block.
void AppendSaveTrailer(uint8_t* buffer, uint32_t* count);

// The offset of the last whole trailer (marker and seed) in `n` bytes of a
// save file, found by its marker.
std::optional<size_t> FindLastSaveTrailer(const uint8_t* data, size_t n);
