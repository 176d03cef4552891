// The settings page's entry into the project's rules: one function that
// takes a request as JSON and answers in JSON. Everything the page shows
// comes from here (values, warnings, codes, words, previews, the file to
// save, what a preset or a code would change); the page's script only
// presents it.
//
// Texts travel as bytes (json.h): an answer is ASCII, every byte of a text
// above 0x7E a \u00XX of its own, and a request's \u00XX is that byte.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#define HQX_PAGE_EXPORT EMSCRIPTEN_KEEPALIVE
#else
#define HQX_PAGE_EXPORT  // a native build, for the fuzz target
#endif

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "colour_preview.h"
#include "config_warnings.h"
#include "frame/config_reader.h"
#include "json.h"
#include "mission_order_output.h"
#include "missions/mission_order.h"
#include "page_folder.h"
#include "pickups_report.h"
#include "setting_notes.h"
#include "settings_code.h"
#include "settings_words.h"
#include "vehicles/vehicle_classes.h"
#include "vehicles/world_vehicle_rules.h"

namespace {

// ---- Settings

const SettingKey* KeyNamed(std::string_view name) {
  for (const SettingKey& key : SettingKeys)
    if (key.name == name) return &key;
  return nullptr;
}

// Every setting's value in `s`, in table order.
std::vector<SettingValue> Values(const SettingsState& s) {
  std::vector<SettingValue> out;
  out.reserve(SettingKeys.size());
  size_t b = 0, i = 0, t = 0;
  for (const SettingKey& key : SettingKeys) switch (key.type) {
      case SettingType::kBoolean:
        out.emplace_back(s.booleans[b++]);
        break;
      case SettingType::kInteger:
        out.emplace_back(s.integers[i++]);
        break;
      case SettingType::kText:
        out.emplace_back(s.texts[t++]);
        break;
    }
  return out;
}

std::string ValueJson(const SettingValue& v) {
  if (const bool* b = std::get_if<bool>(&v)) return JsonBool(*b);
  if (const int32_t* n = std::get_if<int32_t>(&v)) return std::to_string(*n);
  return JsonText(std::get<std::string>(v));
}

// {"settings": {...}, "derived": {...}}, the settings in table order, as
// "harlequinox config --json" prints them.
std::string StateJson(const SettingsState& s) {
  const std::vector<SettingValue> values = Values(s);
  std::string out = "{\"settings\":{";
  for (size_t k = 0; k < SettingKeys.size(); ++k)
    out += (k ? "," : "") + JsonText(SettingKeys[k].name) + ":" + ValueJson(values[k]);
  out += "},\"derived\":{";
  for (size_t d = 0; d < kDerivedSettingCount; ++d)
    out += (d ? "," : "") + JsonText(DerivedSettings[d].name) + ":" + JsonBool(s.derived[d]);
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
  for (size_t d = 0; d < kDerivedSettingCount; ++d)
    if (derived != nullptr)
      if (const std::optional<bool> v = derived->Bool(DerivedSettings[d].name)) s.derived[d] = *v;
  return s;
}

// The settings whose value differs between `from` and `to`:
// [{"key": K, "from": V, "to": V}, ...] in table order.
std::string ChangesJson(const SettingsState& from, const SettingsState& to) {
  const std::vector<SettingValue> a = Values(from), b = Values(to);
  std::string out = "[";
  for (size_t k = 0; k < SettingKeys.size(); ++k) {
    if (a[k] == b[k]) continue;
    if (out.size() > 1) out += ',';
    out += "{\"key\":" + JsonText(SettingKeys[k].name) + ",\"from\":" + ValueJson(a[k]) +
           ",\"to\":" + ValueJson(b[k]) + "}";
  }
  return out + "]";
}

// The keys whose value differs from the default file's.
std::string ChangedJson(const SettingsState& s) {
  const std::vector<SettingValue> values = Values(s), defaults = Values(DefaultSettings());
  std::string out = "[";
  for (size_t k = 0; k < SettingKeys.size(); ++k)
    if (values[k] != defaults[k])
      out += (out.size() > 1 ? "," : "") + JsonText(SettingKeys[k].name);
  return out + "]";
}

// ---- Warnings

// The page lists this many groups at most; the tool's config lists all.
constexpr size_t kShownGroups = 100;

// The keys a warning is about: those it names in double quotes.
std::vector<std::string_view> KeysNamedIn(std::string_view message) {
  std::vector<std::string_view> keys;
  for (const SettingKey& key : SettingKeys) {
    for (size_t at = message.find(key.name); at != std::string_view::npos;
         at = message.find(key.name, at + 1))
      if (at > 0 && message[at - 1] == '"' && at + key.name.size() < message.size() &&
          message[at + key.name.size()] == '"') {
        keys.push_back(key.name);
        break;
      }
  }
  return keys;
}

// {"count": all warnings, "groups": [{"line": L, "message": M, "also": A,
// "count": N, "keys": [...]}, ...]}, the first kShownGroups groups of
// identical warnings, each with the words OtherLinesText gives.
std::string WarningsJson(const std::vector<ConfigWarning>& warnings) {
  std::vector<WarningGroup> groups = GroupWarnings(warnings);
  const size_t all = groups.size();
  if (groups.size() > kShownGroups) groups.resize(kShownGroups);
  return "{\"count\":" + std::to_string(warnings.size()) +
         ",\"group_count\":" + std::to_string(all) + ",\"groups\":" +
         JsonArray(groups,
                   [](const WarningGroup& g) {
                     return "{\"line\":" + std::to_string(g.lines.front()) +
                            ",\"message\":" + JsonText(g.message) +
                            ",\"also\":" + JsonText(OtherLinesText(g)) +
                            ",\"count\":" + std::to_string(g.lines.size()) + ",\"keys\":" +
                            JsonArray(KeysNamedIn(g.message),
                                      [](std::string_view k) { return JsonText(k); }) +
                            "}";
                   }) +
         "}";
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
    out += (i ? "," : "") + JsonText(notes[i].first) + ":" +
           JsonArray(notes[i].second, [](const std::string& m) { return JsonText(m); });
  return out + "}";
}

// ---- Previews

std::string MissionsJson() {
  const MissionSeedNotes seed = ConfiguredMissionSeed("the file Save writes");
  if (!seed.seed) return "{\"message\":" + JsonText(seed.no_seed) + "}";
  // The report's lines: "seed N", then "M -> R".
  const std::string report = MissionOrderReport(*seed.seed, false);
  std::vector<std::string> lines;
  for (size_t begin = report.find('\n') + 1; begin < report.size();) {
    const size_t end = report.find('\n', begin);
    lines.push_back(report.substr(begin, end - begin));
    begin = end + 1;
  }
  return "{\"seed\":" + std::to_string(*seed.seed) +
         ",\"notes\":" + JsonArray(seed.notes, [](const std::string& n) { return JsonText(n); }) +
         ",\"order\":" + JsonArray(lines, [](const std::string& l) { return JsonText(l); }) + "}";
}

// What the number of "ForcedVehicleID" is, as the plug-in's own lists know
// it; the models no list holds are left to the game's bike test.
std::string ForcedVehicleWords(int32_t model) {
  if (!IsVehicleModel(model))
    return model == 0 ? "0: no vehicle is forced"
                      : "not a vehicle model (130 to 236): no vehicle is forced";
  const std::string m = "model " + std::to_string(model) + ": ";
  if (IsCarModel(model)) return m + "a car";
  if (IsHeliModel(model)) return m + "a helicopter";
  if (IsBoatModel(model)) return m + "a boat";
  if (IsRCModel(model)) return m + "an RC toy";
  if (model == kAirTrainModel) return m + "the Air Train";
  if (model == kDeadDodoModel) return m + "the Dead Dodo";
  return m +
         "a bike or another vehicle the game tells apart itself (none of the plug-in's lists "
         "of cars, helicopters, boats and RC toys holds it)";
}

// ---- Presets

// The settings a preset leaves as the player has them, unless it names them:
// the seed texts, the save slot, the autosave, the credits and the replays.
constexpr std::string_view kPlayersOwn[] = {
    "MissionCustomSeed", "PickupsCustomSeed", "Slot",
    "Autosave",          "ModifyCredits",     "DisableReplays"};

struct Preset {
  std::string_view name;
  std::string_view about;
  // The switches set as in the default file; every other switch off and
  // every number as in the default file, but for kPlayersOwn. Empty: every
  // setting but those as in the default file.
  std::vector<std::string_view> kept;
};

const std::vector<Preset>& Presets() {
  static const std::vector<Preset> presets = {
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
  return presets;
}

SettingsState PresetState(const SettingsState& current, const Preset& p) {
  SettingsState s = current;
  const SettingsState& defaults = DefaultSettings();
  const std::vector<SettingValue> values = Values(defaults);
  for (size_t k = 0; k < SettingKeys.size(); ++k) {
    const SettingKey& key = SettingKeys[k];
    if (std::find(std::begin(kPlayersOwn), std::end(kPlayersOwn), key.name) !=
        std::end(kPlayersOwn))
      continue;
    const bool kept =
        p.kept.empty() || std::find(p.kept.begin(), p.kept.end(), key.name) != p.kept.end();
    SettingValue v = values[k];
    if (key.type == SettingType::kBoolean && !kept) v = false;
    s = ChangeSetting(s, key, v);
  }
  return s;
}

std::string PresetsJson() {
  return JsonArray(Presets(), [](const Preset& p) {
    return "{\"name\":" + JsonText(p.name) + ",\"about\":" + JsonText(p.about) + "}";
  });
}

// ---- The page's controls

// The page's sections in order, each with its title and its keys in table
// order: [{"title": T, "keys": [...]}, ...].
std::string GroupsJson() {
  std::string out = "[";
  for (size_t g = 0; g < SettingGroupTitles.size(); ++g) {
    out += (g ? "," : "") + ("{\"title\":" + JsonText(SettingGroupTitles[g])) + ",\"keys\":[";
    bool first = true;
    for (const SettingKey& key : SettingKeys) {
      if (size_t(key.group) != g) continue;
      out += (first ? "" : ",") + JsonText(key.name);
      first = false;
    }
    out += "]}";
  }
  return out + "]";
}

// The range a number field offers: the values the plug-in acts on, and 0
// for the two forced settings, where it means none.
struct NumberRange {
  std::string_view key;
  int32_t min;
  int32_t max;
};
constexpr NumberRange kNumberRanges[] = {
    {"ForcedVehicleID", 0, kLastVehicleModel},
    {"ForcedMission", 0, kLastOrderedMission},
    {"Slot", kFirstAutosaveSlot, kLastAutosaveSlot},
};

constexpr bool EveryNumberHasARange() {
  size_t found = 0;
  for (const SettingKey& key : SettingKeys) {
    if (key.type != SettingType::kInteger) continue;
    for (const NumberRange& r : kNumberRanges) found += r.key == key.name;
  }
  return found == kIntegerSettingCount && std::size(kNumberRanges) == kIntegerSettingCount;
}
static_assert(EveryNumberHasARange(), "a number setting has no range in kNumberRanges");

// {"Key": [min, max], ...}
std::string RangesJson() {
  std::string out = "{";
  for (const NumberRange& r : kNumberRanges)
    out += (out.size() > 1 ? "," : "") + JsonText(r.key) + ":[" + std::to_string(r.min) + "," +
           std::to_string(r.max) + "]";
  return out + "}";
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

// Everything the page shows for `state`; with `before`, what changed from
// it; with `opened`, the text it came from, whose warnings the page keeps
// in view until the player saves or opens another.
std::string View(const SettingsState& state, uint32_t colour_seed,
                 const SettingsState* before = nullptr, const std::string* opened = nullptr) {
  const std::string code = EncodeSettings(state);
  const std::variant<std::string, CodeError> file = ConfigFileFor(state);
  const std::string* saved = std::get_if<std::string>(&file);
  std::string out = "{\"state\":" + StateJson(state) + ",\"code\":" + JsonText(code) +
                    ",\"words\":" + JsonText(VerificationWords(state)) +
                    ",\"words_cover\":" + JsonText(WordsCoverage());
  std::vector<ConfigWarning> saved_warnings;
  if (saved != nullptr) {
    saved_warnings = ExplainConfig(*saved);
    out += ",\"file\":" + JsonText(*saved);
  } else {
    out += ",\"file_error\":" + JsonText(std::get<CodeError>(file).message);
  }
  if (opened != nullptr) out += ",\"opened\":" + WarningsJson(ExplainConfig(*opened));
  out += ",\"warnings\":" + WarningsJson(saved_warnings);
  if (before != nullptr) out += ",\"changes\":" + ChangesJson(*before, state);
  out += ",\"changed\":" + ChangedJson(state);
  ApplySettings(state);
  out += ",\"notes\":" + NotesJson(saved != nullptr ? *saved : std::string(), saved_warnings);
  out += ",\"missions\":" + MissionsJson();
  out += ",\"pickups\":" + JsonText(PickupsReport(20, false));
  out += ",\"forced_vehicle\":" + JsonText(ForcedVehicleWords(TrafficConfig.ForcedVehicleID));
  out += ",\"colours\":" + ColoursJson(colour_seed);
  ResetSettings();
  return out + "}";
}

std::string Error(std::string_view message) { return "{\"error\":" + JsonText(message) + "}"; }

std::string Answer(std::string_view request_text) {
  const JsonRead read = ReadJson(request_text);
  if (!read.document || read.document->kind != Json::Kind::kObject) return Error(read.error);
  const Json& request = *read.document;
  const std::string* op = request.Text("op");
  if (op == nullptr) return Error("the request names no op");
  const std::string_view name = *op;
  const uint32_t colour_seed = Number(request, "colour_seed");
  const std::string* text = request.Text("text");

  if (name == "open") {
    if (text == nullptr) return Error("open takes a text");
    return View(ReadSettings(*text), colour_seed, nullptr, text);
  }
  if (name == "presets")
    return "{\"presets\":" + PresetsJson() + ",\"groups\":" + GroupsJson() +
           ",\"ranges\":" + RangesJson() + "}";
  if (name == "doctor") return DoctorJson(request);
  const SettingsState state = StateFrom(request.Get("state"));
  if (name == "defaults") return View(DefaultSettings(), colour_seed, &state);
  if (name == "code") {
    const std::string* code = request.Text("code");
    if (code == nullptr) return Error("code takes a code");
    const std::variant<SettingsState, CodeError> decoded = DecodeSettings(*code);
    if (const CodeError* e = std::get_if<CodeError>(&decoded)) return Error(e->message);
    return View(std::get<SettingsState>(decoded), colour_seed, &state);
  }
  if (name == "view") return View(state, colour_seed);
  if (name == "preset") {
    const Json* which = request.Get("preset");
    const size_t n = which != nullptr ? Word(*which) : Presets().size();
    if (which == nullptr || which->kind != Json::Kind::kNumber || n >= Presets().size())
      return Error("preset takes the number of a preset");
    return View(PresetState(state, Presets()[n]), colour_seed, &state);
  }
  const std::string* key_name = request.Text("key");
  const SettingKey* key = key_name != nullptr ? KeyNamed(*key_name) : nullptr;
  if (name == "reset") {
    if (key == nullptr) return Error("reset takes a key");
    return View(ChangeSetting(state, *key, Values(DefaultSettings())[key - SettingKeys.data()]),
                colour_seed, &state);
  }
  if (name == "set") {
    const Json* value = request.Get("value");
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
    return View(ChangeSetting(state, *key, v), colour_seed);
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
    return View(s, colour_seed, &state);
  }
  return Error("unknown op");
}

}  // namespace

// The page's one call: a request as JSON in, the answer as JSON out (valid
// until the next call).
extern "C" HQX_PAGE_EXPORT const char* hqx_call(const char* request) {
  static std::string answer;
  answer = Answer(request);
  PageBuffers().clear();
  return answer.c_str();
}

// Room for `size` bytes that the next hqx_call can name by number (the
// first is 0, then 1, ...); the call releases them all.
extern "C" HQX_PAGE_EXPORT uint8_t* hqx_buffer(size_t size) {
  std::vector<uint8_t>& b = PageBuffers().emplace_back(size);
  return b.data();
}
