// A fixed number of commands through the host's executor directly and
// through the patched site, for callgrind: bench/callgrind_mission_command.sh
// divides the instructions of each loop by the count.
#include <cstdio>
#include <cstdlib>

#include "mission_command_setup.h"

namespace {

[[gnu::noinline]] uint32_t DirectLoop(const bench::CommandLoop& loop, int n) {
  uint32_t sum = 0;
  for (int i = 0; i < n; ++i) sum += bench::RunOnce(loop.host, loop.thread, loop.position);
  return sum;
}

[[gnu::noinline]] uint32_t SiteLoop(const bench::CommandLoop& loop, int n) {
  uint32_t sum = 0;
  for (int i = 0; i < n; ++i) sum += bench::RunOnce(loop.site, loop.thread, loop.position);
  return sum;
}

[[gnu::noinline]] uint32_t WatchedLoop(const bench::CommandLoop& loop, int n) {
  uint32_t sum = 0;
  for (int i = 0; i < n; ++i) sum += bench::RunOnce(loop.site, loop.watched, loop.position);
  return sum;
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
  const bench::CommandLoop loop = bench::PrepareCommandLoop();
  const uint32_t sum = DirectLoop(loop, n) + SiteLoop(loop, n) + WatchedLoop(loop, n);
  std::printf("%d commands each way (%u)\n", n, sum);
  return 0;
}
