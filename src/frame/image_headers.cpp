#include "frame/image_headers.h"

namespace {

// Offsets and values of the PE format.
constexpr uint32_t kLfanewOffset = 0x3C;  // in the 64-byte DOS header
constexpr size_t kDosHeaderSize = 0x40;
constexpr size_t kFileHeaderSize = 20;  // after the 4-byte signature
constexpr uint32_t kMachineOffset = 0;  // in the file header
constexpr uint16_t kMachineI386 = 0x14C;
constexpr uint32_t kOptionalSizeOffset = 16;  // SizeOfOptionalHeader, in the file header
constexpr uint16_t kPe32Magic = 0x10B;        // the optional header's first field
constexpr uint32_t kSizeOfImageOffset = 56;   // in a PE32 optional header

// A little-endian field of `n` bytes at `offset`, when it lies within the
// first `readable` bytes.
bool Read(const uint8_t* image, size_t readable, size_t offset, size_t n, uint32_t* value) {
  if (offset > readable || n > readable - offset) return false;
  uint32_t v = 0;
  for (size_t i = n; i-- > 0;) v = (v << 8) | image[offset + i];
  *value = v;
  return true;
}

}  // namespace

uint32_t ImageSizeFromHeaders(const uint8_t* image, size_t readable) {
  uint32_t magic = 0;
  uint32_t lfanew = 0;
  if (!Read(image, readable, 0, 2, &magic) || magic != 0x5A4D) return 0;  // "MZ"
  if (kDosHeaderSize > readable || !Read(image, readable, kLfanewOffset, 4, &lfanew)) return 0;
  if (lfanew < kDosHeaderSize) return 0;

  uint32_t signature = 0;
  if (!Read(image, readable, lfanew, 4, &signature) || signature != 0x00004550) return 0;  // "PE"
  const size_t file_header = size_t{lfanew} + 4;
  uint32_t machine = 0;
  uint32_t optional_size = 0;
  if (!Read(image, readable, file_header + kMachineOffset, 2, &machine) || machine != kMachineI386)
    return 0;
  if (!Read(image, readable, file_header + kOptionalSizeOffset, 2, &optional_size)) return 0;

  // Fields of the optional header count only inside the size the file
  // header gives it.
  const size_t optional = file_header + kFileHeaderSize;
  if (optional_size < kSizeOfImageOffset + 4) return 0;
  uint32_t optional_magic = 0;
  uint32_t size_of_image = 0;
  if (!Read(image, readable, optional, 2, &optional_magic) || optional_magic != kPe32Magic)
    return 0;
  if (!Read(image, readable, optional + kSizeOfImageOffset, 4, &size_of_image)) return 0;
  return size_of_image;
}
