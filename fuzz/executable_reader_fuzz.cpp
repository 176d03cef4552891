// libFuzzer target: any bytes as the head of a game executable, or as a
// whole DLL whose version resource the tool reads, or whose ".asi" names
// tell a plug-in loader. The reader must never read outside them, every
// offset it gives must lie inside the file it was told of, and the search
// for ".asi" names finds the same read in pieces as read whole.
#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

#include "pe_image.h"
#include "require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  const std::variant<PeImage, std::string> parsed = ParsePeHeaders(bytes);
  if (const PeImage* image = std::get_if<PeImage>(&parsed)) {
    // A few places, and the file as long as the input or far longer.
    const uint32_t places[] = {0, 0x1000, 0x4FDB5, 0x237F0A, 0xFFFFFFFF, 0xFFFFFFFB};
    for (uint64_t file_size : {uint64_t{size}, uint64_t{1} << 32})
      for (uint32_t rva : places)
        if (const std::optional<uint64_t> at = FileOffsetOf(*image, rva, 5, file_size))
          Require(*at + 5 <= file_size);
    const std::variant<PeVersion, std::string> version = ReadPeVersion(*image, bytes);
    if (const PeVersion* v = std::get_if<PeVersion>(&version))
      Require(v->product_name.size() <= size * 2);
  }
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  AsiNameSearch whole;
  whole.Take(text);
  const bool found = whole.Found();
  // Pieces of lengths from 1 to 16, as the input's own bytes give them.
  AsiNameSearch pieces;
  for (size_t at = 0, i = 0; at < size; ++i) {
    const size_t length = std::min<size_t>(size - at, 1 + data[i % size] % 16);
    pieces.Take(text.substr(at, length));
    at += length;
  }
  Require(pieces.Found() == found);
  return 0;
}
