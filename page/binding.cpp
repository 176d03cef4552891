// The settings page's entry into the project's rules: one function that
// takes a request as JSON and answers in JSON. Everything the page shows
// comes from here (values, warnings, codes, words, previews, the file to
// save); the page's script only presents it.
//
// Texts travel as bytes: a byte above 0x7F is the code point U+0080..U+00FF
// of the same number, in both directions.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#define HQX_PAGE_EXPORT EMSCRIPTEN_KEEPALIVE
#else
#define HQX_PAGE_EXPORT  // a native build, for the fuzz target
#endif

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "colours/colour_draws.h"
#include "config_warnings.h"
#include "doctor_checks.h"
#include "frame/config_reader.h"
#include "frame/random.h"
#include "mission_order_output.h"
#include "pickups_report.h"
#include "quoting.h"
#include "setting_notes.h"
#include "settings_code.h"
#include "settings_words.h"

namespace {

// ---- Reading JSON

struct Json {
  enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject } kind = Kind::kNull;
  bool boolean = false;
  double number = 0;
  std::string text;
  std::vector<Json> items;
  std::vector<std::string> names;  // of an object's members, in order
  std::vector<Json> values;        // the members' values, one per name

  const Json* Get(std::string_view name) const {
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == name) return &values[i];
    return nullptr;
  }
};

class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : text_(text) {}

  std::optional<Json> Document() {
    std::optional<Json> v = Value(0);
    Blanks();
    if (!v || at_ != text_.size()) return std::nullopt;
    return v;
  }

 private:
  static constexpr int kDeepest = 16;

  void Blanks() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t'))
      ++at_;
  }
  bool Eat(char c) {
    Blanks();
    if (at_ < text_.size() && text_[at_] == c) return ++at_, true;
    return false;
  }
  bool Word(std::string_view w) {
    if (text_.substr(at_).starts_with(w)) return at_ += w.size(), true;
    return false;
  }

  std::optional<std::string> String() {
    if (!Eat('"')) return std::nullopt;
    std::string out;
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '"') return out;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_ == text_.size()) return std::nullopt;
      const char e = text_[at_++];
      switch (e) {
        case '"':
        case '\\':
        case '/':
          out += e;
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          if (text_.size() - at_ < 4) return std::nullopt;
          unsigned v = 0;
          for (int i = 0; i < 4; ++i) {
            const char h = text_[at_++];
            v <<= 4;
            if (h >= '0' && h <= '9')
              v |= static_cast<unsigned>(h - '0');
            else if (h >= 'a' && h <= 'f')
              v |= static_cast<unsigned>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F')
              v |= static_cast<unsigned>(h - 'A' + 10);
            else
              return std::nullopt;
          }
          if (v > 0xFF) return std::nullopt;  // texts are bytes
          out += static_cast<char>(v);
          break;
        }
        default:
          return std::nullopt;
      }
    }
    return std::nullopt;
  }

  std::optional<Json> Value(int depth) {
    if (depth > kDeepest) return std::nullopt;
    Blanks();
    if (at_ == text_.size()) return std::nullopt;
    Json v;
    const char c = text_[at_];
    if (c == '"') {
      std::optional<std::string> s = String();
      if (!s) return std::nullopt;
      v.kind = Json::Kind::kString;
      v.text = std::move(*s);
    } else if (c == '{') {
      ++at_;
      v.kind = Json::Kind::kObject;
      if (Eat('}')) return v;
      do {
        std::optional<std::string> name = String();
        if (!name || !Eat(':')) return std::nullopt;
        std::optional<Json> member = Value(depth + 1);
        if (!member) return std::nullopt;
        v.names.push_back(std::move(*name));
        v.values.push_back(std::move(*member));
      } while (Eat(','));
      if (!Eat('}')) return std::nullopt;
    } else if (c == '[') {
      ++at_;
      v.kind = Json::Kind::kArray;
      if (Eat(']')) return v;
      do {
        std::optional<Json> item = Value(depth + 1);
        if (!item) return std::nullopt;
        v.items.push_back(std::move(*item));
      } while (Eat(','));
      if (!Eat(']')) return std::nullopt;
    } else if (Word("true")) {
      v.kind = Json::Kind::kBool;
      v.boolean = true;
    } else if (Word("false")) {
      v.kind = Json::Kind::kBool;
    } else if (Word("null")) {
    } else {
      char* end = nullptr;
      const std::string copy(text_.substr(at_, 32));
      v.number = std::strtod(copy.c_str(), &end);
      const size_t used = static_cast<size_t>(end - copy.c_str());
      if (used == 0) return std::nullopt;
      at_ += used;
      v.kind = Json::Kind::kNumber;
    }
    return v;
  }

  std::string_view text_;
  size_t at_ = 0;
};

