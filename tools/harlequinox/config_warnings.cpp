// The warnings about a config.cfg: read with the plug-in's own reader, each
// line the plug-in would read differently from what the player probably
// meant gets a message saying what happens and what to write instead.
#include "config_warnings.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "colour_switch_warnings.h"
#include "edit_distance.h"
#include "quoting.h"

namespace {

constexpr char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr bool IsIdentifierStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
constexpr bool IsIdentifierChar(char c) { return IsIdentifierStart(c) || (c >= '0' && c <= '9'); }
constexpr bool IsAlphanumeric(char c) { return IsIdentifierChar(c) && c != '_'; }
constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

bool ContainsIgnoringCase(std::string_view text, std::string_view word) {
  return std::search(text.begin(), text.end(), word.begin(), word.end(),
                     [](char a, char b) { return Lower(a) == Lower(b); }) != text.end();
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && ContainsIgnoringCase(a, b);
}

bool IsOneOf(std::string_view word, std::initializer_list<std::string_view> words) {
  return std::any_of(words.begin(), words.end(),
                     [&](std::string_view w) { return EqualsIgnoringCase(word, w); });
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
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

// The word a player wrote as the value of `name` ("Autosave = yes" gives
// "yes"): after the key's first mention, past blanks, '=', ':' and quotes.
std::string_view ValueWord(std::string_view line, std::string_view name) {
  size_t i = line.find(name);
  if (i == std::string_view::npos) return {};
  i += name.size();
  while (i < line.size() && (IsBlank(line[i]) || line[i] == '=' || line[i] == ':' ||
                             line[i] == '"' || line[i] == '\''))
    ++i;
  const size_t begin = i;
  while (i < line.size() && IsAlphanumeric(line[i])) ++i;
  return line.substr(begin, i - begin);
}

// Words players use for "on" and "off" that the boolean rule does not know.
bool MeansOn(std::string_view word) {
  return IsOneOf(word, {"yes", "y", "on", "1", "enabled", "enable"});
}
bool MeansOff(std::string_view word) {
  return IsOneOf(word, {"no", "n", "off", "0", "disabled", "disable"});
}
// "ture", "treu", "tru", "trye": one slip away from "true" (case aside).
bool IsMisspeltTrue(std::string_view word) {
  return word.size() >= 3 && word.size() <= 5 && EditDistance(word, "true") == 1;
}

// Curly double quotes, which editors and phones put in for '"': as UTF-8
// (U+201C to U+201F, U+2033, U+FF02) or as the single bytes 0x93 and 0x94
// of the Windows Western code page.
bool HasTypographicQuote(std::string_view line) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(line[i]); };
  for (size_t i = 0; i < line.size();) {
    const uint8_t lead = byte(i);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    const size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                          : lead >= 0xE0 && lead <= 0xEF ? 3
                          : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                         : 0;
    bool sequence = length != 0 && i + length <= line.size();
    for (size_t k = 1; sequence && k < length; ++k) sequence = (byte(i + k) & 0xC0) == 0x80;
    if (!sequence) {
      if (lead == 0x93 || lead == 0x94) return true;
      ++i;
      continue;
    }
    if (length == 3 && lead == 0xE2 && byte(i + 1) == 0x80 &&
        ((byte(i + 2) >= 0x9C && byte(i + 2) <= 0x9F) || byte(i + 2) == 0xB3))
      return true;
    if (length == 3 && lead == 0xEF && byte(i + 1) == 0xBC && byte(i + 2) == 0x82) return true;
    i += length;
  }
  return false;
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

// A text that fits between the quotes of a line as it is: no control
// character, and no key name, which would set that key too.
bool IsWritableText(std::string_view text) {
  if (std::any_of(text.begin(), text.end(),
                  [](char c) { return static_cast<uint8_t>(c) < 0x20 || c == 0x7F; }))
    return false;
  return std::none_of(SettingKeys.begin(), SettingKeys.end(), [&](const SettingKey& key) {
    return text.find(key.name) != std::string_view::npos;
  });
}

bool NamesATextKey(std::string_view line) {
  return std::any_of(SettingKeys.begin(), SettingKeys.end(), [&](const SettingKey& key) {
    return key.type == SettingType::kText && line.find(key.name) != std::string_view::npos;
  });
}

// ---- How an editor saved the file

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// Every value the reader leaves, the derived ones included, as text.
std::vector<std::string> ReadingOf(std::string_view bytes) {
  ResetSettings();
  ReadConfigText(bytes);
  std::vector<std::string> values;
  values.reserve(kSettingCount + 3);
  for (const SettingKey& key : SettingKeys) values.push_back(SettingValueText(key));
  for (bool derived : {TrafficConfig.ForcedVehicleSet, MissionConfig.MissionCustomSeedSet,
                       PickupConfig.PickupsCustomSeedSet})
    values.emplace_back(derived ? "set" : "not set");
  return values;
}

enum class Utf16 { kNo, kLittleEndian, kBigEndian };

// UTF-16 by its byte-order mark, or plainly so without one: in most pairs of
// bytes a zero on one side (the high byte of an ASCII character) and hardly
// ever on the other.
Utf16 Utf16Form(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE")) return Utf16::kLittleEndian;
  if (bytes.starts_with("\xFE\xFF")) return Utf16::kBigEndian;
  constexpr size_t kPairsLookedAt = 4096;
  const size_t pairs = std::min(bytes.size() / 2, kPairsLookedAt);
  size_t zero_second = 0, zero_first = 0;
  for (size_t i = 0; i < pairs; ++i) {
    const bool first = bytes[2 * i] == '\0', second = bytes[2 * i + 1] == '\0';
    zero_second += second && !first;
    zero_first += first && !second;
  }
  const auto plainly = [&](size_t mostly, size_t hardly) {
    return mostly >= 2 && mostly * 2 >= pairs && hardly * 8 <= mostly;
  };
  if (plainly(zero_second, zero_first)) return Utf16::kLittleEndian;
  if (plainly(zero_first, zero_second)) return Utf16::kBigEndian;
  return Utf16::kNo;
}

bool IsLoneCarriageReturn(std::string_view bytes, size_t i) {
  return bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n');
}

// The line (numbered from 1) that holds byte `at`.
size_t LineOfByte(std::string_view bytes, size_t at) {
  return 1 + static_cast<size_t>(std::count(bytes.begin(), bytes.begin() + at, '\n'));
}

template <typename Change>
std::string EachByte(std::string_view bytes, Change change) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) change(out, i);
  return out;
}

