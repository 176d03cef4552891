// Out of memory while "CutsceneModels.txt" is read at start-up: no groups,
// the file counts as not loaded, and start-up goes on with the installers
// after it. Allocations from a size on fail in this test program once a
// test asks for it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>

#include "character_test_support.h"
#include "characters/character_randomizers.h"
#include "failing_allocations.h"
#include "missions/mission_sites.h"

size_t FailingSize = SIZE_MAX;  // allocations of this size or more fail

void* operator new(size_t size) {
  if (size >= FailingSize) throw std::bad_alloc();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

using namespace character_test;

namespace {

constexpr size_t kLimit = 3u << 20;

// Only the start-up itself runs under the limit.
void StartWithFailingLargeAllocations(const std::string& file) {
  const LaunchOptions options{.config =
                                  std::string(kEveryCharacterKey) + "MissionRandomizer = true\n"};
  PrepareHost(options);
  std::ofstream(DataFolder() / "CutsceneModels.txt", std::ios::binary) << file;
  FailingSize = kLimit;
  StartPlugin(options);
  FailingSize = SIZE_MAX;
}

void ExpectNoGroupsAndStartUpCompleted() {
  EXPECT_FALSE(CutsceneModelsLoaded);
  EXPECT_EQ(CutsceneGroups.GroupCount(), 0u);
  EXPECT_EQ(CutsceneGroups.NameCount(), 0u);
  // The installer after the cutscene step ran.
  EXPECT_FALSE(StillCallsHost(kMissionCallSites[0].site, kMissionCallSites[0].routine));
}

}  // namespace

// The file's bytes do not fit.
TEST(CutsceneMemory, AFileTooLargeToReadLeavesNoGroups) {
  std::string file;
  while (file.size() < 2 * kLimit) file += "abcdefgh\n";
  StartWithFailingLargeAllocations(file);
  ExpectNoGroupsAndStartUpCompleted();
}

// The bytes fit, the list of a million one-character names does not.
TEST(CutsceneMemory, NamesTooManyToStoreLeaveNoGroups) {
  std::string file;
  for (int i = 0; i < 600000; ++i) file += "a\n";
  StartWithFailingLargeAllocations(file);
  ExpectNoGroupsAndStartUpCompleted();
}