// ---- Writing JSON

std::string Bool(bool b) { return b ? "true" : "false"; }

template <typename T, typename F>
std::string Array(const std::vector<T>& items, F each) {
  std::string out = "[";
  for (size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + each(items[i]);
  return out + "]";
}

// ---- Settings

const SettingKey* KeyNamed(std::string_view name) {
  for (const SettingKey& key : SettingKeys)
    if (key.name == name) return &key;
  return nullptr;
}

constexpr std::array<std::string_view, kDerivedSettingCount> kDerivedNames = {
    "ForcedVehicleSet", "MissionCustomSeedSet", "PickupsCustomSeedSet"};

// {"settings": {...}, "derived": {...}}, the settings in table order, as
// "harlequinox config --json" prints them.
std::string StateJson(const SettingsState& s) {
  std::string out = "{\"settings\":{";
  size_t b = 0, i = 0, t = 0;
  for (size_t k = 0; k < SettingKeys.size(); ++k) {
    const SettingKey& key = SettingKeys[k];
    out += (k ? "," : "") + QuotedText(key.name) + ":";
    switch (key.type) {
      case SettingType::kBoolean:
        out += Bool(s.booleans[b++]);
        break;
      case SettingType::kInteger:
        out += std::to_string(s.integers[i++]);
        break;
      case SettingType::kText:
        out += QuotedText(s.texts[t++]);
        break;
    }
  }
  out += "},\"derived\":{";
  for (size_t d = 0; d < kDerivedSettingCount; ++d)
    out += (d ? "," : "") + QuotedText(kDerivedNames[d]) + ":" + Bool(s.derived[d]);
  return out + "}}";
}

// The state a page sent back; every value missing or of the wrong kind is
// the default file's.
SettingsState StateFrom(const Json* json) {
  SettingsState s = DefaultSettings();
  if (json == nullptr) return s;
  const Json* settings = json->Get("settings");
  const Json* derived = json->Get("derived");
  size_t b = 0, i = 0, t = 0;
  for (const SettingKey& key : SettingKeys) {
    const Json* v = settings != nullptr ? settings->Get(key.name) : nullptr;
    switch (key.type) {
      case SettingType::kBoolean:
        if (v != nullptr && v->kind == Json::Kind::kBool) s.booleans[b] = v->boolean;
        ++b;
        break;
      case SettingType::kInteger:
        if (v != nullptr && v->kind == Json::Kind::kNumber && v->number >= -2147483648.0 &&
            v->number <= 2147483647.0)
          s.integers[i] = static_cast<int32_t>(v->number);
        ++i;
        break;
      case SettingType::kText:
        if (v != nullptr && v->kind == Json::Kind::kString) s.texts[t] = v->text;
        ++t;
        break;
    }
  }
  for (size_t d = 0; d < kDerivedSettingCount; ++d) {
    const Json* v = derived != nullptr ? derived->Get(kDerivedNames[d]) : nullptr;
    if (v != nullptr && v->kind == Json::Kind::kBool) s.derived[d] = v->boolean;
  }
  return s;
}

std::string WarningsJson(const std::vector<ConfigWarning>& warnings) {
  return Array(warnings, [](const ConfigWarning& w) {
    return "{\"line\":" + std::to_string(w.line) + ",\"message\":" + QuotedText(w.message) + "}";
  });
}

// Each warning about the file that Save writes, under the key whose own
// line it names (every setting of that file stands on a line that begins
// with its key), and the notes of settings idle under the current ones.
std::string NotesJson(const std::string& file, const std::vector<ConfigWarning>& warnings) {
  std::vector<std::string_view> lines;
  for (size_t begin = 0; begin <= file.size();) {
    size_t end = file.find('\n', begin);
    if (end == std::string::npos) end = file.size();
    lines.push_back(std::string_view(file).substr(begin, end - begin));
    begin = end + 1;
  }
  // The keys in the order their first note came.
  std::vector<std::pair<std::string_view, std::vector<std::string>>> notes;
  const auto notes_of = [&notes](std::string_view key) -> std::vector<std::string>& {
    auto it = notes.begin();
    while (it != notes.end() && it->first != key) ++it;
    if (it == notes.end()) it = notes.insert(notes.end(), {key, {}});
    return it->second;
  };
  for (const ConfigWarning& w : warnings) {
    if (w.line == 0 || w.line > lines.size()) continue;
    for (const SettingKey& key : SettingKeys)
      if (lines[w.line - 1].starts_with(key.name)) notes_of(key.name).push_back(w.message);
  }
  for (SettingNote& n : IdleSettingNotes()) notes_of(n.key).push_back(std::move(n.message));
  std::string out = "{";
  for (size_t i = 0; i < notes.size(); ++i)
    out += (i ? "," : "") + QuotedText(notes[i].first) + ":" +
           Array(notes[i].second, [](const std::string& m) { return QuotedText(m); });
  return out + "}";
}

std::string MissionsJson() {
  const MissionSeedNotes seed = ConfiguredMissionSeed("these settings");
  if (!seed.seed) return "{\"message\":" + QuotedText(seed.no_seed) + "}";
  // The report's lines: "seed N", then "M -> R".
  const std::string report = MissionOrderReport(*seed.seed, false);
  std::vector<std::string> lines;
  for (size_t begin = report.find('\n') + 1; begin < report.size();) {
    const size_t end = report.find('\n', begin);
    lines.push_back(report.substr(begin, end - begin));
    begin = end + 1;
  }
  return "{\"seed\":" + std::to_string(*seed.seed) +
         ",\"notes\":" + Array(seed.notes, [](const std::string& n) { return QuotedText(n); }) +
         ",\"order\":" + Array(lines, [](const std::string& l) { return QuotedText(l); }) + "}";
}

// ---- Colours

std::string Swatch(int32_t r, int32_t g, int32_t b) {
  return "[" + std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b) + "]";
}