// What editors do that the plug-in's reader does not see: each way named
// once, before any other warning, where it makes the file read otherwise
// than an editor shows it. UTF-16 always does: no line of it reads as text.
std::vector<ConfigWarning> HowSavedWarnings(std::string_view bytes) {
  const Utf16 utf16 = Utf16Form(bytes);
  const size_t first_zero = bytes.find('\0');
  size_t lone_returns = 0, first_lone_return = std::string_view::npos;
  for (size_t i = bytes.find('\r'); i != std::string_view::npos; i = bytes.find('\r', i + 1))
    if (IsLoneCarriageReturn(bytes, i)) {
      if (lone_returns++ == 0) first_lone_return = i;
    }
  const bool marked = bytes.starts_with(kUtf8Mark);
  if (utf16 == Utf16::kNo && first_zero == std::string_view::npos && lone_returns == 0 && !marked)
    return {};

  std::vector<ConfigWarning> warnings;
  const auto add = [&](size_t line, std::string message) {
    warnings.push_back({line, std::move(message), true});
  };
  const std::vector<std::string> as_read = ReadingOf(bytes);
  if (utf16 != Utf16::kNo) {
    const bool nothing_read = as_read == ReadingOf({});
    add(1, std::string("config.cfg is saved as UTF-16") +
               (utf16 == Utf16::kBigEndian ? " big-endian" : "") +
               " (\"Unicode\" in some editors' list of encodings): the plug-in " +
               (nothing_read ? "reads it as every feature off"
                             : "does not read its lines as they are written") +
               "; save it as UTF-8 or ANSI");
    return warnings;
  }
  if (marked && ReadingOf(bytes.substr(kUtf8Mark.size())) != as_read)
    add(1,
        "config.cfg starts with a UTF-8 byte-order mark (three bytes an editor saves before the "
        "text and does not show), and the plug-in reads them as part of line 1, so that line reads "
        "otherwise than it looks; start the file with a line that names no key, such as a blank "
        "line, or save it as UTF-8 without the mark");
  if (lone_returns != 0) {
    const std::string split = EachByte(bytes, [&](std::string& out, size_t i) {
      out += IsLoneCarriageReturn(bytes, i) ? '\n' : bytes[i];
    });
    if (ReadingOf(split) != as_read) {
      if (bytes.find('\n') == std::string_view::npos)
        add(1,
            "config.cfg has old Mac line ends (CR only): the plug-in reads the whole file as one "
            "line, so every switch it names takes the same value; change its line ends to "
            "Windows ones (CR LF) in your editor, or delete the file to get the default one at "
            "the next start");
      else
        add(LineOfByte(bytes, first_lone_return),
            "config.cfg has " +
                (lone_returns == 1
                     ? std::string("an old Mac line end (CR only)")
                     : std::to_string(lone_returns) + " old Mac line ends (CR only), the first") +
                " inside this line: an editor shows a line end there, but the plug-in reads on "
                "to the next line end of the file as one line; change the line ends to Windows "
                "ones (CR LF) in your editor");
    }
  }
  if (first_zero != std::string_view::npos) {
    const std::string removed = EachByte(bytes, [&](std::string& out, size_t i) {
      if (bytes[i] != '\0') out += bytes[i];
    });
    const std::string blank = EachByte(
        bytes, [&](std::string& out, size_t i) { out += bytes[i] == '\0' ? ' ' : bytes[i]; });
    if (ReadingOf(removed) != as_read || ReadingOf(blank) != as_read)
      add(LineOfByte(bytes, first_zero),
          "config.cfg holds zero bytes (NUL), the first on this line, which editors do not show "
          "or show as blanks: a key name, a \"true\", a number or a text with one inside reads "
          "otherwise than it looks; type the lines that hold them again, or delete the file to "
          "get the default one at the next start");
  }
  return warnings;
}

