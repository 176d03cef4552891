// The image size from an executable's own headers, over headers good and bad.
#include "frame/image_headers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

// Builds the smallest header page that reads as a 32-bit PE image, damages one thing per case and
// checks the size that comes back. Each case starts from a fresh good page, applies its change and
// hands the reader an exactly sized copy. A result of 0 means the headers were refused. The last
// test checks on its own whether a five-byte site lies inside an image of a given size.
constexpr uint32_t kLfanew = 0x80;
// The optional header follows the 4-byte signature and the 20-byte file header, so it starts at
// 0x80 + 24 = 0x98.
constexpr uint32_t kOptional = kLfanew + 24;

template <typename T>
void Put(std::vector<uint8_t>& bytes, size_t offset, T value) {
  // Copying bytes avoids a misaligned write at odd offsets. Nothing checks the range, so offset
  // plus the value's size must stay within the buffer.
  std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// The first page of a 32-bit x86 image of 0x700000 bytes.
std::vector<uint8_t> GoodHeaders() {
  std::vector<uint8_t> bytes(kImageHeaderPage, 0);
  Put<uint16_t>(bytes, 0, 0x5A4D);
  Put<uint32_t>(bytes, 0x3C, kLfanew);
  Put<uint32_t>(bytes, kLfanew, 0x00004550);
  Put<uint16_t>(bytes, kLfanew + 4, 0x14C);
  Put<uint16_t>(bytes, kLfanew + 20, 0xE0);
  Put<uint16_t>(bytes, kOptional, 0x10B);
  // The image size is the four-byte field at 56 in the optional header, so a reader needs 60 bytes
  // of that header.
  Put<uint32_t>(bytes, kOptional + 56, 0x700000);
  return bytes;
}

// The change edits good headers in place, and size is the expected answer, 0 for a refusal.
struct HeaderCase {
  const char* name;
  std::function<void(std::vector<uint8_t>&)> change;
  uint32_t size;
};
// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }

class ImageHeaders : public ::testing::TestWithParam<HeaderCase> {};

// Each buffer is exactly as long as the bytes the reader may read, so a
// read past them is a fault under the sanitizers.
TEST_P(ImageHeaders, GiveTheSizeOnlyForA32BitImage) {
  std::vector<uint8_t> bytes = GoodHeaders();
  GetParam().change(bytes);
  // Shrinking a vector with resize keeps its old capacity, so the bytes go into a new vector
  // before the call.
  std::vector<uint8_t> exact(bytes);
  exact.shrink_to_fit();
  EXPECT_EQ(ImageSizeFromHeaders(exact.data(), exact.size()), GetParam().size);
}

void Truncate(std::vector<uint8_t>& bytes, size_t n) { bytes.resize(n); }

// Several cases sit one step past a limit: 59 is one short of the 60 bytes needed, 0x3F one short
// of the 64-byte DOS header, and 0xFFFFFFFE + 24 wraps to 22 in 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageHeaders,
    ::testing::Values(
        HeaderCase{"good", [](auto&) {}, 0x700000},
        HeaderCase{"signature_at_the_end_of_the_page",
                   [](auto& b) {
                     std::vector<uint8_t> moved(kImageHeaderPage, 0);
                     // With 24 + 60 bytes left, the size field ends on the last byte of the page,
                     // the furthest place that still works.
                     const size_t at = kImageHeaderPage - 24 - 60;
                     std::memcpy(moved.data(), b.data(), 0x40);
                     std::memcpy(moved.data() + at, b.data() + kLfanew, 24 + 60);
                     Put<uint32_t>(moved, 0x3C, static_cast<uint32_t>(at));
                     b = moved;
                   },
                   0x700000},
        HeaderCase{"no_mz", [](auto& b) { b[1] = 'Y'; }, 0},
        HeaderCase{"lfanew_inside_the_dos_header", [](auto& b) { Put<uint32_t>(b, 0x3C, 0x3C); },
                   0},
        HeaderCase{"lfanew_past_the_page",
                   [](auto& b) { Put<uint32_t>(b, 0x3C, kImageHeaderPage); }, 0},
        HeaderCase{"lfanew_wrapping_around", [](auto& b) { Put<uint32_t>(b, 0x3C, 0xFFFFFFFE); },
                   0},
        HeaderCase{"signature_running_past_the_page",
                   [](auto& b) {
                     // Only the first two signature bytes fit before the page ends.
                     Put<uint32_t>(b, 0x3C, kImageHeaderPage - 2);
                     Put<uint16_t>(b, kImageHeaderPage - 2, 0x4550);
                   },
                   0},
        HeaderCase{"optional_header_running_past_the_page",
                   [](auto& b) {
                     // Four bytes less than the good case at the end of the page: the size field
                     // would start right where the page stops.
                     const size_t at = kImageHeaderPage - 24 - 56;
                     std::memcpy(b.data() + at, b.data() + kLfanew, 24 + 56);
                     Put<uint32_t>(b, 0x3C, static_cast<uint32_t>(at));
                   },
                   0},
        HeaderCase{"no_pe_signature", [](auto& b) { b[kLfanew + 2] = 1; }, 0},
        HeaderCase{"machine_x64", [](auto& b) { Put<uint16_t>(b, kLfanew + 4, 0x8664); }, 0},
        HeaderCase{"pe32_plus", [](auto& b) { Put<uint16_t>(b, kOptional, 0x20B); }, 0},
        HeaderCase{"optional_header_too_short_for_the_size",
                   [](auto& b) { Put<uint16_t>(b, kLfanew + 20, 59); }, 0},
        HeaderCase{"only_the_dos_header", [](auto& b) { Truncate(b, 0x40); }, 0},
        HeaderCase{"shorter_than_the_dos_header", [](auto& b) { Truncate(b, 0x3F); }, 0},
        HeaderCase{"one_byte", [](auto& b) { Truncate(b, 1); }, 0},
        HeaderCase{"ending_inside_the_size_field", [](auto& b) { Truncate(b, kOptional + 56 + 3); },
                   0}),
    [](const ::testing::TestParamInfo<HeaderCase>& info) { return std::string(info.param.name); });

TEST(ImageHeaders, NothingReadable) { EXPECT_EQ(ImageSizeFromHeaders(nullptr, 0), 0u); }

// Offsets of a site into the image, rebased or not.
TEST(SiteInImage, TheFiveBytesMustLieInside) {
  // The image base is 0x400000, so this site has offset 0x208C27 and its five bytes need an image
  // of at least 0x208C2C.
  EXPECT_TRUE(SiteInImage(0x608C27, 0x208C27 + 5));
  EXPECT_FALSE(SiteInImage(0x608C27, 0x208C27 + 4));
  EXPECT_FALSE(SiteInImage(0x608C27, 0x10000));
  EXPECT_FALSE(SiteInImage(0x608C27, 0));
  EXPECT_FALSE(SiteInImage(0x3FFFFF, 0x700000));  // below the image's base
  EXPECT_TRUE(SiteInImage(0x400000, 5));
  EXPECT_FALSE(SiteInImage(0x400000, 4));
  // 0xFFB + 5 is exactly 0x1000; one byte further on no longer fits.
  EXPECT_TRUE(SiteInImage(0x400FFB, 0x1000));
  EXPECT_FALSE(SiteInImage(0x400FFC, 0x1000));
}

}  // namespace
