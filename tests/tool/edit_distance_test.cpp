// The distance behind every "did you mean": a swap of neighbours is one
// slip, case does not count, and the bounded form agrees with the full one
// up to its bound.
#include "edit_distance.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(EditDistance, CountsSlipsAsAPlayerMakesThem) {
  const struct {
    const char* a;
    const char* b;
    size_t distance;
  } cases[] = {
      {"true", "true", 0},     {"TRUE", "true", 0}, {"ture", "true", 1},
      {"treu", "true", 1},     {"tru", "true", 1},  {"trrue", "true", 1},
      {"", "true", 4},         {"true", "", 4},     {"confg", "config", 1},
      {"cofnig", "config", 1}, {"abc", "ca", 3},    {"Atuosave", "Autosave", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EditDistance(c.a, c.b), c.distance) << c.a << " " << c.b;
    EXPECT_EQ(EditDistance(c.b, c.a), c.distance) << c.b << " " << c.a;
  }
}

TEST(EditDistance, TheBoundedFormAgreesUpToItsBound) {
  // Every pair of short words over three letters.
  std::vector<std::string> words = {""};
  for (size_t begin = 0; words.back().size() < 5;) {
    const size_t end = words.size();
    for (size_t i = begin; i < end; ++i)
      for (char c : {'a', 'b', 'c'}) words.push_back(words[i] + c);
    begin = end;
  }
  for (const std::string& a : words)
    for (const std::string& b : words) {
      const size_t full = EditDistance(a, b);
      for (size_t limit = 0; limit <= 5; ++limit)
        ASSERT_EQ(EditDistance(a, b, limit), std::min(full, limit + 1))
            << a << " " << b << " " << limit;
    }
}

}  // namespace
