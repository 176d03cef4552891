/*
 * Checks the voice line and text handlers of a plug-in that is already loaded. RunVoiceScenario
 * first compares every voice site with what the scenario expects, then places fake host routines
 * and tables, and last calls the handlers through their sites. The fakes record what they were
 * given in file-level variables, which the checks read afterwards, so the order of the calls
 * matters. Failed checks are counted here, and the count is returned for main to add to its own.
 */
#include "wine_check/voice_scenario.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "host/host_routines.h"
#include "voice/voice_host.h"
#include "voice/voice_sites.h"

extern "C" uint32_t hqx_invoke(uintptr_t target, uint32_t ecx, const uint32_t* args, uint32_t count,
                               uint32_t* removed);

namespace {

constexpr uintptr_t kImageBegin = host::kPreferredBase;
constexpr uintptr_t kImageEnd = 0xB00000;
constexpr uint32_t kVoiceLineSite = 0x45AB6B;
constexpr uint32_t kSubtitleSite = 0x44AF4B;
constexpr uint32_t kSharedPrintSite = 0x44AFE7;
// Only FakeLoadVoiceLine returns this value here, so finding it in EAX shows that the handler
// passed the host's result on.
constexpr uint32_t kVoiceLineResult = 0x5A7E0011;

int Failures = 0;

void Check(bool ok, const std::string& name, const std::string& detail = {}) {
  std::printf("%s %s%s%s\n", ok ? "PASS" : "FAIL", name.c_str(), detail.empty() ? "" : ": ",
              detail.c_str());
  if (!ok) ++Failures;
}

std::string Hex(uintptr_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(value));
  return text;
}

