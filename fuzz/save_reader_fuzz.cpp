// libFuzzer target: any bytes as a save game, read as "harlequinox save"
// reads them. Besides the sanitizers' checks (the reader stays inside the
// bytes), the seed and byte 11 are those of the last marker that a whole
// trailer follows, and the report shows that seed and one "world" member or
// at least one "world:" line.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "require.h"
#include "save_report.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy of exactly `size` bytes, so that a read past them is caught.
  const std::vector<char> copy(data, data + size);
  const std::string_view bytes(copy.data(), copy.size());
  const std::optional<SaveContents> save = ReadSaveContents(bytes);
  size_t last = std::string_view::npos;
  for (size_t at = 0; size >= 16 && at + 16 <= size; ++at)
    if (std::memcmp(copy.data() + at, "HARLEQUINOX", 11) == 0) last = at;
  Require(save.has_value() == (last != std::string_view::npos));
  if (!save) return 0;
  uint32_t seed;
  std::memcpy(&seed, copy.data() + last + 12, 4);
  Require(save->seed == seed && save->world == static_cast<uint8_t>(copy[last + 11]));
  const std::string plain = SaveReport(*save, false);
  Require(plain.starts_with("seed " + std::to_string(seed) + "\n") &&
          plain.find("\nworld: ") != std::string::npos && plain.ends_with("\n"));
  const std::string json = SaveReport(*save, true);
  Require(json.starts_with("{\n  \"seed\": " + std::to_string(seed) + ",\n") &&
          json.ends_with("}\n}\n") && json.find("\n  \"world\": {") != std::string::npos);
  return 0;
}
