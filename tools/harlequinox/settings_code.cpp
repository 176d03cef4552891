#include "settings_code.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <optional>
#include <span>
#include <vector>

namespace {

// ---- Settings as the reader leaves them

SettingsState Capture() {
  SettingsState s;
  size_t b = 0, i = 0, t = 0;
  for (const SettingKey& key : SettingKeys) {
    switch (key.type) {
      case SettingType::kBoolean:
        s.booleans.at(b++) = *key.boolean;
        break;
      case SettingType::kInteger:
        s.integers.at(i++) = *key.integer;
        break;
      case SettingType::kText:
        s.texts.at(t++) = *key.text;
        break;
    }
  }
  for (size_t d = 0; d < kDerivedSettingCount; ++d) s.derived[d] = *DerivedSettings[d].value;
  return s;
}

// The keys of one kind, in table order.
std::vector<const SettingKey*> KeysOf(SettingType type) {
  std::vector<const SettingKey*> keys;
  for (const SettingKey& key : SettingKeys)
    if (key.type == type) keys.push_back(&key);
  return keys;
}

// ---- Bits

class BitWriter {
 public:
  void Put(uint64_t value, unsigned bits) {
    for (unsigned i = bits; i-- > 0;) bits_.push_back(((value >> i) & 1) != 0);
  }
  // 3 value bits per group of four, the group's first bit saying "more".
  void PutVarint(uint64_t value) {
    do {
      const uint64_t low = value & 7;
      value >>= 3;
      Put(value != 0 ? 1 : 0, 1);
      Put(low, 3);
    } while (value != 0);
  }
  const std::vector<bool>& bits() const { return bits_; }

 private:
  std::vector<bool> bits_;
};

class BitReader {
 public:
  explicit BitReader(const std::vector<bool>& bits, size_t from = 0) : bits_(bits), at_(from) {}
  // False when the bits ran out.
  bool Get(unsigned bits, uint64_t& value) {
    if (bits_.size() - at_ < bits) return false;
    value = 0;
    for (unsigned i = 0; i < bits; ++i) value = (value << 1) | (bits_[at_++] ? 1 : 0);
    return true;
  }
  bool GetVarint(uint64_t& value) {
    value = 0;
    for (unsigned shift = 0; shift < 64; shift += 3) {
      uint64_t more = 0, low = 0;
      if (!Get(1, more) || !Get(3, low)) return false;
      value |= low << shift;
      if (more == 0) return true;
    }
    return false;
  }
  size_t left() const { return bits_.size() - at_; }
  size_t at() const { return at_; }