// Line 1 as an editor shows it, which the warnings about lines judge: a
// UTF-8 byte-order mark is not part of it (where the mark changes what the
// plug-in reads, HowSavedWarnings says so).
std::string_view Shown(size_t line_number, std::string_view line) {
  if (line_number == 1 && line.starts_with(kUtf8Mark)) line.remove_prefix(kUtf8Mark.size());
  return line;
}

class Explainer final : public ConfigObserver {
 public:
  void KeyMatched(size_t line_number, std::string_view line, const SettingKey& key,
                  std::optional<int32_t> number) override {
    line = Shown(line_number, line);
    const std::string name = Quoted(key.name);
    const bool comment = LooksLikeComment(line);
    // An integer line that yields no number leaves the setting as an
    // earlier line left it, so it is not the line that sets it.
    if (key.type != SettingType::kInteger || number)
      last_[&key - SettingKeys.data()] = {line_number, comment};
    if (key.type == SettingType::kBoolean && *key.boolean)
      last_true_[&key - SettingKeys.data()] = line_number;
    line_keys_.push_back({&key, key.type != SettingType::kInteger || number.has_value()});
    switch (key.type) {
      case SettingType::kBoolean:
        CheckSwitch(line_number, line, key, name, comment);
        break;
      case SettingType::kInteger:
        if (!number) {
          // A key name inside a seed text is the text's warning.
          if (!comment && !NamesATextKey(line))
            Add(line_number,
                name + " takes no number from this line (write \"" + std::string(key.name) +
                    " = 8\", with blanks around \"=\"); it stays " + std::to_string(*key.integer),
                &key);
          break;
        }
        CheckNumber(line_number, key, name, *number);
        break;
      case SettingType::kText:
        break;
    }
  }

