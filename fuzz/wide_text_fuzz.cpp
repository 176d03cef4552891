// libFuzzer target: any bytes as UTF-8 text (a path or an argument of the
// tool) and as UTF-16 units (a name the system gives). A name the system
// gives comes back unchanged; any UTF-8 text comes back unchanged after one
// pass; the lengths are those of what is written, so no conversion writes
// past the room its caller made.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/wide_text.h"
#include "require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::u16string wide = wide_text::ToUtf16<char16_t>(bytes);
  Require(wide.size() == wide_text::Utf16Length(bytes));
  const std::string once = wide_text::ToUtf8(std::u16string_view(wide));
  Require(wide_text::ToUtf16<char16_t>(once) == wide);
  for (size_t i = 0; i < size;) {
    const size_t n = wide_text::Utf8CharacterSize(bytes, i);
    Require(n <= 4 && i + n <= size);
    i += n == 0 ? 1 : n;
  }

  std::u16string units(size / 2, u'\0');
  std::memcpy(units.data(), data, units.size() * 2);
  const std::string utf8 = wide_text::ToUtf8(std::u16string_view(units));
  Require(utf8.size() == wide_text::Utf8Length(units.data(), units.size()));
  Require(wide_text::ToUtf16<char16_t>(utf8) == units);
  return 0;
}
