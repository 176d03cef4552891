#include "pe_image.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "platform/wide_text.h"

namespace {

constexpr uint16_t kMachineI386 = 0x14C;
constexpr uint16_t kOptionalMagicPe32 = 0x10B;
constexpr size_t kSectionHeaderSize = 40;
constexpr size_t kCoffHeaderSize = 20;
// The optional header fields read here end with SizeOfImage.
constexpr size_t kOptionalHeaderNeeded = 60;
// The PE32 optional header's count of data directories, and the resource
// directory's entry among them (the third).
constexpr size_t kDirectoryCountOffset = 92;
constexpr size_t kResourceDirectoryOffset = 96 + 2 * 8;
constexpr uint32_t kVersionResourceType = 16;
constexpr uint32_t kFixedInfoSignature = 0xFEEF04BD;
constexpr uint32_t kFixedInfoSize = 52;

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
  uint16_t machine = 0, sections = 0, optional_size = 0, magic = 0, characteristics = 0;
  const uint64_t coff = uint64_t{pe} + 4;
  if (!Read16(head, coff, machine) || !Read16(head, coff + 2, sections) ||
      !Read16(head, coff + 16, optional_size) || !Read16(head, coff + 18, characteristics))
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
  image.characteristics = characteristics;
  if (!Read32(head, optional + 28, image.image_base) ||
      !Read32(head, optional + 56, image.size_of_image))
    return std::string("the executable's optional header is cut short");
  uint32_t directories = 0;
  if (optional_size >= kResourceDirectoryOffset + 8 &&
      Read32(head, optional + kDirectoryCountOffset, directories) && directories > 2) {
    Read32(head, optional + kResourceDirectoryOffset, image.resource_rva);
    Read32(head, optional + kResourceDirectoryOffset + 4, image.resource_size);
  }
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

uint64_t EndOfSections(const PeImage& image) {
  uint64_t end = 0;
  for (const PeSection& s : image.sections)
    if (s.raw_size != 0) end = std::max(end, uint64_t{s.raw_offset} + s.raw_size);
  return end;
}

namespace {

// One node of a version resource: a length, a value length, a type, a
// UTF-16 key, then the value and the children, each on a 4-byte boundary.
struct VersionNode {
  std::u16string key;
  std::span<const uint8_t> value;     // the value's bytes
  std::span<const uint8_t> children;  // the bytes of the nodes inside
};

uint64_t Align4(uint64_t at) { return (at + 3) & ~uint64_t{3}; }

// The node at the start of `bytes`, and in `size` the bytes it takes
// (rounded up to 4, at most bytes.size()); none when it does not fit.
std::optional<VersionNode> ReadNode(std::span<const uint8_t> bytes, uint64_t& size) {
  uint16_t length = 0, value_length = 0, type = 0;
  if (!Read16(bytes, 0, length) || !Read16(bytes, 2, value_length) || !Read16(bytes, 4, type) ||
      length < 6 || length > bytes.size())
    return std::nullopt;
  const std::span<const uint8_t> node = bytes.first(length);
  VersionNode out;
  uint64_t at = 6;
  for (uint16_t c = 0;; at += 2) {
    if (!Read16(node, at, c)) return std::nullopt;
    if (c == 0) break;
    out.key.push_back(static_cast<char16_t>(c));
  }
  const uint64_t value_at = Align4(at + 2);
  // A text value (type 1) counts its length in UTF-16 units.
  const uint64_t value_bytes = type == 1 ? uint64_t{value_length} * 2 : value_length;
  if (value_at > node.size() || node.size() - value_at < value_bytes) return std::nullopt;
  out.value = node.subspan(value_at, value_bytes);
  const uint64_t children_at = std::min<uint64_t>(Align4(value_at + value_bytes), node.size());
  out.children = node.subspan(children_at);
  size = std::min<uint64_t>(Align4(length), bytes.size());
  return out;
}

// Calls `visit` with each node in `bytes`, in order, until it returns true
// or the bytes end; true when a visit did.
template <typename Visit>
bool EachNode(std::span<const uint8_t> bytes, Visit visit) {
  while (!bytes.empty()) {
    uint64_t size = 0;
    const std::optional<VersionNode> node = ReadNode(bytes, size);
    if (!node) return false;
    if (visit(*node)) return true;
    bytes = bytes.subspan(size);
  }
  return false;
}

// The UTF-16 text of `bytes` up to its first zero unit, as UTF-8.
std::string Utf8(std::span<const uint8_t> bytes) {
  std::u16string text;
  for (uint64_t at = 0; at + 1 < bytes.size(); at += 2) {
    const auto unit = static_cast<char16_t>(bytes[at] | bytes[at + 1] << 8);
    if (unit == 0) break;
    text.push_back(unit);
  }
  return wide_text::ToUtf8(std::u16string_view(text));
}

// The entry of a resource directory level at `at` of `directory`: the one
// whose id is `id`, or the first one when `id` is none. Its offset field.
std::optional<uint32_t> DirectoryEntry(std::span<const uint8_t> directory, uint32_t at,
                                       std::optional<uint32_t> id) {
  uint16_t named = 0, ids = 0;
  if (!Read16(directory, uint64_t{at} + 12, named) || !Read16(directory, uint64_t{at} + 14, ids))
    return std::nullopt;
  for (uint32_t i = 0; i < uint32_t{named} + ids; ++i) {
    const uint64_t entry = uint64_t{at} + 16 + uint64_t{i} * 8;
    uint32_t name = 0, offset = 0;
    if (!Read32(directory, entry, name) || !Read32(directory, entry + 4, offset))
      return std::nullopt;
    if (!id || name == *id) return offset;
  }
  return std::nullopt;
}

}  // namespace

std::variant<PeVersion, std::string> ReadPeVersion(const PeImage& image,
                                                   std::span<const uint8_t> file) {
  if (image.resource_rva == 0 || image.resource_size == 0)
    return std::string("it has no resources, so no version resource");
  const std::optional<uint64_t> directory_at =
      FileOffsetOf(image, image.resource_rva, image.resource_size, file.size());
  if (!directory_at) return std::string("its resource directory lies outside the file");
  const std::span<const uint8_t> directory = file.subspan(*directory_at, image.resource_size);
  // Type, name and language: two levels of subdirectories (the offset's
  // high bit set), then the data entry.
  constexpr uint32_t kSubdirectory = 0x80000000;
  std::optional<uint32_t> offset = DirectoryEntry(directory, 0, kVersionResourceType);
  if (!offset) return std::string("it has no version resource");
  for (int level = 0; level < 2; ++level) {
    if ((*offset & kSubdirectory) == 0) return std::string("its resource directory is damaged");
    offset = DirectoryEntry(directory, *offset & ~kSubdirectory, std::nullopt);
    if (!offset) return std::string("its resource directory is damaged");
  }
  uint32_t data_rva = 0, data_size = 0;
  if ((*offset & kSubdirectory) != 0 || !Read32(directory, *offset, data_rva) ||
      !Read32(directory, uint64_t{*offset} + 4, data_size))
    return std::string("its resource directory is damaged");
  const std::optional<uint64_t> data_at = FileOffsetOf(image, data_rva, data_size, file.size());
  if (!data_at) return std::string("its version resource lies outside the file");

  uint64_t size = 0;
  const std::optional<VersionNode> root = ReadNode(file.subspan(*data_at, data_size), size);
  uint32_t signature = 0, version_ms = 0, version_ls = 0;
  PeVersion version{};
  if (!root || root->key != u"VS_VERSION_INFO" || root->value.size() < kFixedInfoSize ||
      !Read32(root->value, 0, signature) || signature != kFixedInfoSignature ||
      !Read32(root->value, 8, version_ms) || !Read32(root->value, 12, version_ls) ||
      !Read32(root->value, 36, version.file_type))
    return std::string("its version resource is damaged");
  version.major = static_cast<uint16_t>(version_ms >> 16);
  version.minor = static_cast<uint16_t>(version_ms);
  version.patch = static_cast<uint16_t>(version_ls >> 16);
  version.build = static_cast<uint16_t>(version_ls);
  EachNode(root->children, [&](const VersionNode& info) {
    if (info.key != u"StringFileInfo") return false;
    // The first string table that names a product.
    return EachNode(info.children, [&](const VersionNode& table) {
      return EachNode(table.children, [&](const VersionNode& entry) {
        if (entry.key != u"ProductName") return false;
        version.product_name = Utf8(entry.value);
        return true;
      });
    });
  });
  return version;
}

namespace {

bool NameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         static_cast<unsigned char>(c) >= 0x80;
}

// What a ".asi" needs after it to tell whether it ends a name: the UTF-16
// form and the unit after it.
constexpr size_t kAsiLookahead = 10;

// Whether a ".asi" that ends a name starts in `lower` before `end`; the
// bytes from `end` on only tell how one goes on, and a name at the end of
// `lower` ends there.
bool EndsAName(std::string_view lower, size_t end) {
  for (size_t at = lower.find(".asi"); at != std::string_view::npos && at < end;
       at = lower.find(".asi", at + 1)) {
    const size_t after = at + 4;
    if (after >= lower.size() || !NameCharacter(lower[after])) return true;
  }
  static constexpr std::string_view kWide{".\0a\0s\0i\0", 8};
  for (size_t at = lower.find(kWide); at != std::string_view::npos && at < end;
       at = lower.find(kWide, at + 1)) {
    const size_t after = at + kWide.size();
    // A unit beyond ASCII goes on as a name too.
    if (after + 1 >= lower.size() || (lower[after + 1] == '\0' && !NameCharacter(lower[after])))
      return true;
  }
  return false;
}

}  // namespace

bool AsiNameSearch::Take(std::string_view piece) {
  if (found_) return true;
  for (char c : piece) unsearched_ += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  if (unsearched_.size() <= kAsiLookahead) return false;
  const size_t end = unsearched_.size() - kAsiLookahead;
  found_ = EndsAName(unsearched_, end);
  unsearched_.erase(0, end);
  return found_;
}

bool AsiNameSearch::Found() {
  if (!found_) found_ = EndsAName(unsearched_, unsearched_.size());
  unsearched_.clear();
  return found_;
}
