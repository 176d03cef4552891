// The block that the plug-in adds to the host's credits: its title, three
// titled lists, the size factors of each kind of line and the step that
// follows the title and each list. Constant data only; nothing here touches
// the host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>

// The lines of the block, UTF-16 as the host's credits print them. The
// project credits itself and its players here; change the names in this one
// table.
inline constexpr const char16_t* kCreditsLeadDevelopers[] = {
    u"THE HARLEQUINOX PROJECT",
    u"ITS MAINTAINERS",
};
inline constexpr const char16_t* kCreditsContributors[] = {
    u"EVERYONE WHO SENT A FIX",
    u"EVERYONE WHO SHARED A SEED",
};
inline constexpr const char16_t* kCreditsBetaTesters[] = {
    u"EVERY PLAYER WHO REPORTED A BUG",
    u"EVERY PLAYER WHO RACED A SEED",
    u"EVERY PLAYER WHO TRIED A BUILD",
    u"EVERY PLAYER WHO SHARED A SAVE",
    u"AND YOU, FOR PLAYING",
};

struct CreditsSection {
  const char16_t* heading;
  std::span<const char16_t* const> names;
};

inline constexpr const char16_t kCreditsTitle[] = u"HARLEQUINOX";
inline constexpr CreditsSection kCreditsSections[] = {
    {u"LEAD DEVELOPERS", kCreditsLeadDevelopers},
    {u"CONTRIBUTORS", kCreditsContributors},
    {u"BETA TESTERS", kCreditsBetaTesters},
};

// Size factors, as the bits of 32-bit floats: 1.1 for the title, 1.0 for a
// heading, 0.9 for a name.
inline constexpr uint32_t kCreditsTitleSize = 0x3F8CCCCD;
inline constexpr uint32_t kCreditsHeadingSize = 0x3F800000;
inline constexpr uint32_t kCreditsNameSize = 0x3F666666;

// The host's vertical position after the step that follows the title and
// each list: position + 37.5 in double precision, truncated toward zero. A
// sum beyond the largest 32-bit value would not fit and stays at it.
constexpr int32_t CreditsPositionAfterStep(int32_t position) {
  const double next = static_cast<double>(position) + 37.5;
  constexpr double kLargest = std::numeric_limits<int32_t>::max();
  if (next >= kLargest) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(next);
}

// A line fit for the host's credits: not empty, printable ASCII.
constexpr bool IsCreditsLine(const char16_t* text) {
  if (text[0] == u'\0') return false;
  for (const char16_t* c = text; *c != u'\0'; ++c)
    if (*c < u' ' || *c > u'~') return false;
  return true;
}

static_assert(std::size(kCreditsLeadDevelopers) == 2 && std::size(kCreditsContributors) == 2 &&
                  std::size(kCreditsBetaTesters) == 5,
              "the block has 2 lead developers, 2 contributors and 5 beta testers");
static_assert(
    [] {
      if (!IsCreditsLine(kCreditsTitle)) return false;
      for (const CreditsSection& s : kCreditsSections) {
        if (!IsCreditsLine(s.heading)) return false;
        for (const char16_t* name : s.names)
          if (!IsCreditsLine(name)) return false;
      }
      return true;
    }(),
    "every line of the credits block is printable and not empty");

// The host calls of one pass: the title, each heading with its names, and
// the host's own line.
inline constexpr size_t kCreditsLinesPerPass = [] {
  size_t n = 2;
  for (const CreditsSection& s : kCreditsSections) n += 1 + s.names.size();
  return n;
}();
static_assert(kCreditsLinesPerPass == 14);
