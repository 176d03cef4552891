// A fixed number of calls of each per-frame and per-character handler, and
// of the host routine behind it directly, for callgrind:
// bench/callgrind_character_handlers.sh divides each loop's instructions by
// the count.
#include <cstdio>
#include <cstdlib>

#include "character_setup.h"

namespace {

// Its pointers are null until main fills it, and the loops below call through them, so the set-up
// must come first.
bench::CharacterHandlers H;

// Each loop stays a function of its own, so callgrind can list it by name. The empty asm claims to
// change sum and touch memory, which stops the compiler from folding the additions into one
// formula. The indices alone add 0 + 1 + 2 + 3 = 6 for n = 4; large counts wrap, which is defined
// for unsigned values.
#define HQX_LOOP(name, expression)            \
  [[gnu::noinline]] uint32_t name(int n) {    \
    uint32_t sum = 0;                         \
    for (int i = 0; i < n; ++i) {             \
      expression;                             \
      sum += static_cast<uint32_t>(i);        \
      asm volatile("" : "+r"(sum)::"memory"); \
    }                                         \
    return sum;                               \
  }

HQX_LOOP(FadeDirect, sum += H.fade_host())
HQX_LOOP(FadeSite, sum += H.fade_site())
HQX_LOOP(RequestDirect, H.request_host(20, 0))
HQX_LOOP(RequestSite, H.request_site(20, 0))
HQX_LOOP(CivilianDirect, H.civilian_host(H.object, 5, 20))
HQX_LOOP(CivilianSite, H.civilian_site(H.object, 5, 20))
HQX_LOOP(CivilianFixSite, H.civilian_fix_site(H.object, 5, 20))
HQX_LOOP(CopDirect, H.cop_host(H.object, 1, 0))
HQX_LOOP(CopSite, H.cop_site(H.object, 1, 0))
HQX_LOOP(SpecialDirect, H.special_host(26, "igpercy", 0))
HQX_LOOP(SpecialSite, H.special_site(26, "igpercy", 0))

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
  H = bench::PrepareCharacterHandlers();
  // C++ does not fix the order in which these operands are evaluated, so no loop may rely on
  // another having run before it.
  uint32_t sum = FadeDirect(n) + FadeSite(n) + RequestDirect(n) + RequestSite(n) +
                 CivilianDirect(n) + CivilianSite(n) + CivilianFixSite(n) + CopDirect(n) +
                 CopSite(n) + SpecialDirect(n) + SpecialSite(n);
  std::printf("%d calls each (%u)\n", n, sum);
  return 0;
}