uint8_t* At(uintptr_t address) { return reinterpret_cast<uint8_t*>(address); }
uint32_t Bits(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

uintptr_t RelativeTarget(uintptr_t site) {
  int32_t displacement;
  std::memcpy(&displacement, At(site + 1), 4);
  // The displacement counts from the end of the five-byte instruction, and a backward one works by
  // wrapping at 32 bits: at 0x45AB6B, -0x10 gives 0x45AB70 + 0xFFFFFFF0 = 0x45AB60.
  return site + 5 + static_cast<uint32_t>(displacement);
}

// An HMODULE is the address the image is mapped at, so the PE headers found there give the image's
// size; the end is exclusive.
bool InPlugin(HMODULE plugin, uintptr_t p) {
  const uintptr_t base = reinterpret_cast<uintptr_t>(plugin);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  return p >= base && p < base + nt->OptionalHeader.SizeOfImage;
}

// --- Fake host routines --------------------------------------------------------

std::string LoadedLine;
uint32_t LoadedSlot = 0;
const void* LoadedAudio = nullptr;
std::vector<std::string> TextTableLoads;
bool HostLookupReached = false;

uint32_t __attribute__((thiscall)) FakeLoadVoiceLine(void* audio, uint32_t slot, const char* name) {
  LoadedAudio = audio;
  LoadedSlot = slot;
  LoadedLine = name ? name : "(null)";
  return kVoiceLineResult;
}

// The text object and its tables: the main table, and one mission table
// that only "LAWYER1" loads.
struct TextEntry {
  const char16_t* text;
  char key[8];
};
// The plug-in reads these arrays as the host's tables, so an entry must have the host's exact
// size: a 4-byte pointer and 8 key bytes, which "TAXW1_5" and its terminator fill.
static_assert(sizeof(TextEntry) == host::kTextEntrySize);

TextEntry MainEntries[] = {{u"main one", "MAIN1"}, {u"Get a taxi!", "TAXW1_5"}};
TextEntry LawyerEntries[] = {{u"tex one three", "TEX1_3"}};
alignas(16) uint8_t TextObject[0x40];

void SetMissionTable(const TextEntry* entries, int16_t count) {
  std::memcpy(TextObject + host::kMissionTextEntries, &entries, 4);
  std::memcpy(TextObject + host::kMissionTextCount, &count, 2);
}

// Each load replaces the mission table, and any name but "LAWYER1" empties it. The text of
// "TEX1_3" is therefore there only until the next load, and a handler that needs it later must
// have copied it.
void __attribute__((thiscall)) FakeLoadMissionText(void* text_object, const char* name) {
  if (text_object != TextObject) return;
  TextTableLoads.push_back(name);
  if (TextTableLoads.back() == "LAWYER1")
    SetMissionTable(LawyerEntries, 1);
  else
    SetMissionTable(nullptr, 0);
}

// Records the call and returns an empty text, so that a handler that does get here fails a check
// instead of reading a bad pointer.
const char16_t* __attribute__((thiscall)) FakeHostTextLookup(void*, const char*) {
  HostLookupReached = true;
  static char16_t blank[1] = {};
  return blank;
}

// JMPs to the fakes at the host routines, written with the code pages
// opened and closed again, as the plug-in's own patches are.
template <typename F>
void PlaceRoutine(uint32_t routine, F* fake) {
  DWORD previous = 0;
  VirtualProtect(At(routine), 5, PAGE_EXECUTE_READWRITE, &previous);
  const uint32_t displacement = reinterpret_cast<uintptr_t>(fake) - (routine + 5);
  At(routine)[0] = 0xE9;
  std::memcpy(At(routine + 1), &displacement, 4);
  // VirtualProtect needs somewhere to store the old protection; `previous` is passed by value
  // first, so reusing it as the output does no harm.
  VirtualProtect(At(routine), 5, previous, &previous);
}

void LayOutFakes() {
  PlaceRoutine(host::kLoadVoiceLine, FakeLoadVoiceLine);
  PlaceRoutine(host::kLoadMissionText, FakeLoadMissionText);
  PlaceRoutine(kTextLookupStandIn, FakeHostTextLookup);
  // Every line of the host's table is "tex1_1", which shows the subtitle of
  // "tex1_3".
  static const char kLine[] = "tex1_1";
  // The table stores the address and not the text, so kLine is static and outlives this function,
  // which returns before the handlers run.
  const uint32_t line = Bits(kLine);
  // With the same line in all 1224 entries, the checks know the result whichever entry the handler
  // picks.
  for (uint32_t i = 0; i < 1224; ++i)
    std::memcpy(At(host::kVoiceLineTable + i * host::kVoiceLineEntrySize), &line, 4);
  const TextEntry* main = MainEntries;
  const int16_t count = 2;
  std::memcpy(TextObject + host::kMainTextEntries, &main, 4);
  std::memcpy(TextObject + host::kMainTextCount, &count, 2);
}

// --- Calls through the sites ---------------------------------------------------

// A member call through `site`: checks that the handler removed its stack
// arguments; returns EAX.
uint32_t CallMemberThroughSite(const std::string& name, uint32_t site, const void* object,
                               std::initializer_list<uint32_t> args) {
  // No argument list here adds up to this start value, so a count that was never written fails the
  // check.
  uint32_t removed = ~0u;
  const uint32_t eax = hqx_invoke(RelativeTarget(site), Bits(object), std::data(args),
                                  static_cast<uint32_t>(args.size()), &removed);
  Check(removed == 4 * args.size(), name + " as a member call",
        std::to_string(removed) + " of " + std::to_string(4 * args.size()) +
            " argument bytes removed by the handler");
  return eax;
}

// A null pointer gives an empty string. Each character is cut to its low byte, which is right only
// for ASCII texts.
std::string Ascii(uint32_t text) {
  std::string s;
  for (auto* c = reinterpret_cast<const char16_t*>(uintptr_t{text}); c && *c; ++c)
    s += static_cast<char>(*c);
  return s;
}

std::string Shown(uint32_t site, const char* key) {
  return Ascii(CallMemberThroughSite("text lookup at " + Hex(site), site, TextObject, {Bits(key)}));
}

// The voice line must come first, because the subtitle depends on the line heard: "PIZ1_19" is
// asked for, but "tex1_1" was played, so the text of "TEX1_3" is expected.
void CheckVoiceHandlers() {
  uint8_t audio[16] = {};
  // A writable array and not a literal, since the handler lowercases the name in place.
  char name[] = "PISS_07";
  const uint32_t eax = CallMemberThroughSite("voice line", kVoiceLineSite, audio, {5, Bits(name)});
  Check(eax == kVoiceLineResult, "voice line returns the host's result", Hex(eax));
  Check(LoadedAudio == audio && LoadedSlot == 5, "voice line passes the object and the slot on");
  Check(LoadedLine == "tex1_1", "voice line plays a line of the host's table", LoadedLine);
  Check(std::strcmp(name, "piss_07") == 0, "the requested name is lowercased in place", name);

  const std::string subtitle = Shown(kSubtitleSite, "PIZ1_19");
  Check(subtitle == "tex one three", "the subtitle is that of the line heard", subtitle);
  Check(TextTableLoads.size() == 77 && TextTableLoads.front() == "AMBULAE" &&
            TextTableLoads.back() == "TAXIWA3",
        "the fill loads the 77 mission tables in order", std::to_string(TextTableLoads.size()));
  const std::string main = Shown(kSharedPrintSite, "MAIN1");
  Check(main == "main one", "a main table text at the shared print site", main);
  // The count is still 77 after a second lookup, so that lookup loaded no table again.
  Check(TextTableLoads.size() == 77, "the tables are copied once");
  Check(!HostLookupReached, "the host's own text lookup is never called");
}

// The main table holds "Get a taxi!" under this key, so the expected text can come only from the
// plug-in and not from the tables.
void CheckFixedText() {
  const std::string text = Shown(kSharedPrintSite, "TAXW1_5");
  Check(text == "~g~You need to be in a vehicle!", "a mission instruction asks for any vehicle",
        text);
  Check(!HostLookupReached, "the host's own text lookup is never called");
}

}  // namespace

bool IsVoiceScenario(const std::string& scenario) {
  return scenario == "voice" || scenario == "script-vehicles-text";
}

int RunVoiceScenario(const std::string& scenario, HMODULE plugin) {
  const bool voice = scenario == "voice";
  std::string wrong;
  for (const HostCallSite& s : kVoiceCallSites) {
    // In "voice" every listed site must be patched. In the other scenario only the shared print
    // site may be, and the rest must still call their original routine.
    const bool want = voice || s.site == kSharedPrintSite;
    const uintptr_t target = RelativeTarget(s.site);
    const bool patched = *At(s.site) == 0xE8 && InPlugin(plugin, target) &&
                         (target < kImageBegin || target >= kImageEnd);
    const bool original = *At(s.site) == 0xE8 && target == s.routine;
    if (want ? !patched : !original) wrong += (wrong.empty() ? "" : ", ") + Hex(s.site);
  }
  Check(wrong.empty(),
        voice ? "the five voice and text sites call into the plug-in"
              : "only the shared print site calls into the plug-in",
        wrong);
  // The handlers pass calls on to host routines, so the fakes must be in place before the first
  // call through a site.
  LayOutFakes();
  if (voice)
    CheckVoiceHandlers();
  else
    CheckFixedText();
  return Failures;
}