 private:
  const std::vector<bool>& bits_;
  size_t at_;
};

// ---- Format versions

// The order in which one format version carries the settings, by name:
// the switches (the reader's switches, then the derived values), the
// numbers and the texts. A name the reader no longer has is read and
// dropped; a setting that a version does not carry takes the default
// file's value.
struct CodeLayout {
  char version;
  std::span<const std::string_view> switches;
  std::span<const std::string_view> numbers;
  std::span<const std::string_view> texts;
  // Whether the checksum covers the names too, so that a code of another
  // table is refused instead of read into the wrong settings.
  bool names_checked;
};

// Version 1, the first release's: 64 switches at most. Frozen, so that the
// codes players have shared keep their settings.
constexpr std::string_view kVersion1Switches[] = {
    "DisableReplays",
    "ModifyCredits",
    "ScriptVehiclesRandomizer",
    "OffroadMissions",
    "RCMissions",
    "ChopperCheckpoints",
    "PizzaBoy",
    "RandomizeRCVehicles",
    "AllowPlayerToDriveRCVehicles",
    "ParkedVehiclesRandomizer",
    "RandomizeVehicleColours",
    "RandomizeHUDColours",
    "VibrantStaticHUDColours",
    "RainbowHUDColours",
    "RandomizeMarkerColours",
    "StaticMarkerColours",
    "RandomizePickupColours",
    "StaticPickupColours",
    "RandomizeLazerScopeColour",
    "StaticLazerScopeColours",
    "RandomizeExplosionColours",
    "StaticExplosionColours",
    "TrafficRandomizer",
    "RandomizeScriptedCopCars",
    "RandomizeRoadblocks",
    "EnableCars",
    "EnableBikes",
    "EnableRC",
    "EnableBoats",
    "EnableHelis",
    "EnableDeadDodo",
    "EnableAirTrain",
    "WeaponRandomizer",
    "ReduceMeleeWeapons",
    "AllowRocketMissile",
    "AllowTearGas",
    "PickupsRandomizer",
    "RandomizePedWeaponDrops",
    "EnableWeapons",
    "EnableHealth",
    "EnableArmour",
    "EnableAdrenaline",
    "EnableBribes",
    "EnableCellphone",
    "EnableBriefcase",
    "EnableKeycard",
    "MoneyInBriefcase",
    "PlayerRandomizer",
    "RandomizePlayerOutfits",
    "IncludeSpecialModels",
    "RandomizeOnFades",
    "PedRandomizer",
    "IncludePlayerModels",
    "RandomizeGenericPeds",
    "RandomizeCopPeds",
    "MissionRandomizer",
    "CutsceneRandomizer",
    "VoiceLineRandomizer",
    "MatchSubtitles",
    "LoopPhoneRingtone",
    "Autosave",
    "ForcedVehicleSet",
    "MissionCustomSeedSet",
    "PickupsCustomSeedSet",
};
constexpr std::string_view kVersion1Numbers[] = {"ForcedVehicleID", "ForcedMission", "Slot"};
constexpr std::string_view kVersion1Texts[] = {"PickupsCustomSeed", "MissionCustomSeed"};
static_assert(std::size(kVersion1Switches) == 64);

// Version 2 carries the reader's table as it is, however many settings it
// holds; the encoder writes it. A release that adds, removes or moves a
// setting changes this layout: it freezes the one before as a list of
// names like version 1's and carries on as version 3 (the test of the
// version 2 codes of tests/tool/fixture says when).
constexpr auto kCurrentSwitches = [] {
  std::array<std::string_view, kBooleanSettingCount + kDerivedSettingCount> names{};
  size_t n = 0;
  for (const SettingKey& key : SettingKeys)
    if (key.type == SettingType::kBoolean) names[n++] = key.name;
  for (const DerivedSetting& derived : DerivedSettings) names[n++] = derived.name;
  return names;
}();
template <SettingType kType>
constexpr auto kCurrentNames = [] {
  std::array<std::string_view, CountOfType(kType)> names{};
  size_t n = 0;
  for (const SettingKey& key : SettingKeys)
    if (key.type == kType) names[n++] = key.name;
  return names;
}();

constexpr CodeLayout kLayouts[] = {
    {'1', kVersion1Switches, kVersion1Numbers, kVersion1Texts, false},
    {'2', kCurrentSwitches, kCurrentNames<SettingType::kInteger>, kCurrentNames<SettingType::kText>,
     true},
};
constexpr const CodeLayout& kWritten = kLayouts[1];

const CodeLayout* LayoutOf(char version) {
  for (const CodeLayout& layout : kLayouts)
    if (layout.version == version) return &layout;
  return nullptr;
}

// "1 and 2": the versions this tool reads.
std::string KnownVersions() {
  std::string text;
  for (size_t i = 0; i < std::size(kLayouts); ++i) {
    if (i != 0) text += i + 1 == std::size(kLayouts) ? " and " : ", ";
    text += kLayouts[i].version;
  }
  return text;
}

// Where a setting of `name` is in a SettingsState; null when the reader no
// longer has it or it is of another kind.
bool* SwitchIn(SettingsState& s, std::string_view name) {
  size_t b = 0;
  for (const SettingKey& key : SettingKeys) {
    if (key.type != SettingType::kBoolean) continue;
    if (key.name == name) return &s.booleans[b];
    ++b;
  }
  for (size_t d = 0; d < kDerivedSettingCount; ++d)
    if (DerivedSettings[d].name == name) return &s.derived[d];
  return nullptr;
}
template <SettingType kType, typename T, size_t kCount>
T* SettingIn(std::array<T, kCount>& values, std::string_view name) {
  size_t n = 0;
  for (const SettingKey& key : SettingKeys) {
    if (key.type != kType) continue;
    if (key.name == name) return &values[n];
    ++n;
  }
  return nullptr;
}
int32_t* NumberIn(SettingsState& s, std::string_view name) {
  return SettingIn<SettingType::kInteger>(s.integers, name);
}
std::string* TextIn(SettingsState& s, std::string_view name) {
  return SettingIn<SettingType::kText>(s.texts, name);
}

// ---- The text form

constexpr char kPrefix[] = "HQX";
// 32 symbols without the look-alikes I, L, O and U.
constexpr std::string_view kSymbols = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
static_assert(kSymbols.size() == 32);
constexpr unsigned kChecksumBits = 20;
constexpr size_t kGroup = 4;
constexpr size_t kLongestText = 1u << 20;  // far beyond any seed a player types
// "Slot" is always 1 to 8 after reading, so three bits carry it.
constexpr std::string_view kSlot = "Slot";

int SymbolValue(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (c == 'O') c = '0';
  if (c == 'I' || c == 'L') c = '1';
  const size_t at = kSymbols.find(c);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// FNV-1a over the format version, the layout's names where the version
// checks them, and the payload bits, cut to 20 bits.
uint32_t Checksum(const CodeLayout& layout, const std::vector<bool>& bits, size_t from, size_t to) {
  uint32_t h = 2166136261u;
  auto mix = [&h](uint8_t byte) {
    h ^= byte;
    h *= 16777619u;
  };
  mix(static_cast<uint8_t>(layout.version));
  if (layout.names_checked) {
    for (std::span<const std::string_view> names :
         {layout.switches, layout.numbers, layout.texts}) {
      for (std::string_view name : names) {
        for (char c : name) mix(static_cast<uint8_t>(c));
        mix(0);
      }
      mix(1);
    }
  }
  uint8_t byte = 0;
  size_t n = 0;
  for (size_t i = from; i < to; ++i) {
    byte = static_cast<uint8_t>((byte << 1) | (bits[i] ? 1 : 0));
    if (++n % 8 == 0) mix(byte), byte = 0;
  }
  if (n % 8 != 0) mix(static_cast<uint8_t>(byte << (8 - n % 8)));
  for (int i = 0; i < 4; ++i) mix(static_cast<uint8_t>(n >> (8 * i)));
  return h & ((1u << kChecksumBits) - 1);
}

// The bits of a switch's number in a list of changed switches.
unsigned IndexBits(const CodeLayout& layout) {
  return std::max(1u, static_cast<unsigned>(std::bit_width(layout.switches.size() - 1)));
}

void PutPayload(const CodeLayout& layout, BitWriter& w, const SettingsState& state) {
  SettingsState s = state;
  SettingsState d = DefaultSettings();
  // Switches, each against the default file so that the common case is
  // almost all zero: a list of the changed ones when few changed, else all
  // of them, the last first.
  const size_t count = layout.switches.size();
  std::vector<bool> changed(count);
  size_t changes = 0;
  for (size_t i = 0; i < count; ++i) {
    const bool* mine = SwitchIn(s, layout.switches[i]);
    const bool* standard = SwitchIn(d, layout.switches[i]);
    changed[i] = mine != nullptr && *mine != *standard;
    changes += changed[i];
  }
  const unsigned index_bits = IndexBits(layout);
  if (index_bits + index_bits * changes < count) {
    w.Put(1, 1);
    w.Put(changes, index_bits);
    for (size_t i = 0; i < count; ++i)
      if (changed[i]) w.Put(i, index_bits);
  } else {
    w.Put(0, 1);
    for (size_t i = count; i-- > 0;) w.Put(changed[i] ? 1 : 0, 1);
  }
  // Numbers: "as in the default file", or the value's 32 bits.
  for (std::string_view name : layout.numbers) {
    const int32_t* mine = NumberIn(s, name);
    const int32_t value = mine != nullptr ? *mine : 0;
    if (name == kSlot) {
      w.Put(static_cast<uint32_t>(value - 1) & 7, 3);
    } else if (mine == nullptr || value == *NumberIn(d, name)) {
      w.Put(0, 1);
    } else {
      w.Put(1, 1);
      w.Put(static_cast<uint32_t>(value), 32);
    }
  }
  for (std::string_view name : layout.texts) {
    const std::string* text = TextIn(s, name);
    const std::string_view bytes = text != nullptr ? std::string_view(*text) : std::string_view();
    w.PutVarint(bytes.size());
    for (unsigned char c : bytes) w.Put(c, 8);
  }
}

// None when the bits ran out.
std::optional<SettingsState> GetPayload(const CodeLayout& layout, BitReader& r) {
  SettingsState s = DefaultSettings();
  uint64_t v = 0;
  if (!r.Get(1, v)) return std::nullopt;
  const size_t count = layout.switches.size();
  std::vector<bool> changed(count);
  if (v == 1) {
    const unsigned index_bits = IndexBits(layout);
    uint64_t changes = 0;
    if (!r.Get(index_bits, changes)) return std::nullopt;
    for (uint64_t n = 0; n < changes; ++n) {
      uint64_t index = 0;
      if (!r.Get(index_bits, index)) return std::nullopt;
      if (index < count) changed[index] = true;
    }
  } else {
    for (size_t i = count; i-- > 0;) {
      if (!r.Get(1, v)) return std::nullopt;
      changed[i] = v == 1;
    }
  }
  for (size_t i = 0; i < count; ++i)
    if (bool* value = SwitchIn(s, layout.switches[i]); changed[i] && value != nullptr)
      *value = !*value;
  for (std::string_view name : layout.numbers) {
    int32_t* value = NumberIn(s, name);
    if (name == kSlot) {
      if (!r.Get(3, v)) return std::nullopt;
      if (value != nullptr) *value = static_cast<int32_t>(v) + 1;
      continue;
    }
    if (!r.Get(1, v)) return std::nullopt;
    if (v == 0) continue;
    if (!r.Get(32, v)) return std::nullopt;
    if (value != nullptr) *value = static_cast<int32_t>(static_cast<uint32_t>(v));
  }
  for (std::string_view name : layout.texts) {
    uint64_t size = 0;
    if (!r.GetVarint(size) || size > kLongestText || size * 8 > r.left()) return std::nullopt;
    std::string bytes;
    for (uint64_t n = 0; n < size; ++n) {
      r.Get(8, v);
      bytes.push_back(static_cast<char>(v));
    }
    if (std::string* text = TextIn(s, name)) *text = std::move(bytes);
  }
  return s;
}

// ---- Characters of a pasted code

// One character of UTF-8 text: its code point, or none for a byte that
// begins no well-formed sequence (then `size` is 1).
struct Utf8Char {
  std::optional<char32_t> point;
  size_t size = 1;
};

Utf8Char NextChar(std::string_view text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return {lead, 1};
  size_t size = 0;
  char32_t point = 0, least = 0;
  if (lead >= 0xC2 && lead <= 0xDF)
    size = 2, point = lead & 0x1F, least = 0x80;
  else if (lead >= 0xE0 && lead <= 0xEF)
    size = 3, point = lead & 0x0F, least = 0x800;
  else if (lead >= 0xF0 && lead <= 0xF4)
    size = 4, point = lead & 0x07, least = 0x10000;
  else
    return {};
  if (text.size() - at < size) return {};
  for (size_t i = 1; i < size; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return {};
    point = (point << 6) | (byte(at + i) & 0x3F);
  }
  if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return {};
  return {point, size};
}

// Dashes, blanks and invisible characters that chat programs, word
// processors and keyboards put in place of "-" and " ", or between
// characters: a code reads as if they were not there.
bool IsSeparator(char32_t c) {
  switch (c) {
    case '-':
    case ' ':
    case '\t':
    case '\r':
    case '\n':
    case '\v':
    case '\f':
    case 0x0085:  // next line
    case 0x00A0:  // no-break space
    case 0x00AD:  // soft hyphen
    case 0x1680:  // ogham space mark
    case 0x180E:  // Mongolian vowel separator
    case 0x2028:  // line separator
    case 0x2029:  // paragraph separator
    case 0x202F:  // narrow no-break space
    case 0x205F:  // medium mathematical space
    case 0x2060:  // word joiner
    case 0x2212:  // minus sign
    case 0x2E3A:  // two-em dash
    case 0x2E3B:  // three-em dash
    case 0x3000:  // ideographic space
    case 0xFE31:  // vertical em dash
    case 0xFE32:  // vertical en dash
    case 0xFE58:  // small em dash
    case 0xFE63:  // small hyphen-minus
    case 0xFEFF:  // zero width no-break space, the byte-order mark
    case 0xFF0D:  // fullwidth hyphen-minus
      return true;
    default:
      // En quad to hair space, zero width space, non-joiner and joiner,
      // hyphen to horizontal bar.
      return (c >= 0x2000 && c <= 0x200D) || (c >= 0x2010 && c <= 0x2015);
  }
}

std::string Hex(uint32_t value, int digits) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (int i = digits - 1; i >= 0; --i) text += kDigits[(value >> (4 * i)) & 0xF];
  return text;
}

// A character of a code that no code has, as a player can find it: itself
// and its number ("é" (U+00E9)); a control character by its number alone,
// a byte that is not UTF-8 by its value.
std::string Shown(std::string_view code, size_t at, const Utf8Char& c) {
  if (!c.point)
    return "the byte 0x" + Hex(static_cast<unsigned char>(code[at]), 2) +
           ", which is not UTF-8 text,";
  const char32_t p = *c.point;
  const std::string number = "U+" + Hex(p, p > 0xFFFFF ? 6 : p > 0xFFFF ? 5 : 4);
  if (p < 0x20 || (p >= 0x7F && p < 0xA0)) return "the control character " + number + ",";
  return "\"" + std::string(code.substr(at, c.size)) + "\" (" + number + "),";
}
// ---- Configuration text

std::string Line(const SettingKey& key, const SettingsState& s) {
  const std::vector<const SettingKey*> booleans = KeysOf(SettingType::kBoolean);
  const std::vector<const SettingKey*> integers = KeysOf(SettingType::kInteger);
  const std::vector<const SettingKey*> texts = KeysOf(SettingType::kText);
  const std::string name(key.name);
  for (size_t i = 0; i < booleans.size(); ++i)
    if (booleans[i] == &key) return name + (s.booleans[i] ? " = true" : " = false");
  for (size_t i = 0; i < integers.size(); ++i)
    if (integers[i] == &key) return name + " = " + std::to_string(s.integers[i]);
  for (size_t i = 0; i < texts.size(); ++i)
    if (texts[i] == &key) return name + " = \"" + s.texts[i] + "\"";
  return name;
}

// The derived value of a text setting or of "ForcedVehicleID" that an
// earlier line must have set, when the current value does not set it.
std::optional<std::string> PrimingLine(const SettingKey& key, const SettingsState& s) {
  const std::vector<const SettingKey*> texts = KeysOf(SettingType::kText);
  for (size_t i = 0; i < texts.size(); ++i) {
    if (texts[i] != &key) continue;
    const bool set = s.derived[key.text == &MissionConfig.MissionCustomSeed ? 1 : 2];
    if (set && s.texts[i].empty()) return std::string(key.name) + " = \"x\"";
  }
  if (key.integer == &TrafficConfig.ForcedVehicleID && s.derived[0]) {
    const int32_t id = s.integers[0];
    if (id < 130 || id > 236) return std::string(key.name) + " = 130";
  }
  return std::nullopt;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i != 0) text += '\n';
    text += lines[i];
  }
  return text;
}

