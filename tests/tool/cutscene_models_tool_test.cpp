// The tool's "cutscene-models" command, run as a player runs it.
#include <gtest/gtest.h>

#include <string>

#include "tool_runner.h"

namespace {

using tool_test::Outcome;

// The message for a name with no near match; where there is one, the tool adds "; did you mean
// ...?" to it.
std::string Unknown(const std::string& name) {
  return "\"" + name + "\" is not a special character or outfit name Harlequinox knows";
}

// Check() writes the bytes, remembers the path and runs the command; At() builds an expected
// warning from that path, so it has to come after the Check() whose output it describes.
class CutsceneModelsTool : public tool_test::ToolRunner {
 protected:
  Outcome Check(const std::string& bytes, bool json = false) {
    path_ = File(bytes, "CutsceneModels.txt");
    if (json) return Harlequinox({"cutscene-models", path_, "--json"});
    return Harlequinox({"cutscene-models", path_});
  }
  // A warning line as the tool writes it.
  std::string At(int line, const std::string& message) {
    return path_ + ":" + std::to_string(line) + ": " + message + "\n";
  }
  // The file of the latest Check(); a second Check() in a test replaces it.
  std::string path_;
};

}  // namespace

TEST_F(CutsceneModelsTool, PrintsTheGroupsWithTheLineOfTheirFirstName) {
  const Outcome run = Check("\r\ncgona\r\ncgonb\r\n\r\n\r\nigken\r\nigdiaz\r\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "group 1 (line 2): \"cgona\" \"cgonb\"\n"
            "group 2 (line 6): \"igken\" \"igdiaz\"\n"
            "2 groups, 4 names\n");
  EXPECT_EQ(run.err, "");
}

TEST_F(CutsceneModelsTool, JsonHasTheGroupsInOrder) {
  // The second name holds a quote and a backslash, the third a control character, which JSON must
  // escape. "\x01" ends before the "k" because that is no hexadecimal digit.
  const Outcome run = Check(std::string("cgona\n\"a\\b\n\nig\x01ken\n", 19), true);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "{\"groups\": [[\"cgona\", \"\\\"a\\\\b\"], [\"ig\\u0001ken\"]]}\n");
}

TEST_F(CutsceneModelsTool, WarnsAboutWhatThePluginReadsDifferently) {
  struct Case {
    const char* what;
    std::string file;
    std::string out;
    // Line number and message in the order the tool writes them, without the path, which is not
    // known until the file is written.
    std::vector<std::pair<int, std::string>> warnings;
  };
  const Case cases[] = {
      {"a typo",
       "cgona\nigkne\n",
       "group 1 (line 1): \"cgona\" \"igkne\"\n1 group, 2 names\n",
       {{2,
         "\"igkne\" is not a special character or outfit name Harlequinox knows; did you mean "
         "\"igken\"?"}}},
      {"a name nothing is near",
       "zzzzzzzz\n",
       "group 1 (line 1): \"zzzzzzzz\"\n1 group, 1 name\n",
       {{1, "\"zzzzzzzz\" is not a special character or outfit name Harlequinox knows"}}},
      {"a blank at an end",
       "\tcgona\n",
       "group 1 (line 1): \"\\x09cgona\"\n1 group, 1 name\n",
       {{1,
         "\"\\x09cgona\" starts or ends with a space or tab, which the plug-in keeps as part of "
         "the name"},
        {1,
         "\"\\x09cgona\" is not a special character or outfit name Harlequinox knows; did you "
         "mean \"cgona\"?"}}},
      {"a name in two groups",
       "\n\ncgona\ncgonb\n\nPLAYER\ncgona\n",
       "group 1 (line 3): \"cgona\" \"cgonb\"\ngroup 2 (line 6): \"PLAYER\" \"cgona\"\n"
       "2 groups, 4 names\n",
       {{7, "\"cgona\" is also in the group of line 3, which wins for \"cgona\""}}},
      // A name the plug-in does not know matches no model, so where it
      // repeats does not matter.
      {"an unknown name in two groups",
       "zzzzzzzz\n\nzzzzzzzz\n",
       "group 1 (line 1): \"zzzzzzzz\"\ngroup 2 (line 3): \"zzzzzzzz\"\n2 groups, 2 names\n",
       {{1, "\"zzzzzzzz\" is not a special character or outfit name Harlequinox knows"},
        {3, "\"zzzzzzzz\" is not a special character or outfit name Harlequinox knows"}}},
      {"a final one-character line",
       "cgona\nx",
       "group 1 (line 1): \"cgona\"\n1 group, 1 name\n",
       {{2,
         "the last line \"x\" has one character and no line end: it starts a new group instead "
         "of naming \"x\"; end the line"}}},
      {"a line of 700 characters",
       std::string(700, 'a') + "\n",
       "group 1 (line 1): \"" + std::string(511, 'a') + "\" \"" + std::string(189, 'a') +
           "\"\n1 group, 2 names\n",
       {{1,
         "this line has 700 characters; the plug-in reads at most 510 as one name, so it is "
         "read as 2 names"},
        {1, Unknown(std::string(511, 'a'))},
        {1, Unknown(std::string(189, 'a'))}}},
      {"a line of 511 characters",
       std::string(511, 'a') + "\nbga\n",
       "group 1 (line 1): \"" + std::string(511, 'a') +
           "\"\ngroup 2 (line 2): \"bga\"\n"
           "2 groups, 2 names\n",
       {{1,
         "this line has 511 characters; the plug-in reads at most 510 as one name, so it is "
         "read as 1 name, and its line end starts a new group"},
        {1, Unknown(std::string(511, 'a'))}}},
      {"a UTF-8 byte order mark",
       "\xEF\xBB\xBF"
       "cgona\n",
       "group 1 (line 1): \"\\xEF\\xBB\\xBFcgona\"\n1 group, 1 name\n",
       {{1,
         "the file starts with a UTF-8 byte order mark, which becomes part of the first name; "
         "save it without one"},
        {1,
         "\"\\xEF\\xBB\\xBFcgona\" is not a special character or outfit name Harlequinox "
         "knows"}}},
      {"NUL bytes",
       std::string("bg\0a\n", 5),
       "group 1 (line 1): \"bg\\x00a\"\n1 group, 1 name\n",
       {{1, "this line holds NUL bytes, which are part of the name"},
        {1,
         "\"bg\\x00a\" is not a special character or outfit name Harlequinox knows; did you "
         "mean \"bga\"?"}}},
  };
  for (const Case& c : cases) {
    const Outcome run = Check(c.file);
    EXPECT_EQ(run.status, 0) << c.what;
    EXPECT_EQ(run.out, c.out) << c.what;
    std::string err;
    // Built after Check(), which sets the path At() uses. The comparison below is exact, so a
    // warning too many or in another order fails.
    for (const auto& [line, message] : c.warnings) err += At(line, message);
    EXPECT_EQ(run.err, err) << c.what;
  }
}

