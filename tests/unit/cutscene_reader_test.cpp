// Reading "CutsceneModels.txt": pieces, names and groups, byte for byte.
#include "characters/cutscene_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Groups = std::vector<std::vector<std::string>>;

// Turns the bytes of a model list into groups of names and compares them with groups written out
// by hand. Line ends are converted first, on the by-value copy, and the list then cuts the text
// into pieces of at most 511 bytes, line end included. A piece of a single byte closes the current
// group, and a longer one gives a name without its line end. The names are copied into strings, so
// the result outlives the local list. Later tests drive the piece walker and the lookup by name
// directly.
Groups Read(std::string bytes) {
  ConvertLineEnds(bytes);
  CutsceneGroupList list;
  list.Read(bytes);
  Groups groups;
  for (size_t g = 0; g < list.GroupCount(); ++g) {
    groups.emplace_back();
    for (std::string_view name : list.Group(g)) {
      groups.back().emplace_back(name);
      // Each name is followed by a NUL, so that it can be passed as text.
      EXPECT_EQ(name.data()[name.size()], '\0');
    }
  }
  return groups;
}

std::string A(size_t n) { return std::string(n, 'A'); }
std::string B(size_t n) { return std::string(n, 'B'); }
// The length is passed by hand because building a string from a plain literal would stop at its
// first NUL.
std::string Bytes(const char* s, size_t n) { return std::string(s, n); }

}  // namespace

TEST(CutsceneReader, ReadsTheFileAsTheHostsPlatformReadsText) {
  struct Case {
    const char* what;
    std::string file;
    Groups groups;
  };
  // Literals such as "\xFF\xFE" and "c\0g" stay apart because a hex escape takes in every hex
  // digit after it, and c is one. The long cases turn on the 511-byte limit: 510 characters and a
  // line end fill one piece, while 511 push the line end into a piece of its own, which reads as a
  // blank line.
  const Case cases[] = {
      {"the example", "cgona\ncgonb\n\nigken\nigdiaz\n", {{"cgona", "cgonb"}, {"igken", "igdiaz"}}},
      {"CR LF is a line end", "cgona\r\ncgonb\r\n\r\nigken\r\n", {{"cgona", "cgonb"}, {"igken"}}},
      {"a CR alone is a byte of the name", "ab\rcd\ncgona\r", {{"ab\rcd", "cgona\r"}}},
      {"CR CR LF leaves one CR", "x\r\r\n", {{"x\r"}}},
      {"no line end after the last name", "cgona\ncgonb", {{"cgona", "cgonb"}}},
      {"a final one-character line starts a group", "cgona\nx", {{"cgona"}}},
      {"a one-character name with its line end is a name", "x\ncgona\n", {{"x", "cgona"}}},
      {"blank lines at the start and in a row store no group",
       "\n\n\ncgona\n\n\n\ncgonb\n\n",
       {{"cgona"}, {"cgonb"}}},
      {"spaces and tabs belong to the name", " cgona\t\n#igken\n", {{" cgona\t", "#igken"}}},
      {"a NUL is part of a name", Bytes("cg\0na\n\0\n", 8), {{Bytes("cg\0na", 5), Bytes("\0", 1)}}},
      {"an empty file", "", {}},
      {"only line ends", "\n\r\n\n", {}},
      {"510 characters and a line end: one name", A(510) + "\nbga\n", {{A(510), "bga"}}},
      {"511 characters: the line end alone then starts a group",
       A(511) + "\nbga\n",
       {{A(511)}, {"bga"}}},
      {"512 characters: a name of one character after the first piece",
       A(511) + "B\nbga\n",
       {{A(511), "B", "bga"}}},
      {"700 characters: two names", A(511) + B(189) + "\n", {{A(511), B(189)}}},
      {"1022 characters: two pieces of 511, then a new group",
       A(511) + B(511) + "\nbga",
       {{A(511), B(511)}, {"bga"}}},
      {"CR LF at the end of 510 characters counts as one byte",
       A(510) + "\r\nbga\r\n",
       {{A(510), "bga"}}},
      {"a UTF-16 file is read as bytes",
       Bytes("\xFF\xFE"
             "c\0g\0\n\0x\0\n\0",
             12),
       {{Bytes("\xFF\xFE"
               "c\0g\0",
               6),
         Bytes("\0x\0", 3)}}},
      {"a UTF-8 byte order mark is part of the first name",
       "\xEF\xBB\xBF"
       "cgona\n",
       {{"\xEF\xBB\xBF"
         "cgona"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(c.file), c.groups) << c.what;
}

TEST(CutsceneReader, PiecesGiveTheirLineAndWhetherTheyContinueOne) {
  struct Seen {
    std::string bytes;
    size_t line;
    bool continues;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
  const std::string text = "ab\n\n" + A(600) + "\nx";
  ForEachCutscenePiece(text, [&](const CutscenePiece& p) {
    seen.push_back({std::string(p.bytes), p.line, p.continues_line});
  });
  const std::vector<Seen> expected = {{"ab\n", 1, false},
                                      {"\n", 2, false},
                                      {A(511), 3, false},
                                      {A(89) + "\n", 3, true},
                                      {"x", 4, false}};
  EXPECT_EQ(seen, expected);
}

TEST(CutsceneReader, TheFirstGroupHoldingANameWins) {
  CutsceneGroupList list;
  list.Read("cgona\ncgonb\n\nigken\n\nigdiaz\ncgona\n");
  ASSERT_EQ(list.GroupCount(), 3u);
  // A name that stands in two groups counts twice: 2 + 1 + 2 = 5.
  EXPECT_EQ(list.NameCount(), 5u);
  // Comparing the data pointers shows which group was found, since the third group holds "cgona"
  // too.
  EXPECT_EQ(list.GroupOf("cgona").data(), list.Group(0).data());
  EXPECT_EQ(list.GroupOf("cgona").size(), 2u);
  EXPECT_EQ(list.GroupOf("igdiaz").data(), list.Group(2).data());
  EXPECT_EQ(list.GroupOf("igken").size(), 1u);
  // A lookup needs the exact bytes: a prefix, a trailing space or another case finds nothing, and
  // a miss gives an empty group.
  EXPECT_TRUE(list.GroupOf("cgon").empty());
  EXPECT_TRUE(list.GroupOf("cgona ").empty());
  EXPECT_TRUE(list.GroupOf("CGONA").empty());
  EXPECT_TRUE(list.GroupOf("").empty());

  // Reading again replaces the groups.
  list.Read("bga\n");
  EXPECT_EQ(list.GroupCount(), 1u);
  EXPECT_TRUE(list.GroupOf("cgona").empty());
  list.Clear();
  EXPECT_EQ(list.GroupCount(), 0u);
  EXPECT_TRUE(list.GroupOf("bga").empty());
}

// A hostile file of line ends costs nothing; one of short names costs a
// view per name and its bytes, nothing per blank line.
TEST(CutsceneReader, BlankLinesCostNoGroup) {
  CutsceneGroupList list;
  std::string text;
  // Each round adds a two-byte piece, which is a name, and a one-byte piece, which ends its group.
  for (int i = 0; i < 100000; ++i) text += "a\n\n";
  list.Read(text);
  EXPECT_EQ(list.GroupCount(), 100000u);
  list.Read(std::string(1000000, '\n'));
  EXPECT_EQ(list.GroupCount(), 0u);
}
