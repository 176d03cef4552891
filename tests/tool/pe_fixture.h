// Small 32-bit Windows executables made from bytes, for the tool's checks of
// a game folder: one section of code that holds a CALL at every listed site
// of the edition check (or not, where a test says so).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "plugin/site_tables.h"

namespace pe_fixture {

constexpr uint32_t kImageBase = 0x400000;
constexpr uint32_t kSectionRva = 0x1000;
constexpr uint32_t kHeaderSize = 0x400;

inline void Put16(std::string& b, size_t at, uint16_t v) {
  b[at] = static_cast<char>(v);
  b[at + 1] = static_cast<char>(v >> 8);
}
inline void Put32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}

// The section's raw size covers the last listed site's five bytes.
inline uint32_t CodeSize() {
  uint32_t end = 0;
  for (const HostCallSite& s : kListedCallSites) end = std::max(end, s.site - kImageBase + 5);
  return ((end - kSectionRva) + 0x1FF) & ~0x1FFu;
}

// The bytes of an executable whose every listed site holds a CALL, except
// `differing` (a site address), which holds 0x55 there. `size_of_image`, when
// not 0, replaces the size the headers give the loaded image.
inline std::string Executable(uint32_t differing = 0, uint32_t size_of_image = 0) {
  const uint32_t code = CodeSize();
  std::string b(kHeaderSize + code, '\0');
  b[0] = 'M';
  b[1] = 'Z';
  Put32(b, 0x3C, 0x80);
  std::memcpy(&b[0x80], "PE\0\0", 4);
  const size_t coff = 0x84;
  Put16(b, coff, 0x14C);        // i386
  Put16(b, coff + 2, 1);        // one section
  Put16(b, coff + 16, 0xE0);    // optional header size
  Put16(b, coff + 18, 0x0102);  // executable, 32-bit
  const size_t opt = coff + 20;
  Put16(b, opt, 0x10B);  // PE32
  Put32(b, opt + 28, kImageBase);
  Put32(b, opt + 32, 0x1000);  // section alignment
  Put32(b, opt + 36, 0x200);   // file alignment
  Put32(b, opt + 56, size_of_image != 0 ? size_of_image : kSectionRva + ((code + 0xFFF) & ~0xFFFu));
  Put32(b, opt + 60, kHeaderSize);
  const size_t section = opt + 0xE0;
  std::memcpy(&b[section], ".text\0\0\0", 8);
  Put32(b, section + 8, code);
  Put32(b, section + 12, kSectionRva);
  Put32(b, section + 16, code);
  Put32(b, section + 20, kHeaderSize);
  for (const HostCallSite& s : kListedCallSites) {
    const size_t at = kHeaderSize + (s.site - kImageBase - kSectionRva);
    b[at] = s.site == differing ? '\x55' : '\xE8';
  }
  return b;
}

}  // namespace pe_fixture