constexpr int kSwatches = 12;

std::string RandomSwatches(bool vivid) {
  std::string out = "[";
  for (int i = 0; i < kSwatches; ++i) {
    if (vivid) {
      const Rgba c = VibrantColour();
      out += (i ? "," : "") + Swatch(c.red, c.green, c.blue);
    } else {
      const Rgb c = RandomColour();
      out += (i ? "," : "") + Swatch(c.red, c.green, c.blue);
    }
  }
  return out + "]";
}

// One host colour through the rainbow, a swatch every 300 ms: a full turn
// of the hue takes 3.6 seconds.
std::string RainbowSwatches(uint32_t r, uint32_t g, uint32_t b) {
  std::string out = "[";
  for (int i = 0; i < kSwatches; ++i) {
    const Rgb c = RainbowColourAt(r, g, b, 300.0 * i);
    out += (i ? "," : "") + Swatch(c.red, c.green, c.blue);
  }
  return out + "]";
}

struct ColourRow {
  std::string_view setting;
  std::string mode;
  std::string swatches;  // JSON; "[]" when the host's colours stand
};

// The colours each colour setting gives under the current settings, drawn
// with the plug-in's generators from the engine seeded with `seed`.
std::string ColoursJson(uint32_t seed) {
  SeedRandomEngine(seed);
  const ColourSettings& c = ColourConfig;
  std::vector<ColourRow> rows;
  rows.push_back({"RandomizeVehicleColours",
                  c.RandomizeVehicleColours ? "random paint" : "the game's own paint",
                  c.RandomizeVehicleColours ? RandomSwatches(false) : "[]"});
  const char* hud = !c.RandomizeHUDColours      ? "the game's own colours"
                    : c.RainbowHUDColours       ? "cycling through the rainbow"
                    : c.VibrantStaticHUDColours ? "one vivid colour per colour of the game"
                                                : "one random colour per colour of the game";
  rows.push_back({"RandomizeHUDColours", hud,
                  !c.RandomizeHUDColours ? "[]"
                  : c.RainbowHUDColours  ? RainbowSwatches(40, 120, 200)
                                         : RandomSwatches(c.VibrantStaticHUDColours)});
  struct Effect {
    std::string_view setting;
    bool on;
    bool still;
  };
  // The scope's static mode also holds the marker glows.
  const Effect effects[] = {
      {"RandomizeMarkerColours", c.RandomizeMarkerColours, c.StaticMarkerColours},
      {"RandomizePickupColours", c.RandomizePickupColours, c.StaticPickupColours},
      {"RandomizeLazerScopeColour", c.RandomizeLazerScopeColour, c.StaticLazerScopeColours},
      {"RandomizeExplosionColours", c.RandomizeExplosionColours, c.StaticExplosionColours},
  };
  for (const Effect& e : effects)
    rows.push_back({e.setting,
                    !e.on     ? "the game's own colours"
                    : e.still ? "one random colour each"
                              : "cycling through the rainbow",
                    !e.on     ? "[]"
                    : e.still ? RandomSwatches(false)
                              : RainbowSwatches(200, 40, 40)});
  return Array(rows, [](const ColourRow& r) {
    return "{\"setting\":" + QuotedText(r.setting) + ",\"mode\":" + QuotedText(r.mode) +
           ",\"swatches\":" + r.swatches + "}";
  });
}

