// A fuzz input read as a stream of fixed-size values: each value takes the
// next bytes, and zeros once the input runs out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

struct Reader {
  const uint8_t* data;
  size_t size;
  void Take(void* out, size_t n) {
    if (n == 0) return;
    std::memset(out, 0, n);
    const size_t k = n < size ? n : size;
    if (k > 0) std::memcpy(out, data, k);
    data += k;
    size -= k;
  }
  template <typename T>
  T Get() {
    T v;
    Take(&v, sizeof v);
    return v;
  }
};
