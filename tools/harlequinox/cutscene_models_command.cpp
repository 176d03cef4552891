// harlequinox cutscene-models: the groups a "CutsceneModels.txt" gives the
// plug-in, read with the plug-in's own reader, and warnings about what the
// plug-in would read differently from what the player probably meant (it
// says nothing itself).
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "characters/cutscene_reader.h"
#include "characters/model_lists.h"
#include "command_io.h"
#include "commands.h"
#include "cutscene_models_warnings.h"
#include "edit_distance.h"
#include "quoting.h"

namespace {

constexpr const char* kUsage =
    "usage: harlequinox cutscene-models FILE [--json]\n"
    "\n"
    "Reads FILE (a CutsceneModels.txt) with exactly the plug-in's rules and\n"
    "prints each group of names it gives, one per line, as\n"
    "  group N (line L): \"name\" \"name\" ...\n"
    "then the number of groups and names. Names the plug-in does not know,\n"
    "stray blanks, names listed twice, long lines, byte order marks and the\n"
    "like are reported on standard error as FILE:LINE: message.\n"
    "\n"
    "  --json   print {\"groups\": [[\"name\", ...], ...]} instead\n"
    "  --help   print this help\n"
    "\n"
    "Names are printed in double quotes: printable ASCII as itself with \\\" and\n"
    "\\\\ escaped, every other byte as \\xHH (\\u00XX in JSON).\n"
    "\n"
    "Exit status: 0 when FILE was read (warnings or not), 1 when it cannot be\n"
    "read, 2 on wrong usage.\n";

// A name as the plain output shows it.
std::string Shown(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "\"";
  for (unsigned char b : bytes) {
    if (b == '"' || b == '\\') {
      out += '\\';
      out += static_cast<char>(b);
    } else if (b >= 0x20 && b <= 0x7E) {
      out += static_cast<char>(b);
    } else {
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 15];
    }
  }
  return out + '"';
}

// Every name the plug-in knows: the specials, then the outfits.
constexpr size_t kKnownNameCount = SpecialModelNames.size() + PlayerOutfitNames.size();
constexpr std::string_view KnownName(size_t i) {
  return i < SpecialModelNames.size() ? SpecialModelNames[i]
                                      : PlayerOutfitNames[i - SpecialModelNames.size()];
}

// The position of `name` among the known names; none when it is not one.
std::optional<size_t> KnownIndex(std::string_view name) {
  static const std::unordered_map<std::string_view, size_t> index = [] {
    std::unordered_map<std::string_view, size_t> m;
    for (size_t i = 0; i < kKnownNameCount; ++i) m.emplace(KnownName(i), i);
    return m;
  }();
  const auto found = index.find(name);
  if (found == index.end()) return std::nullopt;
  return found->second;
}

constexpr char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The letters of a word as bits (ASCII case aside, folded onto 64 bits).
uint64_t Letters(std::string_view word) {
  uint64_t bits = 0;
  for (char c : word) bits |= uint64_t{1} << (static_cast<uint8_t>(Lower(c)) % 64);
  return bits;
}

// A bound on the edit distance from below, found at once: a letter one
// word has and the other lacks needs an edit, and one edit serves at most
// two such letters.
size_t FewestEdits(uint64_t a, uint64_t b) {
  return (static_cast<size_t>(std::popcount(a ^ b)) + 1) / 2;
}