// ---- Presets: each a settings code, everything experimental or risky off

struct Preset {
  std::string_view name;
  std::string_view about;
  // The switches kept as in the default file; every other switch off.
  // Empty: the default file as it is.
  std::vector<std::string_view> kept;
};

SettingsState PresetState(const Preset& p) {
  if (p.kept.empty()) return DefaultSettings();
  SettingsState s = DefaultSettings();
  size_t b = 0;
  for (const SettingKey& key : SettingKeys) {
    if (key.type != SettingType::kBoolean) continue;
    bool kept = false;
    for (std::string_view k : p.kept) kept = kept || k == key.name;
    if (!kept) s.booleans[b] = false;
    ++b;
  }
  return s;
}

std::string PresetsJson() {
  const std::vector<Preset> presets = {
      {"Everything safe", "every randomizer on, the experimental and risky switches off", {}},
      {"Story order only", "only the mission order is randomized", {"MissionRandomizer"}},
      {"Looks only",
       "only colours change",
       {"RandomizeVehicleColours", "RandomizeHUDColours", "RandomizeMarkerColours",
        "RandomizePickupColours", "RandomizeLazerScopeColour", "RandomizeExplosionColours"}},
      {"Vehicles only",
       "mission, RC, parked and traffic vehicles",
       {"ScriptVehiclesRandomizer", "OffroadMissions", "RCMissions", "ChopperCheckpoints",
        "PizzaBoy", "RandomizeRCVehicles", "ParkedVehiclesRandomizer", "TrafficRandomizer",
        "RandomizeScriptedCopCars", "RandomizeRoadblocks", "EnableCars", "EnableBikes", "EnableRC",
        "EnableBoats", "EnableHelis", "EnableDeadDodo", "EnableAirTrain"}},
      {"Characters and voices",
       "player, people, cutscenes and voice lines",
       {"PlayerRandomizer", "RandomizePlayerOutfits", "IncludeSpecialModels", "RandomizeOnFades",
        "PedRandomizer", "IncludePlayerModels", "RandomizeGenericPeds", "RandomizeCopPeds",
        "CutsceneRandomizer", "VoiceLineRandomizer", "MatchSubtitles", "LoopPhoneRingtone"}},
  };
  return Array(presets, [](const Preset& p) {
    return "{\"name\":" + QuotedText(p.name) + ",\"about\":" + QuotedText(p.about) +
           ",\"code\":" + QuotedText(EncodeSettings(PresetState(p))) + "}";
  });
}

// ---- The doctor's checks on the files of a folder the browser opened

// The bytes the page handed over for this call (hqx_buffer), by number.
std::vector<std::vector<uint8_t>>& Buffers() {
  static std::vector<std::vector<uint8_t>> buffers;
  return buffers;
}

class PageFolder final : public DoctorFolder {
 public:
  // `request`: {"files": [{"name": N, "buffer": B}, {"name": N}, ...],
  // "data_folder": bool, "data": {"config.cfg": B, ...}, "writable": bool}
  // where B numbers a buffer; a file without one was not read.
  explicit PageFolder(const Json& request) {
    if (const Json* files = request.Get("files"); files != nullptr)
      for (const Json& f : files->items) {
        const Json* name = f.Get("name");
        if (name == nullptr || name->kind != Json::Kind::kString) continue;
        names_.push_back(name->text);
        entries_.push_back({name->text, BufferOf(f.Get("buffer"))});
      }
    std::sort(names_.begin(), names_.end());
    const Json* data_folder = request.Get("data_folder");
    data_folder_ =
        data_folder != nullptr && data_folder->kind == Json::Kind::kBool && data_folder->boolean;
    if (const Json* data = request.Get("data"); data != nullptr && data_folder_)
      for (size_t i = 0; i < data->names.size(); ++i)
        entries_.push_back({"harlequinox/" + data->names[i], BufferOf(&data->values[i])});
    if (const Json* w = request.Get("writable"); w != nullptr && w->kind == Json::Kind::kBool)
      writable_ = w->boolean;
  }

