// A fixed number of calls of the command group routine and of the credits
// line, directly and through the patched sites, for callgrind:
// bench/callgrind_autosave_credits.sh divides each loop's instructions by the
// count.
#include <cstdio>
#include <cstdlib>

#include "autosave_credits_setup.h"

namespace {

[[gnu::noinline]] uint32_t GroupDirectLoop(const bench::FrameHandlers& h, int n) {
  uint32_t sum = 0;
  for (int i = 0; i < n; ++i) sum += h.group(h.thread, bench::kOtherOpcode);
  return sum;
}

[[gnu::noinline]] uint32_t CheckOtherLoop(const bench::FrameHandlers& h, int n) {
  uint32_t sum = 0;
  for (int i = 0; i < n; ++i) sum += h.check(h.thread, bench::kOtherOpcode);
  return sum;
}

[[gnu::noinline]] uint32_t CheckEndLoop(const bench::FrameHandlers& h, int n) {
  uint32_t sum = 0;
  for (int i = 0; i < n; ++i) sum += h.check(h.thread, bench::kEndOpcode);
  return sum;
}

// 14 host lines per pass, called directly.
[[gnu::noinline]] uint32_t LinesDirectLoop(const bench::FrameHandlers& h, int n) {
  uint32_t sum = 0;
  for (int i = 0; i < n; ++i) {
    int32_t position = 100;
    for (int j = 0; j < 14; ++j) sum += h.line(0x3F800000, 0x3F800000, u"LINE", &position, 0);
    sum += static_cast<uint32_t>(position);
  }
  return sum;
}

[[gnu::noinline]] uint32_t CreditsPassLoop(const bench::FrameHandlers& h, int n) {
  uint32_t sum = 0;
  for (int i = 0; i < n; ++i) sum += bench::CreditsPass(h.credits);
  return sum;
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
  const bench::FrameHandlers h = bench::PrepareFrameHandlers();
  const uint32_t sum = GroupDirectLoop(h, n) + CheckOtherLoop(h, n) + CheckEndLoop(h, n) +
                       LinesDirectLoop(h, n) + CreditsPassLoop(h, n);
  std::printf("%d calls each way (%u)\n", n, sum);
  return 0;
}