// The known name nearest to `name`, within two edits.
std::optional<std::string_view> NearestKnownName(std::string_view name) {
  constexpr size_t kFarthest = 2;
  static const std::array<uint64_t, kKnownNameCount> known_letters = [] {
    std::array<uint64_t, kKnownNameCount> letters{};
    for (size_t i = 0; i < kKnownNameCount; ++i) letters[i] = Letters(KnownName(i));
    return letters;
  }();
  const uint64_t letters = Letters(name);
  std::optional<std::string_view> best;
  size_t best_distance = kFarthest + 1;
  for (size_t i = 0; i < kKnownNameCount; ++i) {
    const std::string_view known = KnownName(i);
    // The lengths alone put most names out of reach.
    const size_t apart =
        name.size() > known.size() ? name.size() - known.size() : known.size() - name.size();
    if (apart >= best_distance || FewestEdits(letters, known_letters[i]) >= best_distance) continue;
    const size_t d = EditDistance(name, known, best_distance - 1);
    if (d < best_distance) {
      best_distance = d;
      best = known;
    }
  }
  return best;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// What a CutsceneModels.txt gives, told piece by piece as the plug-in's
// reader takes it, so that a file of any size costs no more memory than its
// bytes: `group(line)` as a group with names opens (at its first name's
// line), `name(bytes)` for each of its names, `warning(line, message)` for
// each warning in line order.
template <typename Group, typename Name, typename Warn>
void WalkCutsceneModels(std::string_view text, Group&& group, Name&& name, Warn&& warning) {
  // A line's warnings about the file come before those about its names.
  std::vector<std::string> line_warnings, name_warnings;
  size_t current_line = 0;
  const auto flush = [&] {
    for (std::string& w : line_warnings) warning(current_line, std::move(w));
    for (std::string& w : name_warnings) warning(current_line, std::move(w));
    line_warnings.clear();
    name_warnings.clear();
  };

  if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF"))
    line_warnings.push_back(
        "the file starts with a UTF-16 byte order mark: the plug-in reads bytes, so save it as "
        "plain text (ANSI or UTF-8)");
  else if (text.starts_with("\xEF\xBB\xBF"))
    line_warnings.push_back(
        "the file starts with a UTF-8 byte order mark, which becomes part of the first name; save "
        "it without one");
  const bool utf16 = text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF");

  // Long lines: the pieces of one line, counted as they come.
  size_t line_names = 0, line_bytes = 0;
  bool line_ended_by_group = false;
  bool line_has_nul = false;
  const auto finish_line = [&] {
    if (line_bytes > kCutscenePieceLimit - 1) {
      std::string message = "this line has " + std::to_string(line_bytes) +
                            " characters; the plug-in reads at most " +
                            std::to_string(kCutscenePieceLimit - 1) +
                            " as one name, so it is read as " + std::to_string(line_names) +
                            (line_names == 1 ? " name" : " names");
      if (line_ended_by_group) message += ", and its line end starts a new group";
      line_warnings.push_back(std::move(message));
    }
    flush();
  };

  // Each known name's first group, by the group's line; other names match
  // no model, so where they repeat does not matter.
  std::array<size_t, kKnownNameCount> first_group_line{};
  size_t group_line = 0;  // 0 while no group with names is open
  ForEachCutscenePiece(text, [&](const CutscenePiece& p) {
    if (p.line != current_line) {
      if (current_line != 0) finish_line();
      current_line = p.line;
      line_names = 0;
      line_bytes = 0;
      line_ended_by_group = false;
      line_has_nul = false;
    }
    const std::string_view content = p.Name();
    line_bytes += content.size();
    if (!utf16 && !line_has_nul && content.find('\0') != std::string_view::npos) {
      line_has_nul = true;
      line_warnings.push_back("this line holds NUL bytes, which are part of the name");
    }
    if (p.StartsGroup()) {
      line_ended_by_group = p.continues_line;
      group_line = 0;
      if (p.bytes.size() == 1 && p.bytes[0] != '\n' && !p.continues_line &&
          p.bytes.data() + 1 == text.data() + text.size())
        line_warnings.push_back("the last line " + Shown(p.bytes) +
                                " has one character and no line end: it starts a new group "
                                "instead of naming " +
                                Shown(p.bytes) + "; end the line");
      return;
    }
    ++line_names;
    if (group_line == 0) {
      group_line = p.line;
      group(p.line);
    }
    name(content);

    const std::string shown = Shown(content);
    if (!content.empty() && (IsBlank(content.front()) || IsBlank(content.back())))
      name_warnings.push_back(shown +
                              " starts or ends with a space or tab, which the plug-in keeps as "
                              "part of the name");
    const std::optional<size_t> known = KnownIndex(content);
    if (!known) {
      std::string message = shown + " is not a special character or outfit name Harlequinox knows";
      if (const std::optional<std::string_view> near = NearestKnownName(content))
        message += "; did you mean " + Shown(*near) + "?";
      name_warnings.push_back(std::move(message));
    } else if (first_group_line[*known] == 0) {
      first_group_line[*known] = group_line;
    } else if (first_group_line[*known] != group_line) {
      name_warnings.push_back(shown + " is also in the group of line " +
                              std::to_string(first_group_line[*known]) + ", which wins for " +
                              shown);
    }
  });
  if (current_line != 0) finish_line();
  flush();  // a byte order mark alone
}

// Standard output or error, written in large pieces.
class Output {
 public:
  explicit Output(std::FILE* file) : file_(file) {}
  ~Output() { Flush(); }
  void Write(std::string_view text) {
    buffer_ += text;
    if (buffer_.size() >= kPiece) Flush();
  }
  // False when something could not be written.
  bool Finish() {
    Flush();
    return std::fflush(file_) == 0 && !failed_;
  }

 private:
  static constexpr size_t kPiece = 1 << 16;
  void Flush() {
    if (buffer_.empty()) return;
    failed_ |= std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size();
    buffer_.clear();
  }
  std::FILE* file_;
  std::string buffer_;
  bool failed_ = false;
};

}  // namespace

