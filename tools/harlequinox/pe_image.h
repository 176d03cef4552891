// Reading a 32-bit Windows executable or DLL far enough for the tool's
// checks of a game folder: its headers and section table (for the bytes
// the plug-in's edition check looks at) and its version resource (for which
// program and release a DLL is). Every read is checked against the bytes
// the file has.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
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
  uint16_t characteristics;  // the file header's flags, kPeFlagDll among them
  // The resource directory, 0 and 0 when the image has none.
  uint32_t resource_rva;
  uint32_t resource_size;
  std::vector<PeSection> sections;
};

inline constexpr uint16_t kPeFlagDll = 0x2000;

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

// Where the last section's raw data ends in the file: a file shorter than
// this was cut off.
uint64_t EndOfSections(const PeImage& image);

// What a version resource says about its file.
struct PeVersion {
  uint16_t major, minor, patch, build;  // the fixed part's file version
  uint32_t file_type;                   // 1 a program, 2 a DLL
  std::string product_name;             // "ProductName" of the first string table, UTF-8
};

// The version resource of `image`, whose whole file is `file`: found through
// the resource directory (type 16, its first name, its first language). A
// text saying why when the image has none or it is damaged.
std::variant<PeVersion, std::string> ReadPeVersion(const PeImage& image,
                                                   std::span<const uint8_t> file);

// Whether a file's bytes name ".asi" files as a plug-in loader names them:
// ".asi" as a file pattern or suffix ("*.asi", or ".asi" ending a text), in
// single bytes or UTF-16, in any case, but not as the start of a longer name
// (a forwarder to "msvcrt.asin"). The bytes come in pieces, as a file is
// read; a name across two pieces is found.
class AsiNameSearch {
 public:
  // Looks through the next piece; true once the name was found.
  bool Take(std::string_view piece);
  // After the last piece: whether the name was found.
  bool Found();

 private:
  std::string unsearched_;  // the last bytes, in lower case, not yet searched to their end
  bool found_ = false;
};
