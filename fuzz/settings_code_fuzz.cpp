// libFuzzer target: any text as a settings code. A code is either refused
// or gives settings whose file reads back as exactly those settings.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "settings_code.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view code(reinterpret_cast<const char*>(data), size);
  const std::variant<SettingsState, CodeError> decoded = DecodeSettings(code);
  const SettingsState* state = std::get_if<SettingsState>(&decoded);
  if (state == nullptr) return 0;
  if (EncodeSettings(*state).empty()) std::abort();
  const std::variant<std::string, CodeError> file = ConfigFileFor(*state);
  if (const std::string* text = std::get_if<std::string>(&file))
    if (!(ReadSettings(*text) == *state)) std::abort();
  return 0;
}
