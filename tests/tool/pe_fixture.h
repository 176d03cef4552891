// Small 32-bit Windows executables and DLLs made from bytes, for the tool's
// checks of a game folder: an executable with one section of code that holds
// a CALL to its routine at every listed site of the edition check (or not,
// where a test says so), and a DLL with a version resource.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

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

// The headers of an image with one section: `flags` are the file header's,
// the section's raw data begins at kHeaderSize.
inline std::string Headers(uint16_t flags, const char* section_name, uint32_t raw_size,
                           uint32_t size_of_image) {
  std::string b(kHeaderSize, '\0');
  b[0] = 'M';
  b[1] = 'Z';
  Put32(b, 0x3C, 0x80);
  std::memcpy(&b[0x80], "PE\0\0", 4);
  const size_t coff = 0x84;
  Put16(b, coff, 0x14C);      // i386
  Put16(b, coff + 2, 1);      // one section
  Put16(b, coff + 16, 0xE0);  // optional header size
  Put16(b, coff + 18, flags);
  const size_t opt = coff + 20;
  Put16(b, opt, 0x10B);  // PE32
  Put32(b, opt + 28, kImageBase);
  Put32(b, opt + 32, 0x1000);  // section alignment
  Put32(b, opt + 36, 0x200);   // file alignment
  Put32(b, opt + 56,
        size_of_image != 0 ? size_of_image : kSectionRva + ((raw_size + 0xFFF) & ~0xFFFu));
  Put32(b, opt + 60, kHeaderSize);
  Put32(b, opt + 92, 16);  // data directories
  const size_t section = opt + 0xE0;
  std::memcpy(&b[section], section_name, std::strlen(section_name));
  Put32(b, section + 8, raw_size);
  Put32(b, section + 12, kSectionRva);
  Put32(b, section + 16, raw_size);
  Put32(b, section + 20, kHeaderSize);
  return b;
}

// The bytes of an executable whose every listed site holds a CALL of its
// routine, except `differing` (a site address), which holds 0x55 there, and
// `other_target` (a site address), which calls the routine after its own.
// `size_of_image`, when not 0, replaces the size the headers give the loaded
// image.
inline std::string Executable(uint32_t differing = 0, uint32_t size_of_image = 0,
                              uint32_t other_target = 0) {
  const uint32_t code = CodeSize();
  std::string b = Headers(0x0102, ".text", code, size_of_image) + std::string(code, '\0');
  for (const HostCallSite& s : kListedCallSites) {
    const size_t at = kHeaderSize + (s.site - kImageBase - kSectionRva);
    b[at] = s.site == differing ? '\x55' : '\xE8';
    const uint32_t target = s.routine + (s.site == other_target ? 1 : 0);
    Put32(b, at + 1, target - (s.site + 5));
  }
  return b;
}

// A node of a version resource: its header, its UTF-16 key, its value and
// its children, each part on a 4-byte boundary.
inline std::string VersionNode(std::string_view key, const std::string& value, uint16_t type,
                               uint16_t value_length, const std::string& children) {
  std::string b(6, '\0');
  for (char c : key) b += std::string{c, '\0'};
  b += std::string(2, '\0');
  b.resize((b.size() + 3) & ~size_t{3}, '\0');
  b += value;
  b.resize((b.size() + 3) & ~size_t{3}, '\0');
  b += children;
  Put16(b, 0, static_cast<uint16_t>(b.size()));
  Put16(b, 2, value_length);
  Put16(b, 4, type);
  b.resize((b.size() + 3) & ~size_t{3}, '\0');
  return b;
}

inline std::string TextValue(std::string_view text) {
  std::string b;
  for (char c : text) b += std::string{c, '\0'};
  return b + std::string(2, '\0');
}

// What a fixture DLL's version resource says; no product leaves the
// "ProductName" string out.
struct Version {
  uint16_t major = 0, minor = 0, patch = 0;
  const char* product = "Harlequinox";
};

// The bytes of a version resource as a resource compiler writes it.
inline std::string VersionResource(const Version& v) {
  std::string fixed(52, '\0');
  Put32(fixed, 0, 0xFEEF04BD);
  Put32(fixed, 4, 0x10000);
  Put32(fixed, 8, uint32_t{v.major} << 16 | v.minor);
  Put32(fixed, 12, uint32_t{v.patch} << 16);
  Put32(fixed, 16, uint32_t{v.major} << 16 | v.minor);
  Put32(fixed, 20, uint32_t{v.patch} << 16);
  Put32(fixed, 32, 0x40004);  // Windows NT
  Put32(fixed, 36, 2);        // a DLL
  std::string strings = VersionNode("FileDescription", TextValue("a plug-in"), 1, 10, "");
  if (v.product != nullptr)
    strings += VersionNode("ProductName", TextValue(v.product), 1,
                           static_cast<uint16_t>(std::strlen(v.product) + 1), "");
  const std::string table = VersionNode("040904B0", "", 1, 0, strings);
  const std::string info = VersionNode("StringFileInfo", "", 1, 0, table);
  std::string translation(4, '\0');
  Put16(translation, 0, 0x409);
  Put16(translation, 2, 1200);
  const std::string var =
      VersionNode("VarFileInfo", "", 1, 0, VersionNode("Translation", translation, 0, 4, ""));
  return VersionNode("VS_VERSION_INFO", fixed, 0, 52, info + var);
}

// The bytes of a DLL whose one section holds a resource directory with the
// version resource of `v`, or no version resource when `v` is none.
inline std::string Dll(const std::optional<Version>& v) {
  // Root, name and language levels of one entry each, then the data entry.
  std::string rsrc(0x60, '\0');
  Put16(rsrc, 0x0E, 1);
  Put32(rsrc, 0x10, v ? 16 : 3);  // the version type, or icons
  Put32(rsrc, 0x14, 0x80000018);
  Put16(rsrc, 0x18 + 0x0E, 1);
  Put32(rsrc, 0x18 + 0x10, 1);
  Put32(rsrc, 0x18 + 0x14, 0x80000030);
  Put16(rsrc, 0x30 + 0x0E, 1);
  Put32(rsrc, 0x30 + 0x10, 0x409);
  Put32(rsrc, 0x30 + 0x14, 0x48);
  const std::string data = VersionResource(v.value_or(Version{}));
  Put32(rsrc, 0x48, kSectionRva + 0x60);
  Put32(rsrc, 0x4C, static_cast<uint32_t>(data.size()));
  rsrc += data;
  rsrc.resize((rsrc.size() + 0x1FF) & ~size_t{0x1FF}, '\0');
  std::string b = Headers(0x2102, ".rsrc", static_cast<uint32_t>(rsrc.size()), 0);
  Put32(b, 0x84 + 20 + 96 + 16, kSectionRva);  // the resource directory
  Put32(b, 0x84 + 20 + 96 + 20, static_cast<uint32_t>(rsrc.size()));
  return b + rsrc;
}

// The bytes of a DLL whose one section holds `data`, as a plug-in loader
// holds the names it looks for.
inline std::string DllHolding(const std::string& data) {
  std::string section = data;
  section.resize((section.size() + 0x1FF) & ~size_t{0x1FF}, '\0');
  return Headers(0x2102, ".rdata", static_cast<uint32_t>(section.size()), 0) + section;
}

// A plug-in loader: a DLL that looks for "*.asi" files.
inline std::string Loader() { return DllHolding(std::string("scripts\\*.asi\0", 14)); }

}  // namespace pe_fixture
