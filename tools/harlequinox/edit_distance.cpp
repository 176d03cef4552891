#include "edit_distance.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

size_t EditDistance(std::string_view a, std::string_view b, size_t limit) {
  // Three rows of the table: the one before the last, the last, this one;
  // on the stack for the short words this is asked about millions of times.
  constexpr size_t kShort = 64;
  std::array<size_t, 3 * (kShort + 1)> small;
  std::vector<size_t> large;
  const size_t width = b.size() + 1;
  size_t* rows = small.data();
  if (b.size() > kShort) {
    large.resize(3 * width);
    rows = large.data();
  }
  size_t* before = rows;
  size_t* last = rows + width;
  size_t* row = rows + 2 * width;
  for (size_t j = 0; j <= b.size(); ++j) last[j] = j;
  size_t last_least = 0;
  for (size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    size_t row_least = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const bool same = Lower(a[i - 1]) == Lower(b[j - 1]);
      row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + (same ? 0 : 1)});
      // Two neighbours typed the wrong way round count as one slip.
      if (i > 1 && j > 1 && Lower(a[i - 1]) == Lower(b[j - 2]) &&
          Lower(a[i - 2]) == Lower(b[j - 1]))
        row[j] = std::min(row[j], before[j - 2] + 1);
      row_least = std::min(row_least, row[j]);
    }
    // Later rows build on this row, or on the last one plus a swap: once
    // both are beyond `limit`, so is the distance.
    if (row_least > limit && last_least >= limit) return limit + 1;
    last_least = row_least;
    std::swap(before, last);
    std::swap(last, row);
  }
  return std::min(last[b.size()], limit + 1);
}

size_t EditDistance(std::string_view a, std::string_view b) {
  return EditDistance(a, b, std::max(a.size(), b.size()));
}
