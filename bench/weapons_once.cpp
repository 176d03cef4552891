// A fixed number of calls of each weapon and pickup handler through its
// site and of the host routine behind it, for callgrind:
// bench/callgrind_weapons.sh divides each loop's instructions by the count.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "weapons_setup.h"

namespace {

[[gnu::noinline]] uint32_t GiveDirectLoop(const bench::WeaponHandlers& h, int n) {
  uint32_t sum = 0;
  for (int i = 0; i < n; ++i) sum += h.give_host(h.ped, 17, 60, 0);
  return sum;
}
[[gnu::noinline]] uint32_t GiveSiteLoop(const bench::WeaponHandlers& h, int n) {
  uint32_t sum = 0;
  for (int i = 0; i < n; ++i) sum += h.give_site(h.ped, 17, 60, 0);
  return sum;
}
[[gnu::noinline]] uint32_t SelectDirectLoop(const bench::WeaponHandlers& h, int n) {
  uint32_t sum = 0;
  for (int i = 0; i < n; ++i) sum += h.select_host(h.ped, 3);
  return sum;
}
[[gnu::noinline]] uint32_t SelectSiteLoop(const bench::WeaponHandlers& h, int n) {
  uint32_t sum = 0;
  for (int i = 0; i < n; ++i) sum += h.select_site(h.ped, 3);
  return sum;
}
[[gnu::noinline]] uint32_t CreateDirectLoop(const bench::WeaponHandlers& h, int n) {
  uint32_t sum = 0;
  for (int i = 0; i < n; ++i) sum += bench::CreateOnce(h.create_host);
  return sum;
}
[[gnu::noinline]] uint32_t CreateSiteLoop(const bench::WeaponHandlers& h, int n) {
  uint32_t sum = 0;
  for (int i = 0; i < n; ++i) sum += bench::CreateOnce(h.create_site);
  return sum;
}

}  // namespace

// Usage: weapons_once [COUNT [--clock-seed]]; the pickups draw from the
// custom seed's engine unless --clock-seed is given.
int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
  const bool clock_seed = argc > 2 && std::strcmp(argv[2], "--clock-seed") == 0;
  const bench::WeaponHandlers h = bench::PrepareWeaponHandlers(!clock_seed);
  const uint32_t sum = GiveDirectLoop(h, n) + GiveSiteLoop(h, n) + SelectDirectLoop(h, n) +
                       SelectSiteLoop(h, n) + CreateDirectLoop(h, n) + CreateSiteLoop(h, n);
  std::printf("%d calls each way (%u)\n", n, sum);
  return 0;
}