  void LineRead(size_t line_number, std::string_view line, int keys_matched) override {
    line = Shown(line_number, line);
    std::vector<LineKey> keys;
    keys.swap(line_keys_);
    if (keys_matched != 0) {
      const bool comment = LooksLikeComment(line);
      for (const LineKey& k : keys) {
        if (k.key->type != SettingType::kText) continue;
        if (!comment) {
          CheckText(line_number, line, *k.key, keys);
          CheckEmptySeed(line_number, *k.key);
        }
        if (!k.key->text->empty())
          last_text_[&*k.key - SettingKeys.data()] = {line_number, comment, *k.key->text};
      }
      if (!comment) CheckOverrides(line_number, keys);
      warned_.clear();
      return;
    }
    const std::optional<std::string_view> word = AssignedWord(line);
    if (!word) return;
    std::string message = "\"" + std::string(*word) + "\" is not a setting; the line sets nothing";
    if (const std::optional<std::string_view> key = NearestKey(*word))
      message += "; did you mean \"" + std::string(*key) + "\"?";
    Add(line_number, std::move(message));
  }

  // The warnings, in line order, once the whole file is read.
  std::vector<ConfigWarning> Finish() {
    for (size_t i = 0; i < SettingKeys.size(); ++i) {
      if (!last_[i].comment) continue;
      const SettingKey& key = SettingKeys[i];
      Add(last_[i].line, "this line starts with \"#\" but still sets \"" + std::string(key.name) +
                             "\" (to " + SettingValueText(key) +
                             "): every line that names a key sets it, and this is the last one");
    }
    for (SwitchWarning& w : ColourSwitchWarnings([this](std::string_view name) {
           for (size_t i = 0; i < SettingKeys.size(); ++i)
             if (SettingKeys[i].name == name) return last_true_[i];
           return size_t{0};
         }))
      Add(w.line, std::move(w.message));
    AddTrafficWarnings();
    std::stable_sort(
        diagnostics_.begin(), diagnostics_.end(),
        [](const ConfigWarning& a, const ConfigWarning& b) { return a.line < b.line; });
    return std::move(diagnostics_);
  }

 private:
  // A key that took a value from the line being read.
  struct LineKey {
    const SettingKey* key;
    bool set;  // false for an integer key the line gives no number
  };

  // `about`: the key a warning of the line being read is about, which the
  // warning about an earlier line then leaves out.
  void Add(size_t line, std::string message, const SettingKey* about = nullptr) {
    diagnostics_.push_back({line, std::move(message)});
    if (about != nullptr) warned_.push_back(about);
  }

  size_t LastLineOf(const bool* setting) const {
    for (size_t i = 0; i < SettingKeys.size(); ++i)
      if (SettingKeys[i].boolean == setting) return last_[i].line;
    return 0;
  }

  // A switch is on exactly when its line holds "true", wherever and in
  // whatever words: say so when the line seems to say otherwise.
  void CheckSwitch(size_t line_number, std::string_view line, const SettingKey& key,
                   const std::string& name, bool comment) {
    const std::string write_on = "write \"" + std::string(key.name) + " = true\"";
    if (!*key.boolean && ContainsIgnoringCase(line, "true")) {
      Add(line_number, name + " reads as false: only \"true\" in lower case switches it on", &key);
      return;
    }
    // The warning about comments covers those; a switch named inside a
    // quoted seed text gets the text's warning.
    if (comment || (NamesATextKey(line) && line.find('"') != std::string_view::npos)) return;
    const std::string_view word = ValueWord(line, key.name);
    if (!*key.boolean && MeansOn(word)) {
      Add(line_number,
          name + " reads as false: only the word \"true\" switches a setting on, \"" +
              std::string(word) + "\" does not; " + write_on,
          &key);
    } else if (!*key.boolean && IsMisspeltTrue(word)) {
      Add(line_number,
          name + " reads as false: \"" + std::string(word) +
              "\" is not \"true\", so the setting is off; " + write_on,
          &key);
    } else if (*key.boolean && word != "true" &&
               (ContainsIgnoringCase(line, "false") || MeansOff(word))) {
      const std::string off = MeansOff(word) ? std::string(word) : "false";
      Add(line_number,
          name + " reads as true: the line holds \"true\" as well as \"" + off +
              "\", and \"true\" anywhere on a line switches it on, even after "
              "\"#\"; to switch it off, write \"" +
              std::string(key.name) + " = false\" with no \"true\" on the line",
          &key);
    }
  }