CutsceneModelsReport ExplainCutsceneModels(std::string bytes, size_t listed) {
  ConvertLineEnds(bytes);
  CutsceneModelsReport report{0, 0, {}, 0};
  WalkCutsceneModels(
      bytes, [&](size_t) { ++report.groups; }, [&](std::string_view) { ++report.names; },
      [&](size_t line, std::string message) {
        if (report.warnings.size() < listed)
          report.warnings.push_back({line, std::move(message)});
        else
          ++report.unlisted;
      });
  return report;
}

int CutsceneModelsCommand(int argc, char** argv) {
  FileArguments args;
  if (const std::optional<int> done =
          ParseFileArguments("cutscene-models", argc, argv, kUsage, args))
    return *done;
  std::optional<std::string> bytes =
      ReadWholeFile("cutscene-models", args.path, kCutsceneModelsFile);
  if (!bytes) return kExitFailure;

  ConvertLineEnds(*bytes);
  Output out(stdout), err(stderr);
  const std::string at = std::string(args.path) + ":";
  size_t groups = 0, names = 0;
  bool first_name = true;
  const auto end_group = [&] {
    if (groups != 0) out.Write(args.json ? "]" : "\n");
  };
  if (args.json) out.Write("{\"groups\": [");
  WalkCutsceneModels(
      *bytes,
      [&](size_t line) {
        end_group();
        ++groups;
        first_name = true;
        if (args.json)
          out.Write(groups == 1 ? "[" : ", [");
        else
          out.Write("group " + std::to_string(groups) + " (line " + std::to_string(line) + "):");
      },
      [&](std::string_view name) {
        ++names;
        if (args.json)
          out.Write((first_name ? "" : ", ") + QuotedText(name));
        else
          out.Write(" " + Shown(name));
        first_name = false;
      },
      [&](size_t line, const std::string& message) {
        err.Write(at + std::to_string(line) + ": " + message + "\n");
      });
  end_group();
  if (args.json)
    out.Write("]}\n");
  else
    out.Write(std::to_string(groups) + (groups == 1 ? " group, " : " groups, ") +
              std::to_string(names) + (names == 1 ? " name\n" : " names\n"));
  err.Finish();
  if (out.Finish()) return kExitOk;
  std::fputs("harlequinox cutscene-models: cannot write to standard output\n", stderr);
  return kExitFailure;
}
