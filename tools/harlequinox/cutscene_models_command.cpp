// harlequinox cutscene-models: the groups a "CutsceneModels.txt" gives the
// plug-in, read with the plug-in's own reader, and warnings about what the
// plug-in would read differently from what the player probably meant (it
// says nothing itself).
#include <algorithm>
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

bool IsKnownName(std::string_view name) {
  return IsSpecialModelName(name) || std::find(PlayerOutfitNames.begin(), PlayerOutfitNames.end(),
                                               name) != PlayerOutfitNames.end();
}

// The known name nearest to `name`, within two edits.
std::optional<std::string_view> NearestKnownName(std::string_view name) {
  constexpr size_t kLongestWorthTrying = 32;  // every known name is far shorter
  if (name.size() > kLongestWorthTrying) return std::nullopt;
  std::optional<std::string_view> best;
  size_t best_distance = 3;
  const auto consider = [&](std::string_view known) {
    const size_t d = EditDistance(name, known);
    if (d < best_distance) {
      best_distance = d;
      best = known;
    }
  };
  for (std::string_view known : SpecialModelNames) consider(known);
  for (std::string_view known : PlayerOutfitNames) consider(known);
  return best;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

struct Diagnostic {
  size_t line;
  std::string message;
};

// What the pieces of the file tell, besides its groups.
struct Reading {
  std::vector<size_t> name_lines;  // the line of each name, in file order
  std::vector<Diagnostic> diagnostics;
};

Reading Explain(std::string_view text) {
  Reading r;
  const auto add = [&](size_t line, std::string message) {
    r.diagnostics.push_back({line, std::move(message)});
  };
  if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF"))
    add(1,
        "the file starts with a UTF-16 byte order mark: the plug-in reads bytes, so save it as "
        "plain text (ANSI or UTF-8)");
  else if (text.starts_with("\xEF\xBB\xBF"))
    add(1,
        "the file starts with a UTF-8 byte order mark, which becomes part of the first name; save "
        "it without one");
  const bool utf16 = text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF");

  // Long lines: the pieces of one line, counted as they come.
  size_t line_names = 0, line_bytes = 0;
  bool line_ended_by_group = false;
  size_t last_nul_line = 0;
  const auto finish_line = [&](size_t line) {
    if (line_bytes <= kCutscenePieceLimit - 1) return;
    std::string message =
        "this line has " + std::to_string(line_bytes) + " characters; the plug-in reads at most " +
        std::to_string(kCutscenePieceLimit - 1) + " as one name, so it is read as " +
        std::to_string(line_names) + (line_names == 1 ? " name" : " names");
    if (line_ended_by_group) message += ", and its line end starts a new group";
    add(line, std::move(message));
  };

  size_t previous_line = 0;
  ForEachCutscenePiece(text, [&](const CutscenePiece& p) {
    if (p.line != previous_line) {
      if (previous_line != 0) finish_line(previous_line);
      previous_line = p.line;
      line_names = 0;
      line_bytes = 0;
      line_ended_by_group = false;
    }
    const std::string_view content = p.bytes.substr(0, p.bytes.find('\n'));
    line_bytes += content.size();
    if (!utf16 && content.find('\0') != std::string_view::npos && last_nul_line != p.line) {
      last_nul_line = p.line;
      add(p.line, "this line holds NUL bytes, which are part of the name");
    }
    if (p.StartsGroup()) {
      line_ended_by_group = p.continues_line;
      if (p.bytes.size() == 1 && p.bytes[0] != '\n' && !p.continues_line &&
          p.bytes.data() + 1 == text.data() + text.size())
        add(p.line, "the last line " + Shown(p.bytes) +
                        " has one character and no line end: it starts a new group instead of "
                        "naming " +
                        Shown(p.bytes) + "; end the line");
      return;
    }
    ++line_names;
    r.name_lines.push_back(p.line);
  });
  if (previous_line != 0) finish_line(previous_line);
  return r;
}

// Warnings about the names themselves, group by group.
void ExplainNames(const CutsceneGroupList& groups, const std::vector<size_t>& name_lines,
                  std::vector<Diagnostic>& out) {
  size_t index = 0;
  // Each name's first group, by its line; a hash map keeps a file of many
  // names (the wrong file given, say) from taking minutes.
  std::unordered_map<std::string_view, size_t> seen;
  for (size_t g = 0; g < groups.GroupCount(); ++g) {
    const size_t group_line = name_lines[index];
    for (std::string_view name : groups.Group(g)) {
      const size_t line = name_lines[index++];
      const std::string shown = Shown(name);
      if (!name.empty() && (IsBlank(name.front()) || IsBlank(name.back())))
        out.push_back({line, shown + " starts or ends with a space or tab, which the plug-in keeps "
                                     "as part of the name"});
      if (!IsKnownName(name)) {
        std::string message =
            shown + " is not a special character or outfit name Harlequinox knows";
        if (const std::optional<std::string_view> near = NearestKnownName(name))
          message += "; did you mean " + Shown(*near) + "?";
        out.push_back({line, std::move(message)});
      }
      const auto earlier = seen.find(name);
      if (earlier != seen.end() && earlier->second != group_line)
        out.push_back({line, shown + " is also in the group of line " +
                                 std::to_string(earlier->second) + ", which wins for " + shown});
      else if (earlier == seen.end())
        seen.emplace(name, group_line);
    }
  }
}

std::string PlainOutput(const CutsceneGroupList& groups, const std::vector<size_t>& name_lines) {
  std::string out;
  size_t index = 0;
  for (size_t g = 0; g < groups.GroupCount(); ++g) {
    out += "group " + std::to_string(g + 1) + " (line " + std::to_string(name_lines[index]) + "):";
    for (std::string_view name : groups.Group(g)) out += " " + Shown(name);
    index += groups.Group(g).size();
    out += "\n";
  }
  out += std::to_string(groups.GroupCount()) +
         (groups.GroupCount() == 1 ? " group, " : " groups, ") +
         std::to_string(groups.NameCount()) + (groups.NameCount() == 1 ? " name\n" : " names\n");
  return out;
}

std::string JsonOutput(const CutsceneGroupList& groups) {
  std::string out = "{\"groups\": [";
  for (size_t g = 0; g < groups.GroupCount(); ++g) {
    out += g == 0 ? "[" : ", [";
    bool first = true;
    for (std::string_view name : groups.Group(g)) {
      out += (first ? "" : ", ") + QuotedText(name);
      first = false;
    }
    out += "]";
  }
  return out + "]}\n";
}

}  // namespace