  // Quotes are the only thing that ends a text: without them, or with curly
  // ones, the text takes in more than the player typed, and a key name
  // inside a text sets that key too.
  void CheckText(size_t line_number, std::string_view line, const SettingKey& key,
                 const std::vector<LineKey>& line_keys) {
    const std::string name = Quoted(key.name);
    const std::string& text = *key.text;
    const bool quoted = line.find('"') != std::string_view::npos;
    if (HasTypographicQuote(line)) {
      Add(line_number,
          "this line has typographic quotes (\u201C or \u201D), as a word processor or phone types "
          "them; the "
          "plug-in does not take them for quotes, so " +
              name + " reads as " + QuotedText(text) +
              "; type the quotes again as plain double quotes (\")",
          &key);
    } else if (!quoted) {
      Add(line_number, UnquotedMessage(line, key), &key);
    }
    // Without quotes the whole line is the text, said already; a key name
    // after the text key's own still sets that key, as it would in quotes.
    if (!quoted && !TrimBlanks(line).starts_with(key.name)) return;
    for (const LineKey& other : line_keys) {
      if (other.key == &key || !other.set || text.find(other.key->name) == std::string::npos)
        continue;
      Add(line_number,
          "the text of " + name + ", " + QuotedText(text) + ", holds the key name " +
              Quoted(other.key->name) + ", so this line sets " + Quoted(other.key->name) +
              " too (to " + SettingValueText(*other.key) +
              "): every line that names a key sets it; choose a text without a "
              "key's name",
          other.key);
    }
  }

  // A seed text once given stays a custom seed: the reader never clears
  // the flag it sets after a line with a text, so a later empty text is the
  // seed itself (the same every game), not the random seed it is meant as.
  // The player most likely added the earlier line and left this one, which
  // the default file has, as it was: this line is the one to change.
  void CheckEmptySeed(size_t line_number, const SettingKey& key) {
    const GivenText& given = last_text_[&key - SettingKeys.data()];
    if (!key.text->empty() || given.line == 0) return;
    const bool mission = key.text == &MissionConfig.MissionCustomSeed;
    const std::string name = Quoted(key.name);
    const std::string earlier = "line " + std::to_string(given.line);
    std::string advice;
    if (given.comment)
      advice = "for a random seed, take " + name + " out of " + earlier +
               " (\"#\" does not keep a line from setting a key); for a seed text, change this "
               "line to the text you want";
    else if (IsWritableText(given.text))
      advice = "change this line to the text you want, such as " + std::string(key.name) + " = \"" +
               given.text + "\" for the text of " + earlier;
    else
      advice = "change this line to the text you want";
    Add(line_number,
        "an empty " + name + " does not mean a random seed here: " + earlier +
            (given.comment ? ", though it starts with \"#\"," : "") +
            " already gave it a text, and once a seed text is given the plug-in keeps a custom "
            "seed to the end of the file, so the empty text is the seed (" +
            (mission ? "the same mission order in every new game" : "the same pickups every game") +
            "); " + advice,
        &key);
  }

  // Lines that disagree about a setting: the later one wins, while the
  // player may be changing the earlier one. A line starting with "#" is
  // neither (the last of them has a warning of its own), and a line already
  // warned about the key says enough.
  void CheckOverrides(size_t line_number, const std::vector<LineKey>& keys) {
    for (const LineKey& k : keys) {
      if (!k.set) continue;
      Setter& earlier = setters_[k.key - SettingKeys.data()];
      std::string value = SettingValueText(*k.key);
      if (earlier.line != 0 && earlier.value != value &&
          std::find(warned_.begin(), warned_.end(), k.key) == warned_.end())
        Add(line_number, "this line sets " + Quoted(k.key->name) + " to " + value +
                             ", though line " + std::to_string(earlier.line) + " set it to " +
                             earlier.value +
                             ": the last line that names a key wins; delete the line you do not "
                             "mean");
      earlier = {line_number, std::move(value)};
    }
  }

