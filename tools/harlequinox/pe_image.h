// Reading a 32-bit Windows executable far enough to find the bytes that
// the plug-in's edition check looks at: its headers and its section table.
// Every read is checked against the bytes the file has.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

struct PeSection {
  uint32_t virtual_address;
  uint32_t virtual_size;
  uint32_t raw_offset;
  uint32_t raw_size;
};

struct PeImage {
  uint32_t image_base;
  uint32_t size_of_image;
  std::vector<PeSection> sections;
};

// How many bytes of a file's start ParsePeHeaders may need at most; a file's
// headers beyond them are not a plausible executable of the game.
constexpr uint32_t kPeHeaderBytes = 64 * 1024;

// The headers of a 32-bit (i386, PE32) executable, from the first bytes of
// the file (`head`, at most kPeHeaderBytes of it). A text saying why when
// the bytes are not such an executable.
std::variant<PeImage, std::string> ParsePeHeaders(std::span<const uint8_t> head);

// The file offset of the `length` bytes at relative virtual address `rva`,
// when they lie inside one section's raw data and inside a file of
// `file_size` bytes.
std::optional<uint64_t> FileOffsetOf(const PeImage& image, uint32_t rva, uint32_t length,
                                     uint64_t file_size);