CutsceneModelsReport ExplainCutsceneModels(std::string bytes) {
  ConvertLineEnds(bytes);
  CutsceneGroupList groups;
  groups.Read(bytes);
  Reading reading = Explain(bytes);
  ExplainNames(groups, reading.name_lines, reading.diagnostics);
  std::stable_sort(reading.diagnostics.begin(), reading.diagnostics.end(),
                   [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; });
  CutsceneModelsReport report{groups.GroupCount(), groups.NameCount(), {}};
  for (Diagnostic& d : reading.diagnostics)
    report.warnings.push_back({d.line, std::move(d.message)});
  return report;
}

int CutsceneModelsCommand(int argc, char** argv) {
  FileArguments args;
  if (const std::optional<int> done =
          ParseFileArguments("cutscene-models", argc, argv, kUsage, args))
    return *done;
  std::optional<std::string> bytes = ReadWholeFile("cutscene-models", args.path);
  if (!bytes) return kExitFailure;

  ConvertLineEnds(*bytes);
  CutsceneGroupList groups;
  groups.Read(*bytes);
  Reading reading = Explain(*bytes);
  ExplainNames(groups, reading.name_lines, reading.diagnostics);
  std::stable_sort(reading.diagnostics.begin(), reading.diagnostics.end(),
                   [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; });
  for (const Diagnostic& d : reading.diagnostics)
    std::fprintf(stderr, "%s:%zu: %s\n", args.path, d.line, d.message.c_str());

  return WriteReport("cutscene-models",
                     args.json ? JsonOutput(groups) : PlainOutput(groups, reading.name_lines))
             ? kExitOk
             : kExitFailure;
}