  static std::string UnquotedMessage(std::string_view line, const SettingKey& key) {
    const std::string name = Quoted(key.name);
    const std::string_view trimmed = TrimBlanks(line);
    if (!trimmed.starts_with(key.name))
      return "this line names " + name +
             " and has no double quotes, so the whole line becomes its text, " + QuotedText(line) +
             "; take the key's name out of this line";
    std::string_view rest = TrimBlanks(trimmed.substr(key.name.size()));
    if (rest.starts_with('=')) rest = TrimBlanks(rest.substr(1));
    std::string message = name +
                          " has no double quotes on this line, so its text is the whole line, " +
                          QuotedText(line) + "; ";
    if (rest.empty())
      message += "for a random seed write " + std::string(key.name) + " = \"\"";
    else
      message += "put the text in double quotes: " + std::string(key.name) + " = \"" +
                 std::string(rest) + "\"";
    return message;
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
        Add(line_number, shown + " is not a save slot (1 to 8) and reads as 8", &key);
    } else if (key.integer == &TrafficConfig.ForcedVehicleID) {
      // Traffic forces a vehicle only while the value is a vehicle model;
      // 0 is the way to say "none", worth a word only when it undoes an
      // earlier line that forced one.
      const bool valid = value >= 130 && value <= 236;
      if (!valid && (value != 0 || TrafficConfig.ForcedVehicleSet))
        Add(line_number, shown + " is not a vehicle model (130 to 236): no vehicle is forced",
            &key);
    } else if (key.integer == &MissionConfig.ForcedMission) {
      if (value != 0 && (value < 2 || value > 74))
        Add(line_number, shown + " is not a mission (2 to 74): the mission order is used", &key);
    }
  }

  struct LastLine {
    size_t line = 0;
    bool comment = false;
  };
  struct GivenText {
    size_t line = 0;
    bool comment = false;
    std::string text;
  };
  struct Setter {
    size_t line = 0;
    std::string value;  // as SettingValueText gives it
  };
  std::array<LastLine, kSettingCount> last_{};
  std::array<GivenText, kSettingCount> last_text_{};  // last line that left a text not empty
  std::array<size_t, kSettingCount> last_true_{};     // last line that set a boolean true
  std::array<Setter, kSettingCount> setters_{};       // last line not starting with "#" to set it
  std::vector<const SettingKey*> warned_;             // keys warned about on the line being read
  std::vector<LineKey> line_keys_;
  std::vector<ConfigWarning> diagnostics_;
};

}  // namespace

std::string SettingValueText(const SettingKey& key) {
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

std::vector<ConfigWarning> ExplainConfig(std::string_view bytes) {
  std::vector<ConfigWarning> warnings = HowSavedWarnings(bytes);
  ResetSettings();
  Explainer explainer;
  ReadConfigText(bytes, &explainer);
  std::vector<ConfigWarning> lines = explainer.Finish();
  warnings.insert(warnings.end(), std::make_move_iterator(lines.begin()),
                  std::make_move_iterator(lines.end()));
  return warnings;
}

std::vector<WarningGroup> GroupWarnings(const std::vector<ConfigWarning>& warnings) {
  // The warnings by message, each message's in line order; then each run
  // of one message is a group, placed by its first line.
  std::vector<size_t> order(warnings.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return warnings[a].message < warnings[b].message; });
  std::vector<std::pair<size_t, WarningGroup>> runs;  // first index, group
  for (size_t i = 0; i < order.size(); ++i) {
    const ConfigWarning& w = warnings[order[i]];
    if (i == 0 || w.message != warnings[order[i - 1]].message)
      runs.push_back({order[i], {w.message, {}}});
    runs.back().second.lines.push_back(w.line);
  }
  std::sort(runs.begin(), runs.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<WarningGroup> groups;
  groups.reserve(runs.size());
  for (auto& [first, group] : runs) groups.push_back(std::move(group));
  return groups;
}

std::string OtherLinesText(const WarningGroup& group) {
  constexpr size_t kNamed = 5;  // other lines named before "..."
  const size_t others = group.lines.size() - 1;
  if (others == 0) return {};
  std::string out = others == 1        ? " (and on line "
                    : others <= kNamed ? " (and on lines "
                                       : " (and on " + std::to_string(others) + " more lines: ";
  for (size_t i = 1; i <= std::min(others, kNamed); ++i)
    out += (i > 1 ? ", " : "") + std::to_string(group.lines[i]);
  return out + (others > kNamed ? ", ...)" : ")");
}
