// Host items that only the voice lines and the text lookup use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace host {

// Loads a mission voice line by name into one of the mission audio slots:
// member on the audio object, (uint32_t slot, const char* name); the
// routine removes its two arguments. Its result is assumed to be a 32-bit
// value in EAX, which the plug-in passes back unchanged.
constexpr uint32_t kLoadVoiceLine = 0x5F9820;
// The routine is assumed to be done with the name when it returns, so the
// plug-in's copy of the chosen name need live only until then.

// The host's line table: 8-byte entries, the first word of entry i points
// to the NUL-terminated name of line i. The second word is assumed not to
// matter here and is never read; a name is assumed to be of any length and
// is copied to its NUL.
constexpr uint32_t kVoiceLineTable = 0x6AFF18;
constexpr size_t kVoiceLineEntrySize = 8;

// Loads the mission text table of the given name into the text object's
// mission slot: member on the text object, (const char* name). The routine
// is assumed to remove its one argument; its result is not used.
constexpr uint32_t kLoadMissionText = 0x585150;

// The text object's tables: entries and count of the main table and of the
// mission table now loaded. Counts are exactly 16 signed bits; the bytes
// above them are not part of them.
constexpr uint32_t kMainTextEntries = 0x00;  // 32-bit pointer
constexpr uint32_t kMainTextCount = 0x04;    // int16
constexpr uint32_t kMissionTextEntries = 0x10;
constexpr uint32_t kMissionTextCount = 0x14;

// When the host loads its texts again (the player chose another language)
// its main table is assumed to change where its entries lie, their count or
// the text pointers of its entries: the lookup tells a reload by these.

// One table entry: a pointer to the text (16-bit characters, 0-terminated),
// then the key, NUL-terminated within its 8 bytes (upper case).
constexpr size_t kTextEntrySize = 12;
constexpr uint32_t kTextEntryText = 0x00;
constexpr uint32_t kTextEntryKey = 0x04;
// A key asked for at the hooked sites is assumed to have at most 8 bytes,
// as in the host's entries; it is read up to its NUL or 8 bytes.

// The host's 16-bit characters are char16_t here: wchar_t has 32 bits in
// the substitute host's build.

// The mission text tables, in the order the plug-in loads them. Each load
// of one table is assumed to give the same keys in the same order, and two
// tables are assumed never to share all their keys: so the keys tell which
// of them the mission slot held before the fill, and that one is loaded
// again at its end (otherwise the last one stays loaded).
inline constexpr const char* kMissionTextTables[] = {
    "AMBULAE", "ASSIN1",  "ASSIN2",  "ASSIN3",  "ASSIN4",  "ASSIN5",  "BANKJ1",  "BANKJ2",
    "BANKJ3",  "BANKJ4",  "BARON1",  "BARON2",  "BARON3",  "BARON4",  "BARON5",  "BIKE1",
    "BIKE2",   "BIKE3",   "BMX_1",   "BOATBUY", "CAP_1",   "CARBUY",  "COPCAR",  "COUNT1",
    "COUNT2",  "CUBAN1",  "CUBAN2",  "CUBAN3",  "CUBAN4",  "FINALE",  "FIRETRK", "GENERA1",
    "GENERA2", "GENERA3", "GENERA4", "GENERA5", "HAIT1",   "HAIT2",   "HAIT3",   "HOTEL",
    "ICECRE1", "ICECUT",  "INTRO",   "KENT1",   "KICKSTT", "LAWYER1", "LAWYER2", "LAWYER3",
    "LAWYER4", "MIAMI_1", "MM",      "OVALRIG", "PHIL1",   "PHIL2",   "PIZZA",   "PORN1",
    "PORN2",   "PORN3",   "PORN4",   "PROT1",   "PROT2",   "PROT3",   "RACES",   "RCHELI1",
    "RCPLNE1", "RCRACE1", "ROCK1",   "ROCK2",   "ROCK3",   "SERG1",   "SERG2",   "SERG3",
    "TAXI1",   "TAXICUT", "TAXIWA1", "TAXIWA2", "TAXIWA3",
};
static_assert(std::size(kMissionTextTables) == 77);

}  // namespace host
