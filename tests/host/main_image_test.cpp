// The plug-in in a process whose main module is not the host's image: a
// small program of the game folder, or headers that say nothing. Pages after
// the image have no access, so a read of a site there fails the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "../common/every_key_true.h"
#include "frame/patching.h"
#include "plugin/site_tables.h"
#include "substitute_host/host_image.h"
#include "substitute_host/kernel32_shim.h"
#include "substitute_host/plugin_launcher.h"

using namespace substitute;

namespace {

constexpr uint32_t kSmallImage = 0x10000;

std::vector<uint8_t> Bytes(uint32_t begin, uint32_t end) {
  const auto* p = reinterpret_cast<const uint8_t*>(uintptr_t{begin});
  return {p, p + (end - begin)};
}

// The end of the last instruction any table lists, as an offset into the
// image.
uint32_t ListedEnd() {
  uint32_t end = 0;
  for (const HostCallSite& s : kListedCallSites) end = std::max(end, s.site + 5);
  for (std::span<const uint32_t> table : kOtherPatchTables)
    for (uint32_t a : table) end = std::max(end, a + 5);
  return end - kHostPreferredBase;
}

struct ImageCase {
  const char* name;
  bool damaged_headers;
  uint32_t image_size;  // 0: the one that ends 1 byte before the last listed instruction
  bool data_folder;
};
void PrintTo(const ImageCase& c, std::ostream* os) { *os << c.name; }

class NotTheHost : public ::testing::TestWithParam<ImageCase> {};

// Every feature on (or no data folder, where the always-on hooks would be
// installed): start-up reads nothing outside the image, opens nothing for
// writing and changes no byte that it may read.
TEST_P(NotTheHost, NothingIsReadOutsideTheImageNorPatched) {
  const ImageCase& c = GetParam();
  const uint32_t image_size = c.image_size != 0 ? c.image_size : ListedEnd() - 1;
  LaunchOptions options{
      .data_folder = c.data_folder, .image_size = image_size, .damaged_headers = c.damaged_headers};
  if (c.data_folder) options.config = EveryKeyTrueConfig();
  PrepareHost(options);
  const uint32_t readable_end =
      c.damaged_headers ? kImageBegin + 0x1000 : kImageBegin + ((image_size + 0xFFF) & ~0xFFFu);
  const std::vector<uint8_t> before = Bytes(kImageBegin, readable_end);
  const size_t opened = shim::OpenedForWriting().size();

  StartPlugin(options);
  EXPECT_EQ(shim::OpenedForWriting().size(), opened);
  EXPECT_TRUE(Bytes(kImageBegin, readable_end) == before);
}

INSTANTIATE_TEST_SUITE_P(
    Images, NotTheHost,
    ::testing::Values(ImageCase{"small_image", false, kSmallImage, true},
                      ImageCase{"small_image_without_data_folder", false, kSmallImage, false},
                      ImageCase{"damaged_headers", true, 0, true},
                      ImageCase{"damaged_headers_without_data_folder", true, 0, false},
                      ImageCase{"image_ending_inside_the_last_site", false, 0, true}),
    [](const ::testing::TestParamInfo<ImageCase>& info) { return std::string(info.param.name); });

// The host's own headers give the image size the edition check needs.
TEST(MainImage, TheHostsHeadersGiveItsSize) {
  PrepareHost();
  EXPECT_EQ(HostImageSize(), kImageEnd - kImageBegin);
}

}  // namespace
