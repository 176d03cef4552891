// Fixed data of the mission start and hand-over: where each story mission
// starts and where the story goes on after it, which parts of its completion
// code change the story, and the rules for the host's level and area. All of
// it is compile-time data; nothing here touches the host.
#pragma once

#include <cstdint>
#include <span>

// A position in the host's world units.
struct WorldPosition {
  float x, y, z;
};

// The host's script space: all script code and variables. Mission code is
// loaded into the mission area; a mission offset counts from its start.
constexpr uint32_t kMissionAreaOffset = 225512;  // 0x370E8 bytes into script space
constexpr uint32_t kMissionAreaSize = 35000;

// Two mission offsets. For a replacement: on reaching `first` the thread
// continues at `second`; the last pair's first is the pass point. For a
// requested mission: a segment of completion code from `first` to `second`
// (or to a return command). The last pair of every list has second == -1.
struct SegmentPair {
  int32_t first;
  int32_t second;
};

// The longest list in CompletionSegments.
constexpr uint32_t kMaxSegmentPairs = 3;

struct CompletionList {
  int32_t mission;
  SegmentPair pairs[kMaxSegmentPairs];
};

// A start or return place with the level that goes with it.
struct MissionPosition {
  int32_t mission;
  WorldPosition at;
  int32_t level;
};

constexpr uint32_t kRandomizableMissionCount = 56;

extern const CompletionList CompletionSegments[kRandomizableMissionCount];
extern const MissionPosition StartPositions[kRandomizableMissionCount];
extern const MissionPosition ReturnPositions[kRandomizableMissionCount];

// The completion list of mission m; empty when m has none.
std::span<const SegmentPair> CompletionSegmentsOf(int32_t m);
// The start and return places of mission m; null when m has none.
const WorldPosition* StartPositionOf(int32_t m);
const WorldPosition* ReturnPositionOf(int32_t m);

// The host's level (0, 1 or 2) at the start of replacement r and after
// requested mission m; the two rules differ for some missions.
int32_t StartLevel(int32_t r);
int32_t ReturnLevel(int32_t m);
// The host's area for the start of r and for the return to m.
int32_t StartArea(int32_t r);
int32_t ReturnArea(int32_t m);
// Replacements that must start on foot: a player who drives is taken out of
// the vehicle before the teleport.
bool StartsOnFoot(int32_t r);
// Replacements whose hand-over starts a screen fade.
bool FadesAtHandOver(int32_t r);

// A working copy of one completion list that loses its first pair as the
// segments end. Fixed capacity: taking and shortening it never allocates.
class SegmentQueue {
 public:
  constexpr void Assign(std::span<const SegmentPair> pairs) {
    begin_ = 0;
    end_ = 0;
    for (const SegmentPair& p : pairs) {
      if (end_ == kMaxSegmentPairs) break;
      pairs_[end_++] = p;
    }
  }
  constexpr bool Empty() const { return begin_ == end_; }
  constexpr uint32_t Size() const { return end_ - begin_; }
  // Callers check Empty() first.
  constexpr const SegmentPair& Front() const { return pairs_[begin_]; }
  constexpr const SegmentPair& operator[](uint32_t i) const { return pairs_[begin_ + i]; }
  constexpr void PopFront() {
    if (begin_ != end_) ++begin_;
  }
  constexpr void Clear() { begin_ = end_ = 0; }

 private:
  SegmentPair pairs_[kMaxSegmentPairs] = {};
  uint32_t begin_ = 0;
  uint32_t end_ = 0;
};
