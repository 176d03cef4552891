// The size of a loaded executable image, read from its own headers.
//
// Nothing here touches the host: the reader takes the bytes at the image's
// base and how many of them may be read, so a fuzz target and the unit
// tests give it any bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/host_routines.h"

// The bytes of an image's first page can be read at its base: the system is
// assumed to map the headers of every image it loads there, one page at
// least (4096 bytes on 32-bit Windows).
inline constexpr size_t kImageHeaderPage = 0x1000;

// SizeOfImage from the headers of a 32-bit x86 image: the DOS header ("MZ"),
// e_lfanew, the signature "PE\0\0", the file header (machine i386) and the
// PE32 optional header. Reads only within the first `readable` bytes, each
// field only once the fields before it have shown it lies there. 0 when the
// headers are not those of a 32-bit x86 image.
uint32_t ImageSizeFromHeaders(const uint8_t* image, size_t readable);

// True when the five bytes of the instruction at host address `site` lie
// within an image of `image_size` bytes loaded for the host's preferred base
// 0x400000 (the same offsets hold at any base).
constexpr bool SiteInImage(uint32_t site, uint32_t image_size) {
  if (site < host::kPreferredBase) return false;
  const uint32_t offset = site - host::kPreferredBase;
  return image_size >= 5 && offset <= image_size - 5;
}