  std::optional<std::string> AbsolutePath() override { return std::nullopt; }
  std::vector<std::string> FileNames() override { return names_; }
  FolderEntry Kind(std::string_view path) override {
    if (path == "harlequinox") return {data_folder_ ? EntryKind::kFolder : EntryKind::kMissing, {}};
    return {Find(path) != nullptr ? EntryKind::kFile : EntryKind::kMissing, {}};
  }
  std::optional<uint64_t> Size(std::string_view path) override {
    const Entry* e = Find(path);
    if (e == nullptr || e->bytes == nullptr) return std::nullopt;
    return e->bytes->size();
  }
  FileRead ReadAt(std::string_view path, uint64_t offset, size_t count) override {
    const Entry* e = Find(path);
    if (e == nullptr || e->bytes == nullptr) return {{}, "the page did not read it"};
    const std::vector<uint8_t>& b = *e->bytes;
    if (offset >= b.size()) return {};
    const size_t n = static_cast<size_t>(std::min<uint64_t>(count, b.size() - offset));
    return {std::string(reinterpret_cast<const char*>(b.data()) + offset, n), {}};
  }
  std::optional<bool> Writable(std::string_view) override { return writable_; }

 private:
  struct Entry {
    std::string path;
    const std::vector<uint8_t>* bytes;  // null when not read
  };
  static const std::vector<uint8_t>* BufferOf(const Json* v) {
    if (v == nullptr || v->kind != Json::Kind::kNumber) return nullptr;
    const std::vector<std::vector<uint8_t>>& buffers = Buffers();
    if (!(v->number >= 0 && v->number < static_cast<double>(buffers.size()))) return nullptr;
    return &buffers[static_cast<size_t>(v->number)];
  }
  const Entry* Find(std::string_view path) const {
    for (const Entry& e : entries_)
      if (e.path == path) return &e;
    return nullptr;
  }

  std::vector<std::string> names_;
  std::vector<Entry> entries_;
  bool data_folder_ = false;
  std::optional<bool> writable_;
};

std::string DoctorJson(const Json& request) {
  PageFolder folder(request);
  const std::vector<DoctorCheck> checks = RunDoctorChecks(folder);
  ResetSettings();
  return "{\"checks\":" +
         Array(checks,
               [](const DoctorCheck& c) {
                 return "{\"check\":" + QuotedText(c.name) + ",\"status\":\"" +
                        CheckStatusText(c.status) + "\",\"message\":" + QuotedText(c.message) + "}";
               }) +
         ",\"verdict\":" + QuotedText(DoctorVerdict(checks)) + "}";
}

// ---- Answers

// A number 0 to 2^32 - 1 as its 32 bits; 0 for anything else.
uint32_t Word(const Json& v) {
  if (v.kind != Json::Kind::kNumber || !(v.number >= 0 && v.number <= 4294967295.0)) return 0;
  return static_cast<uint32_t>(v.number);
}

uint32_t Number(const Json& request, std::string_view name) {
  const Json* v = request.Get(name);
  return v != nullptr ? Word(*v) : 0;
}

// Everything the page shows for `state`. `opened`: the text it came from,
// whose warnings are shown; otherwise those of the file Save writes.
std::string View(const SettingsState& state, const std::string* opened, uint32_t colour_seed) {
  const std::string code = EncodeSettings(state);
  const std::variant<std::string, CodeError> file = ConfigFileFor(state);
  const std::string* saved = std::get_if<std::string>(&file);
  std::string out = "{\"state\":" + StateJson(state) + ",\"code\":" + QuotedText(code) +
                    ",\"words\":" + QuotedText(VerificationWords(state));
  std::vector<ConfigWarning> saved_warnings;
  if (saved != nullptr) {
    saved_warnings = ExplainConfig(*saved);
    out += ",\"file\":" + QuotedText(*saved);
  } else {
    out += ",\"file_error\":" + QuotedText(std::get<CodeError>(file).message);
  }
  out += ",\"warnings_of\":" + std::string(opened != nullptr ? "\"opened\"" : "\"saved\"");
  out +=
      ",\"warnings\":" + WarningsJson(opened != nullptr ? ExplainConfig(*opened) : saved_warnings);
  ApplySettings(state);
  out += ",\"notes\":" + NotesJson(saved != nullptr ? *saved : std::string(), saved_warnings);
  out += ",\"missions\":" + MissionsJson();
  out += ",\"pickups\":" + QuotedText(PickupsReport(20, false));
  out += ",\"colours\":" + ColoursJson(colour_seed);
  ResetSettings();
  return out + "}";
}

