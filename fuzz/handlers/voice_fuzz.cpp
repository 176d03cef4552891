// libFuzzer target: the voice line and text lookup handlers through their
// sites, under the host's line table and main text table taken from the
// input.
#include <cstdint>
#include <cstring>

#include "fuzz/handler_fuzz.h"
#include "host/host_items.h"
#include "substitute_host/voice_fakes.h"
#include "voice/voice_host.h"

namespace {

using namespace handler_fuzz;
using namespace handler_fuzz::table_names;

constexpr Handler kHandlers[] = {
    {"VoiceLine", 0x45AB6B, M, Kind::kEntity, 2, {I, Kind::kLineName}, substitute::kLoadVoiceLine},
    {"TextLookup", 0x44AF4B, M, T, 1, {Kind::kKey}},
    {"TextLookup", 0x45328A, M, T, 1, {Kind::kKey}},
    {"TextLookup", 0x45A645, M, T, 1, {Kind::kKey}},
    {"TextLookup", 0x44AFE7, M, T, 1, {Kind::kKey}},
};

constexpr Range kWritable[] = {{0, 0}};

constexpr const char* kWords[] = {"mobring", "MOBRING", "rok2_01", "cub1_01", "a",
                                  "b",       "bike1",   "CUB1_01", "line3",   "line1223"};

void LayOut(Reader& in) {
  const int lines = in.Get<uint8_t>() % 6;
  for (int i = 0; i < lines; ++i) {
    const uint32_t index = in.Get<uint16_t>() % 1224;
    host::Var<uint32_t>(host::kVoiceLineTable + index * host::kVoiceLineEntrySize) =
        static_cast<uint32_t>(reinterpret_cast<uintptr_t>(AnyName(in, kWords, true)));
  }
  // The main text table: up to six entries at an inaccessible page, the
  // host's count of them (or a negative one) with junk above it.
  uint8_t entries[6 * host::kTextEntrySize] = {};
  const int n = in.Get<uint8_t>() % 7;
  for (int i = 0; i < n; ++i) {
    uint8_t* entry = entries + i * host::kTextEntrySize;
    char16_t text[8] = {};
    const size_t length = in.Get<uint8_t>() % 8;
    for (size_t k = 0; k < length; ++k) text[k] = static_cast<char16_t>(in.Get<uint16_t>() | 1);
    const void* at = (in.Get<uint8_t>() & 7) ? AtPageEnd(text, 2 * length + 2, true) : nullptr;
    const auto bits = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(at));
    std::memcpy(entry + host::kTextEntryText, &bits, 4);
    char key[8];
    NameFromWords(in, key, sizeof key, kWords);
    std::memcpy(entry + host::kTextEntryKey, key, sizeof key);
  }
  void* table = AtPageEnd(entries, n * host::kTextEntrySize, true);
  void* object = substitute::TextObject();
  host::Field<void*>(object, host::kMainTextEntries) = (in.Get<uint8_t>() & 7) ? table : nullptr;
  const uint8_t count = in.Get<uint8_t>();
  host::Field<int16_t>(object, host::kMainTextCount) =
      static_cast<int16_t>(count & 0x80 ? -static_cast<int>(count & 0x7F) : count % (n + 1));
}

constexpr Target kTarget{kHandlers, kWritable, nullptr, LayOut, kWords};
const Registration kRegistered{"voice", kTarget};

}  // namespace
