// The host's instructions that the plug-in rewrites, as the 1.0 executable
// has them. Each subsystem keeps its CALL sites in one constant table of
// these; its installer redirects only sites of that table, and the edition
// check reads every table, so a site cannot be patched without having been
// checked first.
#pragma once

#include <cstdint>
#include <span>

// A CALL rel32 at host address `site` to the host routine `routine`.
struct HostCallSite {
  uint32_t site;
  uint32_t routine;
};

// True when `table` lists `site`. Installers check each site they redirect
// at compile time: static_assert(Lists(kVehicleCallSites, kSomeSite)).
constexpr bool Lists(std::span<const HostCallSite> table, uint32_t site) {
  for (const HostCallSite& s : table)
    if (s.site == site) return true;
  return false;
}

// The same for a plain list of addresses (routine entries, byte patches).
constexpr bool Lists(std::span<const uint32_t> table, uint32_t address) {
  for (uint32_t a : table)
    if (a == address) return true;
  return false;
}

// `site`, when `table` lists it; otherwise the build fails. Installers name
// each site through this: RedirectCall(ListedSite(kMissionCallSites,
// 0x608C27), MissionLaunchCall).
consteval uint32_t ListedSite(std::span<const HostCallSite> table, uint32_t site) {
  if (!Lists(table, site)) throw "the site is missing from its subsystem's table";
  return site;
}
