// harlequinox config: what a config.cfg gives the plug-in, read with the
// plug-in's own reader, and warnings about the lines the plug-in would read
// differently from what the player probably meant (it says nothing itself).
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "colour_switch_warnings.h"
#include "command_io.h"
#include "commands.h"
#include "config_warnings.h"
#include "edit_distance.h"
#include "frame/config_reader.h"
#include "quoting.h"

namespace {

constexpr const char* kUsage =
    "usage: harlequinox config FILE [--json]\n"
    "\n"
    "Reads FILE (a config.cfg) with exactly the plug-in's rules and prints every\n"
    "setting it ends up with, one per line as \"Key = value\", then the derived\n"
    "settings. Lines the plug-in would ignore or read differently from what\n"
    "they seem to say are reported on standard error as FILE:LINE: message.\n"
    "\n"
    "  --json   print {\"settings\": {...}, \"derived\": {...}} instead; the\n"
    "           settings in the order of the settings table\n"
    "  --help   print this help\n"
    "\n"
    "Texts are printed in double quotes: printable ASCII as itself with \\\" and\n"
    "\\\\ escaped, every other byte as \\u00XX (two upper-case hex digits).\n"
    "\n"
    "Exit status: 0 when FILE was read (warnings or not), 1 when it cannot be\n"
    "read, 2 on wrong usage.\n";

std::string ValueText(const SettingKey& key) {
  switch (key.type) {
    case SettingType::kBoolean:
      return *key.boolean ? "true" : "false";
    case SettingType::kInteger:
      return std::to_string(*key.integer);
    case SettingType::kText:
      return QuotedText(*key.text);
  }
  return {};
}

struct Derived {
  const char* name;
  const bool* value;
};
constexpr Derived kDerived[] = {
    {"ForcedVehicleSet", &TrafficConfig.ForcedVehicleSet},
    {"MissionCustomSeedSet", &MissionConfig.MissionCustomSeedSet},
    {"PickupsCustomSeedSet", &PickupConfig.PickupsCustomSeedSet},
};

// ---- Diagnostics

constexpr char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr bool IsIdentifierStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
constexpr bool IsIdentifierChar(char c) { return IsIdentifierStart(c) || (c >= '0' && c <= '9'); }
constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool ContainsIgnoringCase(std::string_view text, std::string_view word) {
  return std::search(text.begin(), text.end(), word.begin(), word.end(),
                     [](char a, char b) { return Lower(a) == Lower(b); }) != text.end();
}

// A comment as the player sees it: the line's first non-blank byte is '#'.
bool LooksLikeComment(std::string_view line) {
  const size_t first = line.find_first_not_of(" \t");
  return first != std::string_view::npos && line[first] == '#';
}

// "Word = ...": the word, when the line looks like it sets a setting.
std::optional<std::string_view> AssignedWord(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && IsBlank(line[i])) ++i;
  if (i == line.size() || !IsIdentifierStart(line[i])) return std::nullopt;
  const size_t begin = i;
  while (i < line.size() && IsIdentifierChar(line[i])) ++i;
  const std::string_view word = line.substr(begin, i - begin);
  while (i < line.size() && IsBlank(line[i])) ++i;
  if (i == line.size() || line[i] != '=') return std::nullopt;
  return word;
}

// The key a misspelt word most likely meant; none when no key is close.
std::optional<std::string_view> NearestKey(std::string_view word) {
  constexpr size_t kLongestWorthTrying = 64;  // every key is far shorter
  if (word.size() > kLongestWorthTrying) return std::nullopt;
  std::optional<std::string_view> best;
  size_t best_distance = std::max<size_t>(1, word.size() / 3) + 1;
  for (const SettingKey& key : SettingKeys) {
    const size_t d = EditDistance(word, key.name);
    if (d < best_distance) {
      best_distance = d;
      best = key.name;
    }
  }
  return best;
}

using Diagnostic = ConfigWarning;

class Explainer final : public ConfigObserver {
 public:
  void KeyMatched(size_t line_number, std::string_view line, const SettingKey& key,
                  std::optional<int32_t> number) override {
    const std::string name = "\"" + std::string(key.name) + "\"";
    const bool comment = LooksLikeComment(line);
    // An integer line that yields no number leaves the setting as an
    // earlier line left it, so it is not the line that sets it.
    if (key.type != SettingType::kInteger || number)
      last_[&key - SettingKeys.data()] = {line_number, comment};
    if (key.type == SettingType::kBoolean && *key.boolean)
      last_true_[&key - SettingKeys.data()] = line_number;
    switch (key.type) {
      case SettingType::kBoolean:
        if (!*key.boolean && ContainsIgnoringCase(line, "true"))
          Add(line_number, name + " reads as false: only \"true\" in lower case switches it on");
        break;
      case SettingType::kInteger:
        if (!number) {
          if (!comment)
            Add(line_number,
                name + " takes no number from this line (write \"" + std::string(key.name) +
                    " = 8\", with blanks around \"=\"); it stays " + std::to_string(*key.integer));
          break;
        }
        CheckNumber(line_number, key, name, *number);
        break;
      case SettingType::kText:
        break;
    }
  }

  void LineRead(size_t line_number, std::string_view line, int keys_matched) override {
    if (keys_matched != 0) return;
    const std::optional<std::string_view> word = AssignedWord(line);
    if (!word) return;
    std::string message = "\"" + std::string(*word) + "\" is not a setting; the line sets nothing";
    if (const std::optional<std::string_view> key = NearestKey(*word))
      message += "; did you mean \"" + std::string(*key) + "\"?";
    Add(line_number, std::move(message));
  }