// The default file, each setting's own line given the value of `s`. A line
// of the default text that names exactly one key, as "Key = value ...".
std::string EditedDefaultFile(const SettingsState& s) {
  const std::string_view all = DefaultConfigText;
  std::vector<std::string> lines;
  size_t begin = 0;
  while (begin <= all.size()) {
    size_t end = all.find('\n', begin);
    if (end == std::string_view::npos) end = all.size();
    const std::string_view line = all.substr(begin, end - begin);
    const SettingKey* only = nullptr;
    int matches = 0;
    for (const SettingKey& key : SettingKeys)
      if (line.find(key.name) != std::string_view::npos) ++matches, only = &key;
    if (matches == 1 && line.starts_with(only->name)) {
      if (const std::optional<std::string> prime = PrimingLine(*only, s)) lines.push_back(*prime);
      std::string edited = Line(*only, s);
      // Keep the default file's note after the value ("# (Will only be
      // activated by helicopters)") when it changes nothing.
      const size_t note = line.find(" #");
      if (note != std::string_view::npos && only->type == SettingType::kBoolean)
        edited += line.substr(note);
      lines.push_back(edited);
    } else {
      lines.emplace_back(line);
    }
    begin = end + 1;
  }
  return JoinLines(lines);
}

// One line per setting: the texts first, in the order given, so that a key
// name inside a text is set again by its own later line.
std::string PlainFile(const SettingsState& s, bool mission_text_first) {
  std::vector<std::string> lines = {"# Harlequinox settings, from a settings code", ""};
  std::vector<const SettingKey*> texts = KeysOf(SettingType::kText);
  if (mission_text_first != (texts[0]->text == &MissionConfig.MissionCustomSeed))
    std::swap(texts[0], texts[1]);
  for (const SettingKey* key : texts) {
    if (const std::optional<std::string> prime = PrimingLine(*key, s)) lines.push_back(*prime);
    lines.push_back(Line(*key, s));
  }
  for (const SettingKey& key : SettingKeys) {
    if (key.type == SettingType::kText) continue;
    if (const std::optional<std::string> prime = PrimingLine(key, s)) lines.push_back(*prime);
    lines.push_back(Line(key, s));
  }
  return JoinLines(lines) + "\n";
}

}  // namespace

