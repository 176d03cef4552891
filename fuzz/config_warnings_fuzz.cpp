// libFuzzer target: any bytes as a configuration file, explained as the
// tool and the settings page explain it. Besides the sanitizers' checks,
// every warning names a line of the input, in order, with a message.
#include <cstdint>
#include <string_view>
#include <vector>

#include "../tools/harlequinox/config_warnings.h"
#include "require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t lines = 0;
  for (char c : input) lines += c == '\n';
  if (!input.empty() && input.back() != '\n') ++lines;
  const std::vector<ConfigWarning> warnings = ExplainConfig(input);
  size_t previous = 1;
  for (const ConfigWarning& w : warnings) {
    Require(w.line >= previous && w.line <= lines);
    Require(!w.message.empty() && w.message.find('\n') == std::string::npos);
    previous = w.line;
  }
  return 0;
}
