/*
 * Maps the name of a voice line to the key of its subtitle where the two differ. The pairs are
 * written in groups, copied and sorted by name at compile time, and then checked by static
 * assertions, so a bad entry stops the build instead of failing a lookup. Both public functions go
 * through Find, a binary search that relies on that sorted order. The table is constant, so
 * lookups share no changing state and need no set-up call.
 */
#include "voice/subtitle_keys.h"

#include <algorithm>

namespace {

// The list as the lines are grouped, by name prefix.
constexpr SubtitleKeyPair kPairs[] = {
    {"mob_52a", "mob52_a"}, {"mob_52b", "mob52_b"}, {"mob_52c", "mob52_c"}, {"mob_52d", "mob52_d"},
    {"mob_52e", "mob52_e"}, {"mob_52f", "mob52_f"}, {"mob_52g", "mob52_g"}, {"mob_52h", "mob52_h"},
    {"mob_71a", "mob21_a"}, {"mob_71b", "mob21_b"}, {"mob_71c", "mob21_g"}, {"mob_71d", "mob21_h"},
    {"mob_71e", "mob21_i"}, {"mob_71f", "mob21_k"}, {"mob_71g", "mob21_m"}, {"mob_71h", "mob21_n"},
    {"mob_71i", "mob21_o"}, {"mob_71j", "mob21_p"}, {"mob_71k", "mob21_q"}, {"mob_71l", "mob21_r"},
    {"mob_71m", "mob21_t"}, {"mob_71n", "mob21_u"}, {"mob_46a", "mob46_a"}, {"mob_46b", "mob46_b"},
    {"mob_46c", "mob46_c"}, {"mob_46d", "mob46_d"}, {"mob_46e", "mob46_e"}, {"mob_46f", "mob46_f"},
    {"mob_46g", "mob46_g"}, {"mob_46h", "mob46_h"}, {"mob_45a", "mob45_a"}, {"mob_45b", "mob45_b"},
    {"mob_45c", "mob45_c"}, {"mob_45d", "mob45_d"}, {"mob_45e", "mob45_e"}, {"mob_45f", "mob45_f"},
    {"mob_45g", "mob45_g"}, {"mob_45h", "mob45_h"}, {"mob_45i", "mob45_i"}, {"mob_45j", "mob45_j"},
    {"mob_45k", "mob45_k"}, {"mob_45l", "mob45_l"}, {"mob_45m", "mob45_m"}, {"mob_45n", "mob45_n"},
    {"mob_17e", "mob_17f"}, {"mob_03d", "mob_03f"}, {"mob_03e", "mob_03d"}, {"law1_7", "law1_12"},
    {"law1_8", "law1_13"},  {"law1_1", "law1_5"},   {"law1_2", "law1_6"},   {"law1_3", "law1_7"},
    {"law1_4", "law1_9"},   {"law1_5", "law1_10"},  {"law1_6", "law1_11"},  {"law1_9", "law1_14"},
    {"law1_10", "law1_15"}, {"law2_6", "law2_14"},  {"law2_7", "lance_1"},  {"law2_8", "lance_2"},
    {"law2_9", "lance_3"},  {"law2_10", "lance_4"}, {"law3_20", "law3_21"}, {"law3_14", "law3_23"},
    {"law3_16", "law3_22"}, {"law3_24", "law3_16"}, {"law3_25", "law3_17"}, {"law4_1a", "law4_1"},
    {"law4_1b", "law4_2"},  {"law4_1c", "law4_3"},  {"law4_1d", "law4_4"},  {"law4_10", "law4_5"},
    {"law4_8", "law4_10"},  {"law4_4", "law4_7"},   {"law4_9", "law4_15"},  {"law4_6", "law4_9"},
    {"law4_3", "law4_6"},   {"law4_5", "law4_11"},  {"law4_7", "law4_12"},  {"lanamu1", "law2_16"},
    {"lanamu2", "law2_17"}, {"ass_1", "ass1_1"},    {"ass_2", "ass1_2"},    {"ass_3", "ass1_3"},
    {"ass_4", "ass1_4"},    {"ass_5", "ass1_5"},    {"ass_6", "ass1_6"},    {"ass_7", "ass1_7"},
    {"ass_8", "ass1_8"},    {"ass_9", "ass1_9"},    {"ass_10", "ass1_10"},  {"ass_11", "ass1_11"},
    {"ass_12", "ass1_12"},  {"ass_13", "ass1_13"},  {"ass_14", "ass1_14"},  {"bk4_14b", "bk4_14a"},
    {"bk4_23b", "bk4_23a"}, {"bk4_31b", "bk4_31a"}, {"bk4_40b", "bk4_40a"}, {"bnk2_9", "bnk2_9a"},
    {"bnk3_4a", "bjm3_2a"}, {"bnk3_4b", "bjm3_2d"}, {"bnk3_4c", "bjm3_2e"}, {"bnk4_39", "bnk_39"},
    {"bnk4_41", "bk4_35b"}, {"bnk4_99", "bnk4_36"}, {"bnk422b", "bnk422a"}, {"bud1_1", "pro1_04"},
    {"bud1_2", "pro1_05"},  {"bud1_3", "pro1_06"},  {"bud1_4", "pro1_07"},  {"bud1_5", "pro1_08"},
    {"bud1_9", "pro1_09"},  {"bud1_10", "pro1_10"}, {"bud2_1", "pro2_11"},  {"bud2_2", "pro2_02"},
    {"bud2_3", "pro2_03"},  {"bud2_4", "pro2_04"},  {"bud2_5", "pro2_05"},  {"bud2_6", "pro2_06"},
    {"bud2_7", "pro2_07"},  {"bud3_1", "pro3_09"},  {"bud3_1a", "pro3_01"}, {"bud3_1b", "pro3_19"},
    {"bud3_1c", "pro3_13"}, {"bud3_2", "pro3_10"},  {"bud3_3", "pro3_11"},  {"bud3_4", "pro3_12"},
    {"bud3_5", "pro3_14"},  {"bud3_6", "pro3_15"},  {"bud3_7", "pro3_16"},  {"bud3_8a", "pro3_17"},
    {"bud3_9a", "pro3_18"}, {"cok2_7a", "cok2_7"},  {"cok2_7b", "cok2_8"},  {"cok2_7c", "cok2_9"},
    {"cok2_8a", "cok2_10"}, {"cok2_8b", "cok2_11"}, {"cok2_8c", "cok2_12"}, {"cok2_8d", "cok2_13"},
    {"cok2_9", "cok2_14"},  {"cok2_13", "cok2_20"}, {"cok2_14", "cok2_21"}, {"cok2_15", "cok2_22"},
    {"cok2_16", "cok2_23"}, {"cok2_20", "cok2_27"}, {"cok2_21", "cok2_28"}, {"cok210a", "cok2_15"},
    {"cok210b", "cok2_16"}, {"cok210c", "cok2_17"}, {"cok212a", "cok2_18"}, {"cok212b", "cok2_19"},
    {"col1_1", "gen1_06"},  {"col1_2", "gen1_07"},  {"col1_3", "gen1_08"},  {"col1_4", "gen1_09"},
    {"col1_5", "gen1_10"},  {"col1_6", "gen1_11"},  {"col1_7", "gen1_12"},  {"col1_8", "gen1_13"},
    {"col3_1", "gen3_1"},   {"col3_2", "gen3_2"},   {"col3_2a", "gen3_3"},  {"col3_2b", "gen3_4"},
    {"col3_3", "gen3_5"},   {"col3_4", "gen3_6"},   {"col3_5", "gen3_7"},   {"col3_6", "gen3_8"},
    {"col3_7", "gen3_13"},  {"col3_8", "gen3_14"},  {"col3_9", "gen3_15"},  {"col3_10", "gen3_16"},
    {"col3_11", "gen3_17"}, {"col3_12", "gen3_9"},  {"col3_13", "gen3_10"}, {"col3_14", "gen3_11"},
    {"col3_15", "gen3_12"}, {"col3_17", "gen3_47"}, {"col3_18", "gen3_46"}, {"col3_19", "gen3_48"},
    {"col3_20", "gen3_48"}, {"col3_21", "gen3_55"}, {"col3_23", "gen3_52"}, {"col3_24", "gen3_53"},
    {"col3_25", "gen3_54"}, {"cub1_1", "cub1_03"},  {"cub1_2", "cub1_04"},  {"cub1_3", "cub1_05"},
    {"cub1_4", "cub1_06"},  {"cub1_5", "cub1_07"},  {"cub1_6", "cub1_08"},  {"cub1_7", "cub1_09"},
    {"cub1_8", "cub1_10"},  {"cub1_9", "cub1_01"},  {"cub1_10", "cub1_02"}, {"cub2_1", "cub2_01"},
    {"cub2_2", "cub2_19"},  {"cub2_3a", "cub2_12"}, {"cub2_3b", "cub2_13"}, {"cub2_3c", "cub2_14"},
    {"cub2_4a", "cub2_21"}, {"cub2_5", "cub2_09"},  {"cub2_6", "cub2_07"},  {"cub2_7", "cub2_02"},
    {"cub2_8", "cub2_05"},  {"cub2_9", "cub2_15"},  {"cub2_10", "cub2_16"}, {"cub2_11", "cub2_17"},
    {"cub3_1", "cub3_08"},  {"cub3_2", "cub3_01"},  {"cub3_3", "cub3_05"},  {"cub3_4", "cub3_06"},
    {"cub4_1", "cub4_07"},  {"cub4_2", "cub4_08"},  {"cub4_3", "cub4_09"},  {"cub4_4", "cub4_10"},
    {"cub4_5", "cub4_11"},  {"cub4_5a", "cub4_12"}, {"cub4_6", "cub4_13"},  {"cub4_7", "cub4_14"},
    {"cub4_8", "cub4_15"},  {"cub4_9", "cub4_16"},  {"cub4_10", "cub4_17"}, {"cub4_11", "cub4_18"},
    {"cub4_12", "cub4_19"}, {"cub4_13", "cub4_20"}, {"cub4_14", "cub4_21"}, {"cub4_15", "cub4_22"},
    {"cub4_16", "cub4_23"}, {"job1_1b", "asm1_d"},  {"job1_1c", "asm1_c"},  {"job1_1d", "asm1_b"},
    {"job2_1b", "asm2_a"},  {"job2_2", "asm2_13"},  {"job2_3", "asm2_13"},  {"job2_4", "asm2_11"},
    {"job2_5", "asm2_13"},  {"job2_6", "asm2_13"},  {"job2_7", "asm2_12"},  {"job2_8", "asm2_13"},
    {"job2_9", "asm2_13"},  {"job3_1", "asm3_c"},   {"job3_2", "asm3_d"},   {"job3_3", "asm3_e"},
    {"job4_1", "asm4_a"},   {"job4_2", "asm4_b"},   {"job4_3", "asm4_c"},   {"job5_1", "asm5_a"},
    {"job5_2", "asm5_b"},   {"job5_3", "asm5_c"},   {"lanstp1", "law2_18"}, {"lanstp2", "law2_19"},
    {"phil2_1", "phi2_05"}, {"phil2_2", "phi2_06"}, {"phil2_3", "phi2_07"}, {"phil2_4", "phi2_08"},
    {"phil2_5", "phi2_09"}, {"phil2_6", "phi2_10"}, {"phil2_7", "phi2_11"}, {"phil2_8", "phi2_12"},
    {"phil2_9", "phi2_13"}, {"phil210", "phi2_14"}, {"phil211", "phi2_15"}, {"piss_01", "piz1_13"},
    {"piss_02", "piz1_14"}, {"piss_03", "piz1_15"}, {"piss_04", "piz1_16"}, {"piss_05", "piz1_17"},
    {"piss_06", "piz1_18"}, {"piss_07", "piz1_19"}, {"piss_08", "piz1_20"}, {"piss_09", "piz1_21"},
    {"piss_10", "piz1_22"}, {"piss_11", "piz1_23"}, {"piss_12", "piz1_24"}, {"piss_13", "piz1_25"},
    {"piss_14", "piz1_26"}, {"piss_15", "piz1_27"}, {"piss_16", "piz1_28"}, {"piss_17", "piz1_29"},
    {"piss_18", "piz1_30"}, {"piss_19", "piz1_31"}, {"porn1_1", "por1_04"}, {"porn1_2", "por1_05"},
    {"porn1_3", "por1_06"}, {"porn1_4", "por1_08"}, {"porn1_5", "por1_09"}, {"porn1_6", "por1_10"},
    {"porn1_7", "por1_11"}, {"porn1_8", "por1_14"}, {"porn1_9", "por1_15"}, {"porn3_1", "por3_04"},
    {"porn3_2", "por3_05"}, {"porn3_3", "por3_06"}, {"porn3_4", "por3_07"}, {"prn1_3a", "por1_07"},
    {"prn1_10", "por1_16"}, {"prn1_11", "por1_17"}, {"prn1_12", "por1_19"}, {"prn1_13", "por1_20"},
    {"prn1_14", "por1_21"}, {"prn1_15", "por1_22"}, {"prn1_16", "por1_27"}, {"prn1_17", "por1_28"},
    {"prn1_18", "por1_29"}, {"prn1_19", "por1_30"}, {"prn1_20", "por1_31"}, {"prn1_21", "por1_7b"},
    {"rok2_01", "rock_4"},  {"tex1_1", "tex1_3"},   {"tex1_3", "tex1_7"},   {"tex1_4", "tex1_6"},
    {"tex1_5", "tex1_9"},   {"tex1_6", "tex1_10"},
};

// Sorts a copy, so kPairs can stay in its grouped order and a new pair may be added anywhere in
// it. Being constexpr, the work is done by the compiler and costs nothing at start-up.
constexpr std::array<SubtitleKeyPair, kSubtitleKeyCount> SortedByName() {
  std::array<SubtitleKeyPair, kSubtitleKeyCount> sorted{};
  std::copy(std::begin(kPairs), std::end(kPairs), sorted.begin());
  // The order is by character code, not by number: "ass_10" comes before "ass_2", and "bnk422b"
  // before "bnk4_39" because '2' is below '_'. Find must compare in the same way, or its search
  // would miss entries.
  std::sort(sorted.begin(), sorted.end(),
            [](const SubtitleKeyPair& a, const SubtitleKeyPair& b) { return a.name < b.name; });
  return sorted;
}

// A new pair needs kSubtitleKeyCount raised with it. A count too large by one would leave an empty
// pair in the array, which would sort to the front.
static_assert(std::size(kPairs) == kSubtitleKeyCount);

// Compares against character ranges directly, which works at compile time and does not depend on a
// locale. Capitals fail, so a name typed as "LAW1_1" would stop the build.
constexpr bool LowercaseWord(std::string_view s) {
  // "ass_1" with 5 characters and "lanamu1" with 7 are the two ends of the range; "cok2_10a" with
  // 8 would be refused, while "cok210a" fits.
  if (s.size() < 5 || s.size() > 7) return false;
  for (char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

}  // namespace

// A constexpr variable at namespace scope has internal linkage by default; `extern` makes this one
// definition visible to other source files. It stands outside the unnamed namespace for the same
// reason.
extern constexpr std::array<SubtitleKeyPair, kSubtitleKeyCount> SubtitleKeyTable = SortedByName();

// After the sort, equal names are neighbours, so comparing each entry with the one before it finds
// every duplicate. A repeated name would make the search return just one of its pairs. Keys may
// repeat: "job2_2" and "job2_3" both give "asm2_13", so the table cannot be read backwards from
// key to name.
static_assert(
    [] {
      // Starts at 1 because each step looks back at i - 1.
      for (size_t i = 1; i < kSubtitleKeyCount; ++i)
        if (!(SubtitleKeyTable[i - 1].name < SubtitleKeyTable[i].name)) return false;
      return true;
    }(),
    "a voice line is listed twice");
// Covers both halves of each pair, so a slip in a key is caught too, though no search ever
// compares keys.
static_assert(
    [] {
      for (const SubtitleKeyPair& p : SubtitleKeyTable)
        if (!LowercaseWord(p.name) || !LowercaseWord(p.key)) return false;
      return true;
    }(),
    "names and keys are 5 to 7 lowercase letters, digits or underscores");

namespace {

// Gives the entry whose name matches exactly, or null. The match is case-sensitive and nothing is
// normalized here, so a caller must pass the name in lowercase for it to be found. The pointer
// refers to the constant table and stays valid for the whole run.
const SubtitleKeyPair* Find(std::string_view name) {
  // Finds the first entry whose name is not less than `name`, which is the match itself or the
  // place where it would stand.
  const auto it =
      std::lower_bound(SubtitleKeyTable.begin(), SubtitleKeyTable.end(), name,
                       [](const SubtitleKeyPair& p, std::string_view n) { return p.name < n; });
  // Both tests are needed, in this order. A name above the last entry, "tex1_6", gives end(),
  // which must not be dereferenced. "law1_11" is a key but not a name, so the search stops at
  // "law1_2" and the comparison rejects it.
  return it != SubtitleKeyTable.end() && it->name == name ? &*it : nullptr;
}

}  // namespace

// Looks up once and does not follow chains: "law1_1" gives "law1_5", although "law1_5" is itself a
// name that gives "law1_10". Passing a result back in would therefore yield the subtitle of
// another line.
std::string_view SubtitleKeyFor(std::string_view name) {
  const SubtitleKeyPair* p = Find(name);
  // On a miss the caller's own view comes back, so it lives only as long as the characters the
  // caller passed; a key found in the table has no such limit.
  return p ? p->key : name;
}

// Tells a listed name from an unlisted one, which SubtitleKeyFor does not report, since it answers
// a miss with the name itself.
bool InSubtitleKeyTable(std::string_view name) { return Find(name) != nullptr; }
