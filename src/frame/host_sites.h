// The host's instructions that the plug-in rewrites, as the 1.0 executable
// has them. Each subsystem keeps its CALL sites in one constant table of
// these, and its other instructions (byte patches, routine entries) in a
// table of addresses; the edition check reads every table. The patching
// primitives take only a ListedSite or ListedSites, which only a row of
// such a table gives, so a site cannot be patched without having been
// checked first: RedirectCall(0x5D1240, HornCall) does not build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// A CALL rel32 at host address `site` to the host routine `routine`.
struct HostCallSite {
  uint32_t site;
  uint32_t routine;
};

// One instruction that a site table lists, found in the table at compile
// time: RedirectCall(ListedSite(kMissionCallSites, 0x608C27),
// MissionLaunchCall). It keeps the table's own row, so the table must be a
// constant of static storage (a table made on the spot does not build), and
// an address the table leaves out fails the build.
class ListedSite {
 public:
  consteval ListedSite(std::span<const HostCallSite> table, uint32_t site)
      : address_(&Row(table, site).site) {}
  consteval ListedSite(std::span<const uint32_t> table, uint32_t address)
      : address_(&Entry(table, address)) {}

  constexpr uint32_t address() const { return *address_; }

 private:
  static consteval const HostCallSite& Row(std::span<const HostCallSite> table, uint32_t site) {
    for (const HostCallSite& s : table)
      if (s.site == site) return s;
    throw "the site is missing from its subsystem's table";
  }
  static consteval const uint32_t& Entry(std::span<const uint32_t> table, uint32_t address) {
    for (const uint32_t& a : table)
      if (a == address) return a;
    throw "the address is missing from its subsystem's table";
  }

  const uint32_t* address_;
};

// Consecutive rows of one CALL site table, which an installer redirects to
// one handler with one call: RedirectCall(ListedSites(kColourCallSites,
// kPickupGlowSites), PickupGlowCall). Made, like ListedSite, only at compile
// time from a table of static storage.
class ListedSites {
 public:
  // The rows that list `sites`, which must be consecutive rows of `table`
  // in the same order (the order the installer redirects them in).
  consteval ListedSites(std::span<const HostCallSite> table, std::span<const uint32_t> sites)
      : rows_(Run(table, sites)) {}
  // Rows [first, first + count) of `table`.
  consteval ListedSites(std::span<const HostCallSite> table, size_t first, size_t count)
      : rows_(Rows(table, first, count)) {}
  // Every row of `table`, from `first` on.
  consteval ListedSites(std::span<const HostCallSite> table, size_t first = 0)
      : rows_(Rows(table, first, first <= table.size() ? table.size() - first : 0)) {}

  constexpr std::span<const HostCallSite> rows() const { return rows_; }

 private:
  static consteval std::span<const HostCallSite> Rows(std::span<const HostCallSite> table,
                                                      size_t first, size_t count) {
    if (first > table.size() || count > table.size() - first || count == 0)
      throw "the rows are not in the table";
    return table.subspan(first, count);
  }
  static consteval std::span<const HostCallSite> Run(std::span<const HostCallSite> table,
                                                     std::span<const uint32_t> sites) {
    for (size_t first = 0; first < table.size(); ++first) {
      if (table[first].site != sites.front()) continue;
      if (sites.size() > table.size() - first) break;
      for (size_t i = 0; i < sites.size(); ++i)
        if (table[first + i].site != sites[i])
          throw "the sites are not consecutive rows of their table, in this order";
      return table.subspan(first, sites.size());
    }
    throw "the site is missing from its subsystem's table";
  }

  std::span<const HostCallSite> rows_;
};