  // The warnings, in line order, once the whole file is read.
  std::vector<Diagnostic> Finish() {
    for (size_t i = 0; i < SettingKeys.size(); ++i) {
      if (!last_[i].comment) continue;
      const SettingKey& key = SettingKeys[i];
      Add(last_[i].line, "this line starts with \"#\" but still sets \"" + std::string(key.name) +
                             "\" (to " + ValueText(key) +
                             "): every line that names a key sets it, and this is the last one");
    }
    for (SwitchWarning& w : ColourSwitchWarnings([this](std::string_view name) {
           for (size_t i = 0; i < SettingKeys.size(); ++i)
             if (SettingKeys[i].name == name) return last_true_[i];
           return size_t{0};
         }))
      Add(w.line, std::move(w.message));
    AddTrafficWarnings();
    std::stable_sort(diagnostics_.begin(), diagnostics_.end(),
                     [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; });
    return std::move(diagnostics_);
  }

 private:
  void Add(size_t line, std::string message) { diagnostics_.push_back({line, std::move(message)}); }

  size_t LastLineOf(const bool* setting) const {
    for (size_t i = 0; i < SettingKeys.size(); ++i)
      if (SettingKeys[i].boolean == setting) return last_[i].line;
    return 0;
  }

  // Keys whose effect depends on others, judged by the values they end with.
  void AddTrafficWarnings() {
    const TrafficSettings& t = TrafficConfig;
    if (t.TrafficRandomizer && !t.EnableCars && !t.EnableBikes && !t.EnableRC && !t.EnableBoats &&
        !t.EnableHelis && !t.EnableDeadDodo && !t.EnableAirTrain)
      Add(LastLineOf(&t.TrafficRandomizer),
          "\"TrafficRandomizer\" is on, but every Enable key for traffic is off: traffic has no "
          "kind of vehicle to choose from");
    if (t.TrafficRandomizer) return;
    for (const auto& [name, value] :
         {std::pair{"RandomizeScriptedCopCars", &t.RandomizeScriptedCopCars},
          std::pair{"RandomizeRoadblocks", &t.RandomizeRoadblocks}})
      if (*value)
        Add(LastLineOf(value),
            "\"" + std::string(name) + "\" has no effect while \"TrafficRandomizer\" is off");
  }

  void CheckNumber(size_t line_number, const SettingKey& key, const std::string& name,
                   int32_t value) {
    const std::string shown = name + " = " + std::to_string(value);
    if (key.integer == &AutosaveConfig.Slot) {
      if (value < 1 || value > 8)
        Add(line_number, shown + " is not a save slot (1 to 8) and reads as 8");
    } else if (key.integer == &TrafficConfig.ForcedVehicleID) {
      // Traffic forces a vehicle only while the value is a vehicle model;
      // 0 is the way to say "none", worth a word only when it undoes an
      // earlier line that forced one.
      const bool valid = value >= 130 && value <= 236;
      if (!valid && (value != 0 || TrafficConfig.ForcedVehicleSet))
        Add(line_number, shown + " is not a vehicle model (130 to 236): no vehicle is forced");
    } else if (key.integer == &MissionConfig.ForcedMission) {
      if (value != 0 && (value < 2 || value > 74))
        Add(line_number, shown + " is not a mission (2 to 74): the mission order is used");
    }
  }

  struct LastLine {
    size_t line = 0;
    bool comment = false;
  };
  std::array<LastLine, kSettingCount> last_{};
  std::array<size_t, kSettingCount> last_true_{};  // last line that set a boolean true
  std::vector<Diagnostic> diagnostics_;
};

// ---- Output

std::string PlainOutput() {
  std::string out;
  for (const SettingKey& key : SettingKeys)
    out += std::string(key.name) + " = " + ValueText(key) + "\n";
  out += "# derived\n";
  for (const Derived& d : kDerived)
    out += std::string(d.name) + " = " + (*d.value ? "true\n" : "false\n");
  return out;
}

std::string JsonOutput() {
  std::string out = "{\n  \"settings\": {\n";
  for (size_t i = 0; i < SettingKeys.size(); ++i) {
    out += "    " + QuotedText(SettingKeys[i].name) + ": " + ValueText(SettingKeys[i]);
    out += i + 1 < SettingKeys.size() ? ",\n" : "\n";
  }
  out += "  },\n  \"derived\": {\n";
  for (size_t i = 0; i < std::size(kDerived); ++i) {
    out +=
        std::string("    \"") + kDerived[i].name + "\": " + (*kDerived[i].value ? "true" : "false");
    out += i + 1 < std::size(kDerived) ? ",\n" : "\n";
  }
  out += "  }\n}\n";
  return out;
}

}  // namespace

std::vector<ConfigWarning> ExplainConfig(std::string_view bytes) {
  ResetSettings();
  Explainer explainer;
  ReadConfigText(bytes, &explainer);
  return explainer.Finish();
}

int ConfigCommand(int argc, char** argv) {
  FileArguments args;
  if (const std::optional<int> done = ParseFileArguments("config", argc, argv, kUsage, args))
    return *done;
  const char* path = args.path;
  const std::optional<std::string> bytes = ReadWholeFile("config", path);
  if (!bytes) return kExitFailure;

  for (const Diagnostic& d : ExplainConfig(*bytes))
    std::fprintf(stderr, "%s:%s: %s\n", path, std::to_string(d.line).c_str(), d.message.c_str());

  return WriteReport("config", args.json ? JsonOutput() : PlainOutput()) ? kExitOk : kExitFailure;
}
