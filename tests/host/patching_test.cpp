// The patching primitives on the substitute host's code pages.
#include "frame/patching.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "substitute_host/host_image.h"
#include "substitute_host/kernel32_shim.h"
#include "substitute_host/plugin_launcher.h"

using namespace substitute;

namespace {

// The instructions these tests patch, listed as an installer's would be:
// the patching primitives take nothing else.
constexpr uint32_t kSite = 0x608C27;
constexpr uint32_t kTestSites[] = {kSite, 0x500FFE, 0x540FFD, 0x550FFF, 0x5F0100};

// Each address of `kTable` as the primitives take it, indexable at run time.
template <const auto& kTable>
constexpr auto kListed = []<size_t... I>(std::index_sequence<I...>) {
  return std::array<ListedSite, sizeof...(I)>{ListedSite(kTable, kTable[I])...};
}
(std::make_index_sequence<std::size(kTable)>());

constexpr ListedSite kListedSite = ListedSite(kTestSites, kSite);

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
    RedirectCall(kListedSite, handler);
    EXPECT_EQ(Opcode(kSite), 0xE8);
    EXPECT_EQ(Displacement(kSite), static_cast<uint32_t>(handler - (kSite + 5)));
    EXPECT_EQ(shim::ProtectionAt(kSite), protection);
  }
  // Below the site the displacement is negative, in two's complement.
  EXPECT_EQ(static_cast<int32_t>(Displacement(kSite)), 0x401000 - (kSite + 5));

  RedirectJump(kListedSite, uintptr_t{0x500000});
  EXPECT_EQ(Opcode(kSite), 0xE9);
  EXPECT_EQ(Displacement(kSite), static_cast<uint32_t>(0x500000 - (kSite + 5)));
}

TEST(Patching, RedirectingTwiceLeavesTheSameBytes) {
  PrepareHost();
  RedirectCall(kListedSite, uintptr_t{0x12345678});
  uint8_t first[5];
  std::memcpy(first, reinterpret_cast<const void*>(uintptr_t{kSite}), 5);
  RedirectCall(kListedSite, uintptr_t{0x12345678});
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
  RedirectCall(kListedSite, uintptr_t{0x20000000});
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
  RedirectCall(kListedSite, uintptr_t{0x12345678});
  const uint8_t nops[5] = {0x90, 0x90, 0x90, 0x90, 0x90};
  PatchHostBytes(kListedSite, nops, 5);
  EXPECT_EQ(std::memcmp(before, reinterpret_cast<const void*>(uintptr_t{kSite}), 5), 0);
  EXPECT_EQ(shim::ProtectionAt(kSite), shim::kPageExecuteRead);
}

// A site whose displacement straddles two code pages opens both and closes
// both again.
TEST(Patching, AWriteAcrossPagesRestoresBothPages) {
  PrepareHost();
  constexpr uint32_t kStraddle = 0x500FFE;
  RedirectCall(ListedSite(kTestSites, kStraddle), uintptr_t{0x12345678});
  EXPECT_EQ(Opcode(kStraddle), 0xE8);
  EXPECT_EQ(Displacement(kStraddle), static_cast<uint32_t>(0x12345678 - (kStraddle + 5)));
  EXPECT_EQ(shim::ProtectionAt(0x500000), shim::kPageExecuteRead);
  EXPECT_EQ(shim::ProtectionAt(0x501000), shim::kPageExecuteRead);
}

