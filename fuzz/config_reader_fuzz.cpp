// libFuzzer target: any bytes as a configuration file. Besides the
// sanitizers' checks, the reader's promises are checked after every input.
#include <cstdint>
#include <string_view>

#include "frame/config_reader.h"
#include "require.h"

namespace {

// Lines are views into the input, numbered 1, 2, ... without line feeds.
struct LineChecker final : ConfigObserver {
  std::string_view input;
  size_t lines = 0;

  void Within(std::string_view s) const {
    Require(s.data() >= input.data() && s.data() + s.size() <= input.data() + input.size());
    Require(s.find('\n') == std::string_view::npos);
  }
  void KeyMatched(size_t n, std::string_view line, const SettingKey& key,
                  std::optional<int32_t> number) override {
    Within(line);
    Require(n == lines + 1);
    Require(line.find(key.name) != std::string_view::npos);
    if (key.type == SettingType::kInteger && number) Require(*key.integer == *number);
    if (key.type == SettingType::kBoolean)
      Require(*key.boolean == (line.find("true") != std::string_view::npos));
  }
  void LineRead(size_t n, std::string_view line, int keys_matched) override {
    Within(line);
    Require(n == ++lines);
    Require(keys_matched >= 0 && keys_matched <= static_cast<int>(kSettingCount));
  }
};

void CheckText(std::string_view input, const std::string& text, bool set) {
  Require(text.empty() || set);
  // A value is a piece of one line: never a quote, never a line feed.
  Require(text.find('"') == std::string::npos && text.find('\n') == std::string::npos);
  Require(input.find(text) != std::string_view::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ResetSettings();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  LineChecker checker;
  checker.input = input;
  ReadConfigText(input, &checker);

  size_t line_feeds = 0;
  for (char c : input) line_feeds += c == '\n';
  Require(checker.lines == line_feeds + (input.empty() || input.back() == '\n' ? 0 : 1));
  Require(AutosaveConfig.Slot >= 1 && AutosaveConfig.Slot <= 8);
  const int32_t vehicle = TrafficConfig.ForcedVehicleID;
  Require(!(vehicle >= 130 && vehicle <= 236) || TrafficConfig.ForcedVehicleSet);
  CheckText(input, MissionConfig.MissionCustomSeed, MissionConfig.MissionCustomSeedSet);
  CheckText(input, PickupConfig.PickupsCustomSeed, PickupConfig.PickupsCustomSeedSet);
  return 0;
}
