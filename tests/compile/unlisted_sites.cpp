// Installers that must not build: each case names a site the way only a
// site table may, in some way that leaves the table out. Built once per case
// with UNLISTED_CASE set; case 0 is the listed way and must build, so that a
// failure of the others is the check's and not the build's.
#include <array>
#include <cstdint>

#include "frame/host_sites.h"
#include "frame/patching.h"
#include "host/call_forms.h"

namespace {

constexpr HostCallSite kHornCallSites[] = {{0x5D1240, 0x5D0000}, {0x5D1300, 0x5D0000}};
constexpr uint32_t kHornOtherPatches[] = {0x5D2000};
constexpr uint32_t kApart[] = {0x5D1300, 0x5D1240};

uint32_t HOST_PLAIN HornCall(uint32_t) { return 0; }

}  // namespace

void InstallHorn(uint32_t chosen_at_run_time) {
  static constexpr uint8_t kNop[1] = {0x90};
  (void)chosen_at_run_time;
  (void)kApart;
  (void)kNop;
#if UNLISTED_CASE == 0
  RedirectCall(ListedSite(kHornCallSites, 0x5D1240), HornCall);
  RedirectCall(ListedSites(kHornCallSites), HornCall);
  RedirectJump(ListedSite(kHornOtherPatches, 0x5D2000), HornCall);
  PatchHostBytes(ListedSite(kHornOtherPatches, 0x5D2000), kNop, sizeof kNop);
#elif UNLISTED_CASE == 1
  RedirectCall(0x5D1240, HornCall);  // a bare address
#elif UNLISTED_CASE == 2
  RedirectJump(0x5D2000, HornCall);
#elif UNLISTED_CASE == 3
  PatchHostBytes(0x5D2000, kNop, sizeof kNop);
#elif UNLISTED_CASE == 4
  RedirectCall(ListedSite(kHornCallSites, 0x5D1241), HornCall);  // not in the table
#elif UNLISTED_CASE == 5
  // A table made on the spot, not one of static storage.
  RedirectCall(ListedSite(std::array{HostCallSite{0x5D1240, 0}}, 0x5D1240), HornCall);
#elif UNLISTED_CASE == 6
  RedirectCall(ListedSite(kHornCallSites, chosen_at_run_time), HornCall);
#elif UNLISTED_CASE == 7
  RedirectCall(ListedSites(kHornCallSites, kApart), HornCall);  // not in the table's order
#elif UNLISTED_CASE == 8
  RedirectCall(ListedSites(kHornCallSites, 1, 2), HornCall);  // past the table's end
#endif
}