// A site whose last bytes lie on a page that cannot be opened keeps all five
// bytes: a new opcode before the old displacement would jump anywhere.
TEST(Patching, ASiteWhoseSecondPageCannotOpenKeepsAllFiveBytes) {
  PrepareHost();
  for (const ListedSite listed :
       {ListedSite(kTestSites, 0x540FFD), ListedSite(kTestSites, 0x550FFF)}) {
    const uint32_t site = listed.address();
    const uint8_t before[5] = {0x8B, 0x45, 0x08, 0x5D, 0xC3};
    HostWrite(site, before, sizeof before);
    shim::FailProtectionChangesAt(site + 4);
    RedirectCall(listed, uintptr_t{0x12345678});
    RedirectJump(listed, uintptr_t{0x12345678});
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

constexpr uint32_t kRunSites[] = {0x500010, 0x500800, 0x500FFE, 0x501020, 0x5F0040};
constexpr uint32_t kWrittenSites[] = {0x500010, 0x502010, 0x503010};
constexpr uint32_t kUndoneSites[] = {0x501010, 0x501FFE,
                                     0x500FFD};  // on 0x501000, across its edges
constexpr uint32_t kMixedSites[] = {0x520100, 0x520FFE, 0x521100, 0x522100};
constexpr uint32_t kOrderSites[] = {0x530100, 0x530200, 0x530100, 0x530300, 0x530100};

bool Flushed(uintptr_t begin, uintptr_t end) {
  for (const shim::WritableRange& r : shim::FlushedInstructions())
    if (r.address <= begin && r.address + r.size >= end) return true;
  return false;
}

}  // namespace

// A write made at once is flushed from the instruction cache once, with its
// own bytes; one that cannot be made is not.
TEST(Patching, AWriteAtOnceFlushesItsBytes) {
  PrepareHost();
  const size_t flushes = shim::FlushedInstructions().size();
  RedirectCall(kListedSite, uintptr_t{0x12345678});
  ASSERT_EQ(shim::FlushedInstructions().size(), flushes + 1);
  EXPECT_EQ(shim::FlushedInstructions().back().address, uintptr_t{kSite});
  EXPECT_EQ(shim::FlushedInstructions().back().size, 5u);
  shim::FailProtectionChangesAt(kSite);
  RedirectCall(kListedSite, uintptr_t{0x1234});
  EXPECT_EQ(shim::FlushedInstructions().size(), flushes + 1);
}

// Gathered writes on pages 0x500 and 0x501 (one across their boundary) and
// on 0x5F0: two runs of pages, so two changes, two restores and two flushes
// of the instruction cache, and the bytes and protections are those of
// writing each at once.
TEST(Patching, GatheredWritesChangeProtectionOncePerRunOfPages) {
  PrepareHost();
  constexpr uintptr_t kHandler = 0x12345678;
  const uint8_t nops[2] = {0x90, 0x90};
  PendingWrite room[8];
  const uint8_t first = Opcode(kRunSites[0]);
  const int changes = shim::ProtectionChanges();
  const size_t flushes = shim::FlushedInstructions().size();
  {
    const GatheredWrites gathered(room);
    for (ListedSite site : kListed<kRunSites>) RedirectCall(site, kHandler);
    PatchHostBytes(ListedSite(kTestSites, 0x5F0100), nops, sizeof nops);
    // Nothing is written before the gathering ends.
    EXPECT_EQ(Opcode(kRunSites[0]), first);
    EXPECT_EQ(shim::FlushedInstructions().size(), flushes);
  }
  EXPECT_EQ(shim::ProtectionChanges() - changes, 4);
  EXPECT_EQ(shim::FlushedInstructions().size() - flushes, 2u);
  EXPECT_TRUE(Flushed(0x500000, 0x502000));
  EXPECT_TRUE(Flushed(0x5F0000, 0x5F1000));
  for (uint32_t site : kRunSites) EXPECT_TRUE(HoldsCallTo(site, kHandler)) << std::hex << site;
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
  uint8_t before[std::size(kUndoneSites)][5];
  for (size_t i = 0; i < std::size(kUndoneSites); ++i)
    std::memcpy(before[i], Bytes(kUndoneSites[i]), 5);
  shim::FailProtectionChangesAt(0x501000);
  PendingWrite room[8];
  {
    const GatheredWrites gathered(room);
    for (ListedSite site : kListed<kWrittenSites>) RedirectCall(site, kHandler);
    for (ListedSite site : kListed<kUndoneSites>) RedirectCall(site, kHandler);
  }
  for (uint32_t site : kWrittenSites) EXPECT_TRUE(HoldsCallTo(site, kHandler)) << std::hex << site;
  for (size_t i = 0; i < std::size(kUndoneSites); ++i)
    EXPECT_EQ(std::memcmp(Bytes(kUndoneSites[i]), before[i], 5), 0) << std::hex << kUndoneSites[i];
  for (uintptr_t page = 0x500000; page < 0x504000; page += 0x1000)
    EXPECT_EQ(shim::ProtectionAt(page), shim::kPageExecuteRead) << std::hex << page;
}

// Adjacent pages of different protections are opened apart, so that each
// gets its own protection back, the write across their edge included.
TEST(Patching, AdjacentPagesOfOtherProtectionsKeepTheirOwn) {
  PrepareHost();
  shim::RegisterRegion(0x521000, 0x522000, shim::kPageReadWrite);
  constexpr uintptr_t kHandler = 0x12345678;
  PendingWrite room[8];
  {
    const GatheredWrites gathered(room);
    for (ListedSite site : kListed<kMixedSites>) RedirectCall(site, kHandler);
  }
  for (uint32_t site : kMixedSites) EXPECT_TRUE(HoldsCallTo(site, kHandler)) << std::hex << site;
  EXPECT_EQ(shim::ProtectionAt(0x520000), shim::kPageExecuteRead);
  EXPECT_EQ(shim::ProtectionAt(0x521000), shim::kPageReadWrite);
  EXPECT_EQ(shim::ProtectionAt(0x522000), shim::kPageExecuteRead);
}

// Writes to one address keep their order, within a room and across a full
// room emptied before the next write.
TEST(Patching, GatheredWritesKeepTheirOrderBeyondTheRoom) {
  PrepareHost();
  PendingWrite room[3];
  {
    const GatheredWrites gathered(room);
    for (size_t i = 0; i < std::size(kOrderSites); ++i)
      RedirectCall(
          kListed<kOrderSites>[i], uintptr_t { 0x1000 * (i + 1) });
  }
  EXPECT_TRUE(HoldsCallTo(0x530100, 0x5000));
  EXPECT_TRUE(HoldsCallTo(0x530200, 0x2000));
  EXPECT_TRUE(HoldsCallTo(0x530300, 0x4000));
}

namespace {

// Overlapping writes at different addresses near 0x530100.
constexpr uint32_t kOverlapSites[] = {0x530100, 0x530101, 0x530102, 0x530104};
constexpr auto kOverlap = kListed<kOverlapSites>;

// One write of a case: two NOPs, or a CALL to `handler`, at kOverlapSites[at].
struct OverlapWrite {
  size_t at;
  uintptr_t handler;  // 0: two NOPs
};
struct OverlapCase {
  const char* name;
  std::vector<OverlapWrite> writes;
};

void Make(const OverlapWrite& w) {
  static constexpr uint8_t kNops[2] = {0x90, 0x90};
  if (w.handler == 0)
    PatchHostBytes(kOverlap[w.at], kNops, sizeof kNops);
  else
    RedirectCall(kOverlap[w.at], w.handler);
}

}  // namespace

// Writes that overlap at different addresses end as writing each at once
// ends: the last write wins where they overlap, whatever their addresses.
TEST(Patching, OverlappingGatheredWritesEndAsWritingEachAtOnce) {
  const OverlapCase kCases[] = {
      {"two NOPs inside a later CALL", {{2, 0}, {0, 0x12345678}}},
      {"a CALL, then two NOPs inside it", {{0, 0x12345678}, {2, 0}}},
      {"a CALL below a later CALL", {{0, 0x11111111}, {1, 0x22222222}}},
      {"a CALL above a later CALL", {{1, 0x22222222}, {0, 0x11111111}}},
      {"a chain of three", {{3, 0}, {2, 0x33333333}, {0, 0x44444444}}},
      {"apart, then across both", {{0, 0}, {3, 0}, {1, 0x55555555}}},
  };
  PrepareHost();
  constexpr uintptr_t kArea = 0x530100;
  uint8_t original[12];
  std::memcpy(original, Bytes(kArea), sizeof original);
  for (const OverlapCase& c : kCases) {
    HostWrite(kArea, original, sizeof original);
    for (const OverlapWrite& w : c.writes) Make(w);
    uint8_t at_once[sizeof original];
    std::memcpy(at_once, Bytes(kArea), sizeof at_once);

    HostWrite(kArea, original, sizeof original);
    PendingWrite room[8];
    {
      const GatheredWrites gathered(room);
      for (const OverlapWrite& w : c.writes) Make(w);
    }
    EXPECT_EQ(std::memcmp(Bytes(kArea), at_once, sizeof at_once), 0) << c.name;
    EXPECT_EQ(shim::ProtectionAt(kArea), shim::kPageExecuteRead) << c.name;
  }
  // The case of the report, byte for byte.
  HostWrite(kArea, original, sizeof original);
  {
    PendingWrite room[8];
    const GatheredWrites gathered(room);
    Make({2, 0});
    RedirectCall(kOverlap[0], uintptr_t{0x12345678});
  }
  const uint8_t expected[5] = {0xE8, 0x73, 0x55, 0xE1, 0x11};
  EXPECT_EQ(std::memcmp(Bytes(kArea), expected, sizeof expected), 0);
}
