// libFuzzer target: any bytes as the first page of the main module. Besides
// the sanitizers' checks (the reader must stay inside the bytes it is
// given), a size is only ever taken from headers that say "MZ" and "PE".
#include <cstdint>
#include <cstring>
#include <vector>

#include "frame/image_headers.h"
#include "require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy of exactly `size` bytes, so that a read past them is caught.
  const std::vector<uint8_t> copy(data, data + size);
  const uint8_t* bytes = copy.data();
  const uint32_t image_size = ImageSizeFromHeaders(bytes, size);
  if (image_size != 0) {
    Require(size >= 0x40 && bytes[0] == 'M' && bytes[1] == 'Z');
    uint32_t lfanew;
    std::memcpy(&lfanew, bytes + 0x3C, 4);
    Require(lfanew >= 0x40 && lfanew <= size && size - lfanew >= 24 + 60);
    Require(std::memcmp(bytes + lfanew, "PE\0\0", 4) == 0);
  }
  return 0;
}
