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
  for (const uint32_t site : {uint32_t{0x540FFD}, uint32_t{0x550FFF}}) {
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

namespace {

const uint8_t* Bytes(uintptr_t at) { return reinterpret_cast<const uint8_t*>(at); }

bool HoldsCallTo(uintptr_t at, uintptr_t handler) {
  return Opcode(at) == 0xE8 && Displacement(at) == static_cast<uint32_t>(handler - (at + 5));
}

}  // namespace

// Gathered writes on pages 0x500 and 0x501 (one across their boundary) and
// on 0x5F0: two runs of pages, so two changes and two restores, and the
// bytes and protections are those of writing each at once.
TEST(Patching, GatheredWritesChangeProtectionOncePerRunOfPages) {
  PrepareHost();
  constexpr uint32_t kSites[] = {0x500010, 0x500800, 0x500FFE, 0x501020, 0x5F0040};
  constexpr uintptr_t kHandler = 0x12345678;
  const uint8_t nops[2] = {0x90, 0x90};
  PendingWrite room[8];
  const uint8_t first = Opcode(kSites[0]);
  const int changes = shim::ProtectionChanges();
  {
    const GatheredWrites gathered(room);
    for (uint32_t site : kSites) RedirectCall(site, kHandler);
    PatchHostBytes(0x5F0100, nops, sizeof nops);
    // Nothing is written before the gathering ends.
    EXPECT_EQ(Opcode(kSites[0]), first);
  }
  EXPECT_EQ(shim::ProtectionChanges() - changes, 4);
  for (uint32_t site : kSites) EXPECT_TRUE(HoldsCallTo(site, kHandler)) << std::hex << site;
  EXPECT_EQ(std::memcmp(Bytes(0x5F0100), nops, sizeof nops), 0);
  for (uintptr_t page : {0x500000, 0x501000, 0x5F0000})
    EXPECT_EQ(shim::ProtectionAt(page), shim::kPageExecuteRead) << std::hex << page;
}

// A page that cannot be made writable keeps every write that touches it
// undone, the one across its edge whole; the other pages of its run, and
// other runs, are written.
TEST(Patching, AnUnwritablePageLeavesOnlyItsWritesUndone) {
  PrepareHost();
  constexpr uintptr_t kHandler = 0x12345678;
  constexpr uint32_t kWritten[] = {0x500010, 0x502010, 0x503010};
  constexpr uint32_t kUndone[] = {0x501010, 0x501FFE, 0x500FFD};  // on 0x501000, across its edges
  uint8_t before[std::size(kUndone)][5];
  for (size_t i = 0; i < std::size(kUndone); ++i) std::memcpy(before[i], Bytes(kUndone[i]), 5);
  shim::FailProtectionChangesAt(0x501000);
  PendingWrite room[8];
  {
    const GatheredWrites gathered(room);
    for (uint32_t site : kWritten) RedirectCall(site, kHandler);
    for (uint32_t site : kUndone) RedirectCall(site, kHandler);
  }
  for (uint32_t site : kWritten) EXPECT_TRUE(HoldsCallTo(site, kHandler)) << std::hex << site;
  for (size_t i = 0; i < std::size(kUndone); ++i)
    EXPECT_EQ(std::memcmp(Bytes(kUndone[i]), before[i], 5), 0) << std::hex << kUndone[i];
  for (uintptr_t page = 0x500000; page < 0x504000; page += 0x1000)
    EXPECT_EQ(shim::ProtectionAt(page), shim::kPageExecuteRead) << std::hex << page;
}

// Adjacent pages of different protections are opened apart, so that each
// gets its own protection back, the write across their edge included.
TEST(Patching, AdjacentPagesOfOtherProtectionsKeepTheirOwn) {
  PrepareHost();
  shim::RegisterRegion(0x521000, 0x522000, shim::kPageReadWrite);
  constexpr uintptr_t kHandler = 0x12345678;
  constexpr uint32_t kSites[] = {0x520100, 0x520FFE, 0x521100, 0x522100};
  PendingWrite room[8];
  {
    const GatheredWrites gathered(room);
    for (uint32_t site : kSites) RedirectCall(site, kHandler);
  }
  for (uint32_t site : kSites) EXPECT_TRUE(HoldsCallTo(site, kHandler)) << std::hex << site;
  EXPECT_EQ(shim::ProtectionAt(0x520000), shim::kPageExecuteRead);
  EXPECT_EQ(shim::ProtectionAt(0x521000), shim::kPageReadWrite);
  EXPECT_EQ(shim::ProtectionAt(0x522000), shim::kPageExecuteRead);
}

// Writes to one address keep their order, within a room and across a full
// room emptied before the next write.
TEST(Patching, GatheredWritesKeepTheirOrderBeyondTheRoom) {
  PrepareHost();
  constexpr uint32_t kSites[] = {0x530100, 0x530200, 0x530100, 0x530300, 0x530100};
  PendingWrite room[3];
  {
    const GatheredWrites gathered(room);
    for (size_t i = 0; i < std::size(kSites); ++i)
      RedirectCall(kSites[i], uintptr_t{0x1000 * (i + 1)});
  }
  EXPECT_TRUE(HoldsCallTo(0x530100, 0x5000));
  EXPECT_TRUE(HoldsCallTo(0x530200, 0x2000));
  EXPECT_TRUE(HoldsCallTo(0x530300, 0x4000));
}
