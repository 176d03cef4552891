// The patching primitives on the substitute host's code pages.
#include "frame/patching.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstring>

#include "substitute_host/host_image.h"
#include "substitute_host/kernel32_shim.h"
#include "substitute_host/plugin_launcher.h"

using namespace substitute;

namespace {

constexpr uint32_t kSite = 0x608C27;

uint32_t Displacement(uintptr_t at) {
  uint32_t d;
  std::memcpy(&d, reinterpret_cast<const void*>(at + 1), 4);
  return d;
}

uint8_t Opcode(uintptr_t at) { return *reinterpret_cast<const uint8_t*>(at); }

}  // namespace

TEST(Patching, RedirectCallWritesCallAndDisplacementAndKeepsProtection) {
  PrepareHost();
  const uint32_t protection = shim::ProtectionAt(kSite);
  ASSERT_EQ(protection, shim::kPageExecuteRead);
  const uintptr_t handlers[] = {0xF0001234, 0x00401000};  // above and below the site
  for (uintptr_t handler : handlers) {
    RedirectCall(kSite, handler);
    EXPECT_EQ(Opcode(kSite), 0xE8);
    EXPECT_EQ(Displacement(kSite), static_cast<uint32_t>(handler - (kSite + 5)));
    EXPECT_EQ(shim::ProtectionAt(kSite), protection);
  }
  // Below the site the displacement is negative, in two's complement.
  EXPECT_EQ(static_cast<int32_t>(Displacement(kSite)), 0x401000 - (kSite + 5));

  RedirectJump(kSite, uintptr_t{0x500000});
  EXPECT_EQ(Opcode(kSite), 0xE9);
  EXPECT_EQ(Displacement(kSite), static_cast<uint32_t>(0x500000 - (kSite + 5)));
}

TEST(Patching, RedirectingTwiceLeavesTheSameBytes) {
  PrepareHost();
  RedirectCall(kSite, uintptr_t{0x12345678});
  uint8_t first[5];
  std::memcpy(first, reinterpret_cast<const void*>(uintptr_t{kSite}), 5);
  RedirectCall(kSite, uintptr_t{0x12345678});
  EXPECT_EQ(std::memcmp(first, reinterpret_cast<const void*>(uintptr_t{kSite}), 5), 0);
}

TEST(Patching, SitesAreRebasedOntoTheRunningExecutable) {
  constexpr uintptr_t kBase = 0x10000000;
  PrepareHost({.module_base = kBase});
  const uintptr_t rebased = kBase + (kSite - 0x400000);
  const uintptr_t page = rebased & ~uintptr_t{0xFFF};
  ASSERT_EQ(mmap(reinterpret_cast<void*>(page), 0x2000, PROT_READ,
                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0),
            reinterpret_cast<void*>(page));
  shim::RegisterRegion(page, page + 0x2000, shim::kPageExecuteRead);

  EXPECT_EQ(HostAddress(kSite), rebased);
  RedirectCall(kSite, uintptr_t{0x20000000});
  EXPECT_EQ(Opcode(rebased), 0xE8);
  EXPECT_EQ(Displacement(rebased), static_cast<uint32_t>(0x20000000 - (rebased + 5)));
  EXPECT_EQ(shim::ProtectionAt(rebased), shim::kPageExecuteRead);
}

// When a page cannot be opened for writing, the bytes stay as they were:
// writing anyway would fault inside the host.
TEST(Patching, NothingIsWrittenWhenTheProtectionCannotChange) {
  PrepareHost();
  uint8_t before[5];
  std::memcpy(before, reinterpret_cast<const void*>(uintptr_t{kSite}), 5);
  shim::FailProtectionChangesAt(kSite);
  RedirectCall(kSite, uintptr_t{0x12345678});
  const uint8_t nops[5] = {0x90, 0x90, 0x90, 0x90, 0x90};
  PatchHostBytes(kSite, nops, 5);
  EXPECT_EQ(std::memcmp(before, reinterpret_cast<const void*>(uintptr_t{kSite}), 5), 0);
  EXPECT_EQ(shim::ProtectionAt(kSite), shim::kPageExecuteRead);
}

// A site whose displacement straddles two code pages opens both and closes
// both again.
TEST(Patching, AWriteAcrossPagesRestoresBothPages) {
  PrepareHost();
  constexpr uint32_t kStraddle = 0x500FFE;
  RedirectCall(kStraddle, uintptr_t{0x12345678});
  EXPECT_EQ(Opcode(kStraddle), 0xE8);
  EXPECT_EQ(Displacement(kStraddle), static_cast<uint32_t>(0x12345678 - (kStraddle + 5)));
  EXPECT_EQ(shim::ProtectionAt(0x500000), shim::kPageExecuteRead);
  EXPECT_EQ(shim::ProtectionAt(0x501000), shim::kPageExecuteRead);
}

// A site whose last bytes lie on a page that cannot be opened keeps all five
// bytes: a new opcode before the old displacement would jump anywhere.
TEST(Patching, ASiteWhoseSecondPageCannotOpenKeepsAllFiveBytes) {
  PrepareHost();
  for (const uint32_t site : {uint32_t{0x510FFD}, uint32_t{0x520FFF}}) {
    const uint8_t before[5] = {0x8B, 0x45, 0x08, 0x5D, 0xC3};
    HostWrite(site, before, sizeof before);
    shim::FailProtectionChangesAt(site + 4);
    RedirectCall(site, uintptr_t{0x12345678});
    RedirectJump(site, uintptr_t{0x12345678});
    EXPECT_EQ(std::memcmp(before, reinterpret_cast<const void*>(uintptr_t{site}), 5), 0)
        << std::hex << site;
    EXPECT_EQ(shim::ProtectionAt(site), shim::kPageExecuteRead);
    EXPECT_EQ(shim::ProtectionAt(site + 4), shim::kPageExecuteRead);
  }
}