TEST_F(CutsceneModelsTool, AUtf16FileIsNamedAsSuch) {
  // The length of 8 is two mark bytes and three characters of two bytes; without it the string
  // would end at the first NUL. The literal is split because "c" is a hexadecimal digit.
  const Outcome run =
      Check(std::string("\xFF\xFE"
                        "c\0g\0\n\0",
                        8));
  EXPECT_EQ(run.status, 0);
  // Looks for the warning within the output, so other warnings may stand beside it.
  EXPECT_NE(run.err.find(At(1,
                            "the file starts with a UTF-16 byte order mark: the plug-in reads "
                            "bytes, so save it as plain text (ANSI or UTF-8)")),
            std::string::npos)
      << run.err;
  // The file does hold NUL bytes, which in a file without the mark get a warning of their own.
  EXPECT_EQ(run.err.find("NUL"), std::string::npos) << "the byte order mark says it all";
}

TEST_F(CutsceneModelsTool, AnEmptyFileHasNoGroups) {
  // Blank lines alone make no group, and that deserves no warning.
  const Outcome run = Check("\n\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "0 groups, 0 names\n");
  EXPECT_EQ(run.err, "");
}

TEST_F(CutsceneModelsTool, ExitStatusesForAMissingFileAndABadCommandLine) {
  const std::string missing = (folder_ / "none.txt").string();
  const Outcome unreadable = Harlequinox({"cutscene-models", missing});
  EXPECT_EQ(unreadable.status, 1);
  EXPECT_NE(unreadable.err.find("none.txt"), std::string::npos) << unreadable.err;
  EXPECT_EQ(unreadable.out, "");
  // Status 2 is for a wrong command line: no file, two files, an unknown option. Status 1, above,
  // is for a file that cannot be read.
  EXPECT_EQ(Harlequinox({"cutscene-models"}).status, 2);
  EXPECT_EQ(Harlequinox({"cutscene-models", "a", "b"}).status, 2);
  EXPECT_EQ(Harlequinox({"cutscene-models", "--yaml", "a"}).status, 2);
  const Outcome help = Harlequinox({"cutscene-models", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: harlequinox cutscene-models FILE [--json]"), std::string::npos);
}
