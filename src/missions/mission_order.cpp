#include "missions/mission_order.h"

#include <cstring>
#include <limits>
#include <random>

#include "frame/random.h"
#include "frame/settings.h"

constinit MissionTable MissionOrder = IdentityMissionOrder();

constinit SaveTrailerBlock SaveTrailer = {
    {'H', 'A', 'R', 'L', 'E', 'Q', 'U', 'I', 'N', 'O', 'X'}, 0, 0};

constinit uint32_t& MissionSeed = SaveTrailer.seed;

namespace {

// Missions that keep their own place in every order.
constexpr int32_t kFixedMissions[] = {36, 37, 38, 39, 40, 41, 42, 43,
                                      44, 45, 46, 47, 48, 49, 50, 66};

// A block longer than this cannot be in a 32-bit process's save buffer; a
// count with the top bit set is a negative count read as unsigned.
constexpr uint32_t kLargestBlock = static_cast<uint32_t>(std::numeric_limits<int32_t>::max());

// True when [p, p + n) lies inside the address space.
bool RangeFits(const void* p, uintptr_t n) {
  return p != nullptr &&
         n <= std::numeric_limits<uintptr_t>::max() - reinterpret_cast<uintptr_t>(p);
}

}  // namespace

void RestoreFixedMissions(MissionTable& order) {
  for (int32_t m : kFixedMissions) {
    const size_t own = static_cast<size_t>(m - kFirstOrderedMission);
    if (order[own] == m) continue;
    for (size_t k = 0; k < kMissionOrderSize; ++k) {
      if (order[k] == m) {
        std::swap(order[own], order[k]);
        break;
      }
    }
  }
}

MissionTable MissionOrderForSeed(uint32_t seed) {
  std::mt19937 engine(seed);
  MissionTable order;
  ShuffleMissionOrder(order, engine);
  return order;
}

void BuildMissionOrder(const uint8_t* trailer) {
  // Drawn on every build, so that RandomEngine advances the same way
  // whichever seed is used.
  uint32_t seed = static_cast<uint32_t>(
      RandomInt(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  if (trailer != nullptr) {
    seed = SaveTrailerSeed(trailer);
  } else if (MissionConfig.MissionCustomSeedSet) {
    seed = TextSeed(MissionConfig.MissionCustomSeed);
  }
  std::mt19937 engine(seed);
  ShuffleMissionOrder(MissionOrder, engine);
  MissionSeed = seed;
}

bool HoldsSaveTrailerMarker(const uint8_t* bytes) {
  return std::memcmp(bytes, kSaveTrailerMarker, kSaveTrailerMarkerSize) == 0;
}

uint32_t SaveTrailerSeed(const uint8_t* trailer) {
  const uint8_t* s = trailer + kSaveTrailerSeedOffset;
  return static_cast<uint32_t>(s[0]) | static_cast<uint32_t>(s[1]) << 8 |
         static_cast<uint32_t>(s[2]) << 16 | static_cast<uint32_t>(s[3]) << 24;
}

uint8_t SaveTrailerWorld(const uint8_t* trailer) {
  return trailer[kSaveTrailerWorldOffset] & kKnownWorldBits;
}

const uint8_t* SaveTrailerAtEnd(const uint8_t* block, uint32_t count) {
  if (count < kSaveTrailerSize || count > kLargestBlock || !RangeFits(block, count)) return nullptr;
  const uint8_t* trailer = block + (count - kSaveTrailerSize);
  return HoldsSaveTrailerMarker(trailer) ? trailer : nullptr;
}

void AppendSaveTrailer(uint8_t* buffer, uint32_t* count) {
  if (count == nullptr) return;
  const uint32_t c = *count;
  if (c > kLargestBlock - kSaveTrailerSize || !RangeFits(buffer, c + kSaveTrailerSize)) return;
  std::memcpy(buffer + c, &SaveTrailer, kSaveTrailerSize);
  *count = c + kSaveTrailerSize;
}

std::optional<size_t> FindLastSaveTrailer(const uint8_t* data, size_t n) {
  if (data == nullptr || n < kSaveTrailerSize) return std::nullopt;
  for (size_t k = n - kSaveTrailerSize + 1; k-- > 0;) {
    if (HoldsSaveTrailerMarker(data + k)) return k;
  }
  return std::nullopt;
}
