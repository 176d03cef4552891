#include "settings_code.h"

#include <bit>
#include <optional>
#include <vector>

namespace {

// ---- Settings as the reader leaves them

bool* const kDerived[kDerivedSettingCount] = {&TrafficConfig.ForcedVehicleSet,
                                              &MissionConfig.MissionCustomSeedSet,
                                              &PickupConfig.PickupsCustomSeedSet};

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
  for (size_t d = 0; d < kDerivedSettingCount; ++d) s.derived[d] = *kDerived[d];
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

// ---- The text form

constexpr char kPrefix[] = "HQX";
constexpr char kVersion = '1';
// 32 symbols without the look-alikes I, L, O and U.
constexpr std::string_view kSymbols = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
static_assert(kSymbols.size() == 32);
constexpr unsigned kChecksumBits = 20;
constexpr size_t kGroup = 4;
constexpr size_t kLongestText = 1u << 20;  // far beyond any seed a player types

int SymbolValue(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (c == 'O') c = '0';
  if (c == 'I' || c == 'L') c = '1';
  const size_t at = kSymbols.find(c);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// FNV-1a over the format version and the payload bits, cut to 20 bits.
uint32_t Checksum(const std::vector<bool>& bits, size_t from, size_t to) {
  uint32_t h = 2166136261u;
  auto mix = [&h](uint8_t byte) {
    h ^= byte;
    h *= 16777619u;
  };
  mix(static_cast<uint8_t>(kVersion));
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

// The switches and derived values as one 64-bit set, each bit against the
// default file, so that the common case is almost all zero.
uint64_t SwitchBits(const SettingsState& s) {
  const SettingsState& d = DefaultSettings();
  uint64_t bits = 0;
  for (size_t i = 0; i < kBooleanSettingCount; ++i)
    if (s.booleans[i] != d.booleans[i]) bits |= uint64_t{1} << i;
  for (size_t i = 0; i < kDerivedSettingCount; ++i)
    if (s.derived[i] != d.derived[i]) bits |= uint64_t{1} << (kBooleanSettingCount + i);
  return bits;
}
constexpr size_t kSwitchCount = kBooleanSettingCount + kDerivedSettingCount;
static_assert(kSwitchCount <= 64);

void PutPayload(BitWriter& w, const SettingsState& s) {
  const SettingsState& d = DefaultSettings();
  // Switches: a list of the changed ones when few changed, else all of them.
  const uint64_t switches = SwitchBits(s);
  const unsigned changed = static_cast<unsigned>(std::popcount(switches));
  if (6 + 6 * changed < kSwitchCount) {
    w.Put(1, 1);
    w.Put(changed, 6);
    for (unsigned i = 0; i < kSwitchCount; ++i)
      if ((switches >> i) & 1) w.Put(i, 6);
  } else {
    w.Put(0, 1);
    w.Put(switches, kSwitchCount);
  }
  // Numbers: "as in the default file", or the value's 32 bits; "Slot" is
  // always 1 to 8.
  for (size_t i = 0; i < kIntegerSettingCount; ++i) {
    const SettingKey& key = *KeysOf(SettingType::kInteger)[i];
    if (key.integer == &AutosaveConfig.Slot) {
      w.Put(static_cast<uint32_t>(s.integers[i] - 1) & 7, 3);
    } else if (s.integers[i] == d.integers[i]) {
      w.Put(0, 1);
    } else {
      w.Put(1, 1);
      w.Put(static_cast<uint32_t>(s.integers[i]), 32);
    }
  }
  for (const std::string& text : s.texts) {
    w.PutVarint(text.size());
    for (unsigned char c : text) w.Put(c, 8);
  }
}

// None when the bits ran out.
std::optional<SettingsState> GetPayload(BitReader& r) {
  SettingsState s = DefaultSettings();
  uint64_t v = 0;
  if (!r.Get(1, v)) return std::nullopt;
  uint64_t switches = 0;
  if (v == 1) {
    uint64_t changed = 0;
    if (!r.Get(6, changed)) return std::nullopt;
    for (uint64_t n = 0; n < changed; ++n) {
      uint64_t index = 0;
      if (!r.Get(6, index)) return std::nullopt;
      if (index < kSwitchCount) switches |= uint64_t{1} << index;
    }
  } else if (!r.Get(kSwitchCount, switches)) {
    return std::nullopt;
  }
  for (size_t i = 0; i < kBooleanSettingCount; ++i)
    if ((switches >> i) & 1) s.booleans[i] = !s.booleans[i];
  for (size_t i = 0; i < kDerivedSettingCount; ++i)
    if ((switches >> (kBooleanSettingCount + i)) & 1) s.derived[i] = !s.derived[i];
  for (size_t i = 0; i < kIntegerSettingCount; ++i) {
    const SettingKey& key = *KeysOf(SettingType::kInteger)[i];
    if (key.integer == &AutosaveConfig.Slot) {
      if (!r.Get(3, v)) return std::nullopt;
      s.integers[i] = static_cast<int32_t>(v) + 1;
      continue;
    }
    if (!r.Get(1, v)) return std::nullopt;
    if (v == 0) continue;
    if (!r.Get(32, v)) return std::nullopt;
    s.integers[i] = static_cast<int32_t>(static_cast<uint32_t>(v));
  }
  for (std::string& text : s.texts) {
    uint64_t size = 0;
    if (!r.GetVarint(size) || size > kLongestText || size * 8 > r.left()) return std::nullopt;
    text.clear();
    for (uint64_t n = 0; n < size; ++n) {
      r.Get(8, v);
      text.push_back(static_cast<char>(v));
    }
  }
  return s;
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
  for (size_t d = 0; d < kDerivedSettingCount; ++d) *kDerived[d] = state.derived[d];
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
  size_t b = 0, i = 0, t = 0;
  for (const SettingKey& k : SettingKeys) {
    const bool same = &k == &key;
    switch (k.type) {
      case SettingType::kBoolean:
        if (same) changed.booleans[b] = alone.booleans[b];
        ++b;
        break;
      case SettingType::kInteger:
        if (same) changed.integers[i] = alone.integers[i];
        ++i;
        break;
      case SettingType::kText:
        if (same) changed.texts[t] = alone.texts[t];
        ++t;
        break;
    }
  }
  for (size_t d = 0; d < kDerivedSettingCount; ++d) {
    const bool driven = (d == 0 && key.integer == &TrafficConfig.ForcedVehicleID) ||
                        (d == 1 && key.text == &MissionConfig.MissionCustomSeed) ||
                        (d == 2 && key.text == &PickupConfig.PickupsCustomSeed);
    if (driven) changed.derived[d] = alone.derived[d];
  }
  return changed;
}

const SettingsState& DefaultSettings() {
  static const SettingsState state = ReadSettings(DefaultConfigText);
  return state;
}

std::string EncodeSettings(const SettingsState& state) {
  BitWriter payload;
  PutPayload(payload, state);
  const std::vector<bool>& p = payload.bits();
  BitWriter all;
  all.Put(Checksum(p, 0, p.size()), kChecksumBits);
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
  std::string code = std::string(kPrefix) + kVersion;
  for (size_t i = 0; i < symbols.size(); i += kGroup) code += "-" + symbols.substr(i, kGroup);
  return code;
}

std::variant<SettingsState, CodeError> DecodeSettings(std::string_view code) {
  std::string symbols;
  for (char c : code) {
    if (c == '-' || c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    symbols += c;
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
  if (version != kVersion)
    return CodeError{std::string("the code is of format version ") + version +
                     ", which this tool does not know (it reads version " + kVersion +
                     "): use the tool of the release that made it"};

  for (size_t i = prefix + 1; i < symbols.size(); ++i) {
    if (SymbolValue(symbols[i]) < 0)
      return CodeError{std::string("the code holds \"") + symbols[i] +
                       "\", which no code has: it is mistyped"};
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
  if (count % 32 != expected) {
    // The count symbol tells the length only modulo 32, so the settings
    // decide: settings that run out of bits lost symbols, settings followed
    // by whole symbols more got some too many.
    const size_t missing = (expected + 32 - count % 32) % 32;
    BitReader probe(bits);
    uint64_t ignored = 0;
    const bool complete = probe.Get(kChecksumBits, ignored) && GetPayload(probe).has_value();
    if (!complete)
      return CodeError{"the code is truncated: at least " + std::to_string(missing) +
                       " symbol(s) are missing at its end, or were left out; copy the whole "
                       "code again"};
    if (probe.left() >= 5)
      return CodeError{"the code has " + std::to_string(32 - missing) +
                       " symbol(s) too many: it is mistyped; copy the code again"};
    return CodeError{"the code is mistyped: its length does not match its first symbol"};
  }
  BitReader r(bits);
  uint64_t checksum = 0;
  if (!r.Get(kChecksumBits, checksum)) return CodeError{"the code is truncated: it is too short"};
  const size_t payload_begin = r.at();
  const std::optional<SettingsState> state = GetPayload(r);
  // The symbols are all there, so settings that end too early were mistyped.
  if (!state) return CodeError{"the code is mistyped: its checksum does not match"};
  const size_t payload_end = r.at();
  if (r.left() >= 5) return CodeError{"the code is mistyped: its checksum does not match"};
  for (size_t i = payload_end; i < bits.size(); ++i)
    if (bits[i]) return CodeError{"the code is mistyped: its checksum does not match"};
  if (Checksum(bits, payload_begin, payload_end) != checksum)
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
