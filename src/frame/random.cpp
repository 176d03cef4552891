#include "frame/random.h"

#include <memory>

namespace {

// The engine lives in storage that needs no constructor, so that it exists
// in the same state whatever order the run-time initialises translation
// units in; the load sequence constructs it at its place in the order.
union EngineSlot {
  constexpr EngineSlot() : unset() {}
  ~EngineSlot() {}
  char unset;
  std::mt19937 engine;
};
constinit EngineSlot Slot;

}  // namespace

constinit std::mt19937& RandomEngine = Slot.engine;

void SeedRandomEngine(uint32_t x) { std::construct_at(&Slot.engine, x); }

int32_t RandomInt(int32_t min, int32_t max) { return RandomInt(RandomEngine, min, max); }

uint32_t TextSeed(std::string_view text) {
  uint32_t h = 0x811C9DC5u;
  for (unsigned char b : text) h = (h ^ b) * 16777619u;
  return h;
}