SettingsState ReadSettings(std::string_view bytes) {
  ResetSettings();
  ReadConfigText(bytes);
  SettingsState s = Capture();
  ResetSettings();
  return s;
}

void ApplySettings(const SettingsState& state) {
  size_t b = 0, i = 0, t = 0;
  for (const SettingKey& key : SettingKeys) {
    switch (key.type) {
      case SettingType::kBoolean:
        *key.boolean = state.booleans.at(b++);
        break;
      case SettingType::kInteger:
        *key.integer = state.integers.at(i++);
        break;
      case SettingType::kText:
        *key.text = state.texts.at(t++);
        break;
    }
  }
  for (size_t d = 0; d < kDerivedSettingCount; ++d) *DerivedSettings[d].value = state.derived[d];
}

void CopySetting(SettingsState& to, const SettingsState& from, const SettingKey& key) {
  // The key's place among the keys of its kind, as the state keeps them; a
  // key that is not a row of the table copies nothing.
  size_t n = 0;
  const SettingKey* k = SettingKeys.data();
  for (; k != SettingKeys.data() + SettingKeys.size() && k != &key; ++k) n += k->type == key.type;
  if (k != &key) return;
  switch (key.type) {
    case SettingType::kBoolean:
      to.booleans[n] = from.booleans[n];
      break;
    case SettingType::kInteger:
      to.integers[n] = from.integers[n];
      break;
    case SettingType::kText:
      to.texts[n] = from.texts[n];
      break;
  }
}

