// libFuzzer target: any bytes as a configuration file, explained as the
// tool and the settings page explain it. Besides the sanitizers' checks,
// every warning names a line of the input with a message: first those about
// how the file was saved, then the others in line order; and explaining
// leaves the settings as the plug-in reads them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "../tools/harlequinox/config_warnings.h"
#include "require.h"

namespace {

std::vector<std::string> Values() {
  std::vector<std::string> values;
  for (const SettingKey& key : SettingKeys) values.push_back(SettingValueText(key));
  for (bool derived : {TrafficConfig.ForcedVehicleSet, MissionConfig.MissionCustomSeedSet,
                       PickupConfig.PickupsCustomSeedSet})
    values.emplace_back(derived ? "set" : "not set");
  return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t lines = 0;
  for (char c : input) lines += c == '\n';
  if (!input.empty() && input.back() != '\n') ++lines;
  const std::vector<ConfigWarning> warnings = ExplainConfig(input);
  const std::vector<std::string> explained = Values();
  size_t previous = 1;
  bool others_begun = false;
  for (const ConfigWarning& w : warnings) {
    Require(w.line >= 1 && w.line <= lines);
    Require(!w.message.empty() && w.message.find('\n') == std::string::npos);
    if (w.how_saved) {
      Require(!others_begun);
      continue;
    }
    Require(w.line >= previous);
    others_begun = true;
    previous = w.line;
  }
  ResetSettings();
  ReadConfigText(input);
  Require(Values() == explained);
  return 0;
}