std::string Error(std::string_view message) { return "{\"error\":" + QuotedText(message) + "}"; }

std::string Answer(std::string_view request_text) {
  const std::optional<Json> parsed = JsonReader(request_text).Document();
  if (!parsed || parsed->kind != Json::Kind::kObject) return Error("the request is not JSON");
  const Json& request = *parsed;
  const Json* op = request.Get("op");
  if (op == nullptr || op->kind != Json::Kind::kString) return Error("the request names no op");
  const std::string_view name = op->text;
  const uint32_t colour_seed = Number(request, "colour_seed");
  const Json* text = request.Get("text");

  if (name == "open") {
    if (text == nullptr || text->kind != Json::Kind::kString) return Error("open takes a text");
    return View(ReadSettings(text->text), &text->text, colour_seed);
  }
  if (name == "defaults") {
    const std::string defaults(DefaultConfigText);
    return View(ReadSettings(defaults), &defaults, colour_seed);
  }
  if (name == "code") {
    const Json* code = request.Get("code");
    if (code == nullptr || code->kind != Json::Kind::kString) return Error("code takes a code");
    const std::variant<SettingsState, CodeError> decoded = DecodeSettings(code->text);
    if (const CodeError* e = std::get_if<CodeError>(&decoded)) return Error(e->message);
    return View(std::get<SettingsState>(decoded), nullptr, colour_seed);
  }
  const SettingsState state = StateFrom(request.Get("state"));
  if (name == "view")
    return View(state, text != nullptr && text->kind == Json::Kind::kString ? &text->text : nullptr,
                colour_seed);
  if (name == "set") {
    const Json* key_name = request.Get("key");
    const Json* value = request.Get("value");
    const SettingKey* key = key_name != nullptr && key_name->kind == Json::Kind::kString
                                ? KeyNamed(key_name->text)
                                : nullptr;
    if (key == nullptr || value == nullptr) return Error("set takes a key and a value");
    SettingValue v;
    if (value->kind == Json::Kind::kBool)
      v = value->boolean;
    else if (value->kind == Json::Kind::kString)
      v = value->text;
    else if (value->kind == Json::Kind::kNumber && value->number >= -2147483648.0 &&
             value->number <= 2147483647.0 && value->number == static_cast<int32_t>(value->number))
      v = static_cast<int32_t>(value->number);
    else
      return Error("the value is not one a setting takes");
    return View(ChangeSetting(state, *key, v), nullptr, colour_seed);
  }
  if (name == "new-seed") {
    const Json* random = request.Get("random");
    std::array<uint32_t, 2 * kSeedPhraseWordCount> r{};
    if (random == nullptr || random->kind != Json::Kind::kArray || random->items.size() != r.size())
      return Error("new-seed takes six random numbers");
    for (size_t i = 0; i < r.size(); ++i) r[i] = Word(random->items[i]);
    SettingsState s = ChangeSetting(state, *KeyNamed("MissionCustomSeed"),
                                    SeedPhrase(std::span<const uint32_t, kSeedPhraseWordCount>(
                                        r.data(), kSeedPhraseWordCount)));
    ApplySettings(s);
    const bool pickups = PickupConfig.PickupsRandomizer;
    ResetSettings();
    if (pickups)
      s = ChangeSetting(s, *KeyNamed("PickupsCustomSeed"),
                        SeedPhrase(std::span<const uint32_t, kSeedPhraseWordCount>(
                            r.data() + kSeedPhraseWordCount, kSeedPhraseWordCount)));
    return View(s, nullptr, colour_seed);
  }
  if (name == "presets") return "{\"presets\":" + PresetsJson() + "}";
  if (name == "doctor") return DoctorJson(request);
  return Error("unknown op");
}

}  // namespace

// The page's one call: a request as JSON in, the answer as JSON out (valid
// until the next call).
extern "C" HQX_PAGE_EXPORT const char* hqx_call(const char* request) {
  static std::string answer;
  answer = Answer(request);
  Buffers().clear();
  return answer.c_str();
}

// Room for `size` bytes that the next hqx_call can name by number (the
// first is 0, then 1, ...); the call releases them all.
extern "C" HQX_PAGE_EXPORT uint8_t* hqx_buffer(size_t size) {
  std::vector<uint8_t>& b = Buffers().emplace_back(size);
  return b.data();
}