SettingsState ChangeSetting(const SettingsState& state, const SettingKey& key,
                            const SettingValue& value) {
  // The new value alone, through the reader's after-line rules (a line
  // that names no key runs only those).
  ResetSettings();
  if (key.type == SettingType::kBoolean && std::holds_alternative<bool>(value))
    *key.boolean = std::get<bool>(value);
  else if (key.type == SettingType::kInteger && std::holds_alternative<int32_t>(value))
    *key.integer = std::get<int32_t>(value);
  else if (key.type == SettingType::kText && std::holds_alternative<std::string>(value))
    *key.text = std::get<std::string>(value);
  else
    return state;
  ReadConfigLine("");
  const SettingsState alone = Capture();
  ResetSettings();

  SettingsState changed = state;
  CopySetting(changed, alone, key);
  for (size_t d = 0; d < kDerivedSettingCount; ++d) {
    if (DerivedSettings[d].key == key.name) changed.derived[d] = alone.derived[d];
  }
  return changed;
}

const SettingsState& DefaultSettings() {
  static const SettingsState state = ReadSettings(DefaultConfigText);
  return state;
}

std::string EncodeSettings(const SettingsState& state) {
  BitWriter payload;
  PutPayload(kWritten, payload, state);
  const std::vector<bool>& p = payload.bits();
  BitWriter all;
  all.Put(Checksum(kWritten, p, 0, p.size()), kChecksumBits);
  for (bool bit : p) all.Put(bit ? 1 : 0, 1);
  std::vector<bool> bits = all.bits();
  while (bits.size() % 5 != 0) bits.push_back(false);

  std::string symbols;
  for (size_t i = 0; i < bits.size(); i += 5) {
    unsigned v = 0;
    for (size_t j = 0; j < 5; ++j) v = (v << 1) | (bits[i + j] ? 1 : 0);
    symbols += kSymbols[v];
  }
  // The first symbol counts the others (modulo 32), which tells a lost end
  // from a mistyped symbol.
  symbols.insert(symbols.begin(), kSymbols[symbols.size() % 32]);
  std::string code = std::string(kPrefix) + kWritten.version;
  for (size_t i = 0; i < symbols.size(); i += kGroup) code += "-" + symbols.substr(i, kGroup);
  return code;
}

