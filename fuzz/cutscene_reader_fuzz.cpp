// libFuzzer target: any bytes as a "CutsceneModels.txt". Besides the
// sanitizers' checks, the reader's promises are checked after every input.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "characters/cutscene_reader.h"
#include "require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string text(input);
  ConvertLineEnds(text);
  size_t pairs = 0;
  for (size_t i = 0; i + 1 < input.size(); ++i) pairs += input[i] == '\r' && input[i + 1] == '\n';
  Require(text.size() == input.size() - pairs);

  // The pieces cover the text in order, each at most 511 bytes with an LF
  // only at its end; the names they give, group by group, are the list's.
  std::vector<std::vector<std::string_view>> expected(1);
  size_t covered = 0, line = 1;
  ForEachCutscenePiece(text, [&](const CutscenePiece& p) {
    Require(p.bytes.data() == text.data() + covered);
    Require(!p.bytes.empty() && p.bytes.size() <= kCutscenePieceLimit);
    const size_t lf = p.bytes.find('\n');
    Require(lf == std::string_view::npos || lf + 1 == p.bytes.size());
    Require(p.line == line);
    covered += p.bytes.size();
    if (lf != std::string_view::npos) ++line;
    if (p.StartsGroup()) {
      if (!expected.back().empty()) expected.emplace_back();
    } else {
      Require(!p.Name().empty() && p.Name().find('\n') == std::string_view::npos);
      expected.back().push_back(p.Name());
    }
  });
  Require(covered == text.size());
  if (expected.back().empty()) expected.pop_back();

  CutsceneGroupList list;
  list.Read(text);
  Require(list.GroupCount() == expected.size());
  size_t names = 0;
  for (size_t g = 0; g < list.GroupCount(); ++g) {
    const std::span<const std::string_view> group = list.Group(g);
    Require(group.size() == expected[g].size() && !group.empty());
    for (size_t i = 0; i < group.size(); ++i) {
      Require(group[i] == expected[g][i]);
      Require(group[i].data()[group[i].size()] == '\0');
      // The first group holding a name is this one or an earlier one.
      const std::span<const std::string_view> first = list.GroupOf(group[i]);
      Require(!first.empty() && first.data() <= group.data());
    }
    names += group.size();
  }
  Require(names == list.NameCount());
  return 0;
}
