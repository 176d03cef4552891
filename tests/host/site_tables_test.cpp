// The tables of host sites against what start-up writes: the edition check
// guards every listed CALL site, and start-up writes nothing that no table
// lists. Both hold for every table of site_tables.h, those added
// later included.
#include "plugin/site_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "../common/every_key_true.h"
#include "frame/config_reader.h"
#include "substitute_host/host_image.h"
#include "substitute_host/kernel32_shim.h"
#include "substitute_host/plugin_launcher.h"

using namespace substitute;

namespace {

std::vector<uint8_t> CodeSnapshot() {
  const auto* begin = reinterpret_cast<const uint8_t*>(uintptr_t{kImageBegin});
  return {begin, begin + (kCodeEnd - kImageBegin)};
}

std::string Hex(uintptr_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(value));
  return text;
}

// True when [address, address + size) lies in the five bytes of an
// instruction that `table` lists.
template <typename Table, typename AddressOf>
bool InsideAListedInstruction(uintptr_t address, size_t size, const Table& table, AddressOf of) {
  for (const auto& row : table) {
    const uintptr_t begin = of(row);
    if (address >= begin && address + size <= begin + 5) return true;
  }
  return false;
}

bool Listed(uintptr_t address, size_t size) {
  if (InsideAListedInstruction(address, size, kListedCallSites,
                               [](const HostCallSite& s) { return uintptr_t{s.site}; }))
    return true;
  for (std::span<const uint32_t> table : kOtherPatchTables)
    if (InsideAListedInstruction(address, size, table, [](uint32_t a) { return uintptr_t{a}; }))
      return true;
  return false;
}

// The whole host range, code and data.
std::vector<uint8_t> ImageSnapshot() {
  const auto* begin = reinterpret_cast<const uint8_t*>(uintptr_t{kImageBegin});
  return {begin, begin + (kImageEnd - kImageBegin)};
}

// True when [address, address + size) holds the first byte of some listed
// instruction.
bool HoldsAListedInstruction(uintptr_t address, size_t size) {
  const auto holds = [&](uintptr_t site) { return site >= address && site < address + size; };
  for (const HostCallSite& s : kListedCallSites)
    if (holds(s.site)) return true;
  for (std::span<const uint32_t> table : kOtherPatchTables)
    for (uint32_t a : table)
      if (holds(a)) return true;
  return false;
}

}  // namespace

static void PrintTo(const HostCallSite& s, std::ostream* os) {
  *os << "CALL " << Hex(s.routine) << " at " << Hex(s.site);
}

// With every feature on, each byte that start-up changes is part of a listed
// instruction, and each range it opens for writing holds one: a site that an
// installer patches without listing it would escape the edition check.
TEST(SiteTables, StartUpWritesOnlyListedInstructions) {
  const LaunchOptions options{.config = EveryKeyTrueConfig()};
  PrepareHost(options);
  const std::vector<uint8_t> before = ImageSnapshot();
  const size_t opened_before = shim::OpenedForWriting().size();
  StartPlugin(options);
  for (const SettingKey& key : SettingKeys) {
    if (key.type != SettingType::kBoolean) continue;
    ASSERT_TRUE(*key.boolean) << key.name;
  }

  const std::vector<uint8_t> after = ImageSnapshot();
  size_t changed = 0;
  for (size_t i = 0; i < before.size(); ++i) {
    if (before[i] == after[i]) continue;
    ++changed;
    EXPECT_TRUE(Listed(kImageBegin + i, 1)) << Hex(kImageBegin + i);
  }
  EXPECT_GT(changed, 0u);

  const std::vector<shim::WritableRange>& opened = shim::OpenedForWriting();
  EXPECT_GT(opened.size(), opened_before);
  for (size_t i = opened_before; i < opened.size(); ++i)
    EXPECT_TRUE(HoldsAListedInstruction(opened[i].address, opened[i].size))
        << Hex(opened[i].address) << ", " << opened[i].size << " bytes";
}

class EveryListedSite : public ::testing::TestWithParam<HostCallSite> {};

// A host whose byte at any one listed site is not a CALL is another edition
// of the executable: with every feature on, start-up opens nothing for
// writing and leaves the code as it was.
TEST_P(EveryListedSite, NotHoldingACallMeansNoPatchAtAll) {
  const LaunchOptions options{.config = EveryKeyTrueConfig()};
  PrepareHost(options);
  const uint8_t jump = 0xE9;  // the nearest miss: a JMP with the same displacement
  HostWrite(GetParam().site, &jump, 1);
  const std::vector<uint8_t> before = CodeSnapshot();
  const size_t opened = shim::OpenedForWriting().size();
  StartPlugin(options);
  EXPECT_EQ(shim::OpenedForWriting().size(), opened);
  EXPECT_TRUE(before == CodeSnapshot());
}

INSTANTIATE_TEST_SUITE_P(Sites, EveryListedSite, ::testing::ValuesIn(kListedCallSites),
                         [](const ::testing::TestParamInfo<HostCallSite>& info) {
                           return "site_" + Hex(info.param.site).substr(2);
                         });

// The check the tables pass at compile time, on addresses chosen here: five
// bytes apart is the least that keeps two instructions from overlapping.
TEST(SiteTables, ListedInstructionsMustLieFiveBytesApart) {
  struct Case {
    const char* name;
    std::vector<uint32_t> addresses;
    bool apart;
  };
  const Case kCases[] = {
      {"none", {}, true},
      {"one", {0x530100}, true},
      {"five bytes apart", {0x530100, 0x530105, 0x53010A}, true},
      {"four bytes apart", {0x530100, 0x530104}, false},
      {"two NOPs inside a CALL", {0x530100, 0x530102}, false},
      {"listed twice", {0x530100, 0x530100}, false},
      {"the last two overlap", {0x401000, 0x530100, 0x530101}, false},
  };
  for (const Case& c : kCases) EXPECT_EQ(InstructionsApart(c.addresses), c.apart) << c.name;
  EXPECT_TRUE(std::is_sorted(kListedInstructions.begin(), kListedInstructions.end()));
  EXPECT_EQ(kListedInstructions.size(), kListedInstructionCount);
}
