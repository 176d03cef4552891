// libFuzzer target: any bytes as a settings code, of any format version,
// with any characters a chat may put in. A code is either refused with a
// message, or gives settings that the encoder writes as a code of the
// current version giving them back, that have words, and whose file reads
// back as exactly those settings.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "settings_code.h"
#include "settings_words.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view code(reinterpret_cast<const char*>(data), size);
  const std::variant<SettingsState, CodeError> decoded = DecodeSettings(code);
  const SettingsState* state = std::get_if<SettingsState>(&decoded);
  if (state == nullptr) {
    if (std::get<CodeError>(decoded).message.empty()) std::abort();
    return 0;
  }
  const std::variant<SettingsState, CodeError> again = DecodeSettings(EncodeSettings(*state));
  const SettingsState* same = std::get_if<SettingsState>(&again);
  if (same == nullptr || !(*same == *state)) std::abort();
  if (VerificationWords(*state).empty()) std::abort();
  const std::variant<std::string, CodeError> file = ConfigFileFor(*state);
  if (const std::string* text = std::get_if<std::string>(&file))
    if (!(ReadSettings(*text) == *state)) std::abort();
  return 0;
}