std::variant<SettingsState, CodeError> DecodeSettings(std::string_view code) {
  // The code's ASCII characters without the separators. Any other
  // character stands as 0x7F, which no code has; the message names the
  // first of them.
  constexpr char kStray = '\x7F';
  std::string symbols;
  std::string stray;
  for (size_t at = 0; at < code.size();) {
    const Utf8Char c = NextChar(code, at);
    if (c.point && IsSeparator(*c.point)) {
      // left out
    } else if (c.point && *c.point < 0x7F) {
      symbols += static_cast<char>(*c.point);
    } else {
      if (stray.empty()) stray = Shown(code, at, c);
      symbols += kStray;
    }
    at += c.size;
  }
  auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  const size_t prefix = sizeof kPrefix - 1;
  bool named = symbols.size() >= prefix;
  for (size_t i = 0; named && i < prefix; ++i) named = upper(symbols[i]) == kPrefix[i];
  if (!named)
    return CodeError{"this is not a Harlequinox settings code: a code begins with \"HQX\""};
  if (symbols.size() == prefix) return CodeError{"the code is truncated: it ends after \"HQX\""};
  const int version_value = SymbolValue(symbols[prefix]);
  const char version = version_value < 0 ? symbols[prefix] : kSymbols[version_value];
  const CodeLayout* layout = LayoutOf(version);
  if (layout == nullptr && version != kStray)
    return CodeError{std::string("the code is of format version ") + version +
                     ", which this tool does not know (it reads versions " + KnownVersions() +
                     "): use the tool of the release that made it"};

  for (size_t i = prefix; i < symbols.size(); ++i) {
    if (symbols[i] == kStray)
      return CodeError{"the code holds " + stray + " which no code has: it is mistyped"};
    if (i > prefix && SymbolValue(symbols[i]) < 0) {
      const std::string shown = Shown(symbols, i, NextChar(symbols, i));
      return CodeError{"the code holds " + shown + " which no code has: it is mistyped"};
    }
  }
  if (symbols.size() == prefix + 1)
    return CodeError{"the code is truncated: it ends after its version"};
  std::vector<bool> bits;
  for (size_t i = prefix + 2; i < symbols.size(); ++i) {
    const int v = SymbolValue(symbols[i]);
    for (int j = 4; j >= 0; --j) bits.push_back(((v >> j) & 1) != 0);
  }
  const size_t count = symbols.size() - prefix - 2;
  const size_t expected = static_cast<size_t>(SymbolValue(symbols[prefix + 1]));
  // The count symbol tells the length only modulo 32, so the settings
  // decide: settings that run out of bits lost symbols, settings followed
  // by whole symbols more got some too many.
  BitReader probe(bits);
  uint64_t ignored = 0;
  const bool complete = probe.Get(kChecksumBits, ignored) && GetPayload(*layout, probe).has_value();
  const size_t needed = (probe.at() + 4) / 5;
  const std::string too_many =
      "the code has " + std::to_string(count - std::min(count, needed)) +
      " symbol(s) too many: it is mistyped, or was pasted more than once; copy the code again";
  if (count % 32 != expected) {
    const size_t missing = (expected + 32 - count % 32) % 32;
    if (!complete)
      return CodeError{"the code is truncated: at least " + std::to_string(missing) +
                       " symbol(s) are missing at its end, or were left out; copy the whole "
                       "code again"};
    if (count > needed) return CodeError{too_many};
    return CodeError{"the code is mistyped: its length does not match its first symbol"};
  }
  if (complete && count > needed && (count - needed) % 32 == 0) return CodeError{too_many};
  BitReader r(bits);
  uint64_t checksum = 0;
  if (!r.Get(kChecksumBits, checksum)) return CodeError{"the code is truncated: it is too short"};
  const size_t payload_begin = r.at();
  const std::optional<SettingsState> state = GetPayload(*layout, r);
  // The symbols are all there, so settings that end too early were mistyped.
  if (!state) return CodeError{"the code is mistyped: its checksum does not match"};
  const size_t payload_end = r.at();
  if (r.left() >= 5) return CodeError{"the code is mistyped: its checksum does not match"};
  for (size_t i = payload_end; i < bits.size(); ++i)
    if (bits[i]) return CodeError{"the code is mistyped: its checksum does not match"};
  if (Checksum(*layout, bits, payload_begin, payload_end) != checksum)
    return CodeError{"the code is mistyped: its checksum does not match"};
  return *state;
}

std::variant<std::string, CodeError> ConfigFileFor(const SettingsState& state) {
  for (size_t i = 0; i < kTextSettingCount; ++i)
    if (state.texts[i].find_first_of("\"\n") != std::string::npos)
      return CodeError{
          "a text setting holds a double quote or a line end, which no line of "
          "config.cfg can carry back"};
  const std::string edited = WithFileLineEnds(EditedDefaultFile(state));
  if (ReadSettings(edited) == state) return edited;
  for (bool mission_first : {true, false}) {
    const std::string plain = WithFileLineEnds(PlainFile(state, mission_first));
    if (ReadSettings(plain) == state) return plain;
  }
  return CodeError{
      "no configuration file gives exactly these settings back (each text names the other's key, "
      "or the derived values contradict the settings)"};
}
