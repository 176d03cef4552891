// Small helpers the host tests share: the bits of a pointer or float as the
// host's stack words carry them, where a patched site now leads, the sites
// of a run of table rows, and the start-up of a feature's tests.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <ios>
#include <span>
#include <vector>

#include "frame/host_sites.h"
#include "frame/patching.h"
#include "substitute_host/call_log.h"
#include "substitute_host/host_image.h"
#include "substitute_host/player_host.h"
#include "substitute_host/plugin_launcher.h"

namespace host_test {

inline uint32_t Bits(const void* p) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p));
}
inline uint32_t Bits(float v) { return std::bit_cast<uint32_t>(v); }

// True when the CALL or JMP at host address `site` still leads into the
// host's image, that is, the plug-in did not redirect it.
inline bool CallsHost(uint32_t site) {
  return substitute::InHostImage(substitute::RelativeTarget(HostAddress(site)));
}

// The sites of consecutive table rows, named as an installer names them:
// SitesOf(ListedSites(kWeaponCallSites, 0, kGiveSiteCount)).
inline std::vector<uint32_t> SitesOf(ListedSites rows) {
  std::vector<uint32_t> sites;
  for (const HostCallSite& s : rows.rows()) sites.push_back(s.site);
  return sites;
}

// Every site of `table` still calls its own host routine.
inline void ExpectNoSitePatched(std::span<const HostCallSite> table) {
  for (const HostCallSite& s : table)
    EXPECT_EQ(substitute::RelativeTarget(s.site), s.routine) << std::hex << s.site;
}

// Starts the plug-in with `options`, with `player` as the player's
// character, and forgets the host calls the start made.
inline void StartWithPlayer(const substitute::LaunchOptions& options, void* player) {
  substitute::StartPlugin(options);
  substitute::SetPlayer(player, nullptr);
  substitute::HostCalls().clear();
}

// True when, with other code than a CALL at `site` (as another edition of
// the executable has), a start with `options` changes no byte of the host's
// code.
inline bool OtherCodeAtLeavesTheCodeAlone(uint32_t site, const substitute::LaunchOptions& options) {
  substitute::PrepareHost(options);
  const uint8_t other_code[5] = {0x90, 0x8B, 0xEC, 0x83, 0xEC};
  substitute::HostWrite(site, other_code, sizeof other_code);
  const auto* begin = reinterpret_cast<const uint8_t*>(uintptr_t{substitute::kImageBegin});
  const std::vector<uint8_t> before(begin,
                                    begin + (substitute::kCodeEnd - substitute::kImageBegin));
  substitute::StartPlugin(options);
  return before ==
         std::vector<uint8_t>(begin, begin + (substitute::kCodeEnd - substitute::kImageBegin));
}

}  // namespace host_test
