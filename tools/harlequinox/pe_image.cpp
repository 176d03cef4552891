#include "pe_image.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr uint16_t kMachineI386 = 0x14C;
constexpr uint16_t kOptionalMagicPe32 = 0x10B;
constexpr size_t kSectionHeaderSize = 40;
constexpr size_t kCoffHeaderSize = 20;
// The optional header fields read here end with SizeOfImage.
constexpr size_t kOptionalHeaderNeeded = 60;

// Little-endian reads that return false instead of reading past the end.
bool Read16(std::span<const uint8_t> b, uint64_t at, uint16_t& v) {
  if (at > b.size() || b.size() - at < 2) return false;
  v = static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
  return true;
}
bool Read32(std::span<const uint8_t> b, uint64_t at, uint32_t& v) {
  if (at > b.size() || b.size() - at < 4) return false;
  v = static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
      static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
  return true;
}

}  // namespace

std::variant<PeImage, std::string> ParsePeHeaders(std::span<const uint8_t> head) {
  if (head.size() > kPeHeaderBytes) head = head.first(kPeHeaderBytes);
  if (head.empty()) return std::string("the file is empty");
  if (head.size() < 0x40 || head[0] != 'M' || head[1] != 'Z')
    return std::string("not a Windows executable (no \"MZ\" header)");
  uint32_t pe = 0;
  Read32(head, 0x3C, pe);
  uint32_t signature = 0;
  if (!Read32(head, pe, signature) || signature != 0x00004550)
    return std::string("not a Windows executable (no \"PE\" header)");
  uint16_t machine = 0, sections = 0, optional_size = 0, magic = 0;
  const uint64_t coff = uint64_t{pe} + 4;
  if (!Read16(head, coff, machine) || !Read16(head, coff + 2, sections) ||
      !Read16(head, coff + 16, optional_size))
    return std::string("the executable's headers are cut short");
  if (machine != kMachineI386)
    return std::string("not a 32-bit x86 executable (machine 0x") +
           [](uint16_t m) {
             char text[8];
             std::snprintf(text, sizeof text, "%04X", m);
             return std::string(text);
           }(machine) +
           ")";
  const uint64_t optional = coff + kCoffHeaderSize;
  if (optional_size < kOptionalHeaderNeeded || !Read16(head, optional, magic))
    return std::string("the executable's optional header is cut short");
  if (magic != kOptionalMagicPe32) return std::string("not a 32-bit (PE32) executable");
  PeImage image{};
  if (!Read32(head, optional + 28, image.image_base) ||
      !Read32(head, optional + 56, image.size_of_image))
    return std::string("the executable's optional header is cut short");
  const uint64_t table = optional + optional_size;
  if (table > head.size() || (head.size() - table) / kSectionHeaderSize < sections)
    return std::string("the executable's section table lies outside the file");
  image.sections.reserve(sections);
  for (uint64_t i = 0; i < sections; ++i) {
    const uint64_t s = table + i * kSectionHeaderSize;
    PeSection section{};
    Read32(head, s + 8, section.virtual_size);
    Read32(head, s + 12, section.virtual_address);
    Read32(head, s + 16, section.raw_size);
    Read32(head, s + 20, section.raw_offset);
    image.sections.push_back(section);
  }
  return image;
}

std::optional<uint64_t> FileOffsetOf(const PeImage& image, uint32_t rva, uint32_t length,
                                     uint64_t file_size) {
  for (const PeSection& s : image.sections) {
    if (rva < s.virtual_address) continue;
    const uint64_t within = uint64_t{rva} - s.virtual_address;
    // Bytes past the raw data read as zero when the image is loaded, and
    // raw bytes past the section's size are not loaded at all: no
    // instruction the check could find lies there.
    const uint64_t loaded = s.virtual_size == 0 ? s.raw_size : std::min(s.raw_size, s.virtual_size);
    if (within + length > loaded) continue;
    const uint64_t offset = uint64_t{s.raw_offset} + within;
    if (offset + length > file_size) continue;
    return offset;
  }
  return std::nullopt;
}
