/*
 * Starts the plug-in on a substitute host, gives that host a large set of texts, and hands out the
 * routine pointers and keys with which single lookups can be timed. PrepareTextLookup must come
 * first. FillTextCacheNow then makes the first lookup, which builds the cache, and stops the
 * program if any kind of lookup gives the wrong sort of text. Timing belongs after both.
 */
#include "text_lookup_setup.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/handler_at.h"
#include "frame/patching.h"
#include "substitute_host/host_image.h"
#include "substitute_host/plugin_launcher.h"
#include "substitute_host/voice_fakes.h"
#include "voice/voice_host.h"
#include "voice/voice_randomizer.h"

namespace bench {

namespace {

constexpr uint32_t kSubtitleSite = 0x44AF4B;

// Static storage keeps the returned pointer valid; the single zero unit reads as an empty text.
char16_t BareText[1] = {};

[[gnu::noinline]] const char16_t* HOST_MEMBER BareLookup(void*, const char*) { return BareText; }

// A text of about the length of a mission instruction.
std::u16string TextFor(const std::string& key) {
  // The leading '~' is what FillTextCacheNow looks for to tell a text that was found from an empty
  // one.
  std::u16string text = u"~g~Go to the marked place and wait for ";
  for (char c : key) text += static_cast<char16_t>(c);
  return text;
}

std::string Key(const char* format, int i) {
  // The longest key made here, such as MAIN1999, takes 9 bytes with its end mark; snprintf would
  // cut a longer one to 15 characters.
  char key[16];
  std::snprintf(key, sizeof key, format, i);
  return key;
}

}  // namespace

TextLookupBench PrepareTextLookup() {
  substitute::StartPlugin(
      {.config = substitute::ConfigLines({"VoiceLineRandomizer = true", "MatchSubtitles = true"})});
  substitute::TextTable main;
  for (int i = 0; i < 2000; ++i) {
    const std::string key = Key("MAIN%04d", i);
    main.entries.push_back({key, TextFor(key)});
  }
  substitute::SetMainTextTable(main);
  int t = 0;
  for (const char* name : host::kMissionTextTables) {
    substitute::TextTable table;
    for (int i = 0; i < 40; ++i) {
      // Table 3, entry 7 gives MS03_07; it takes two calls because Key formats one number at a
      // time.
      const std::string key = Key("MS%02d_", t) + Key("%02d", i);
      table.entries.push_back({key, TextFor(key)});
    }
    substitute::SetMissionTextTable(name, table);
    ++t;
  }
  // The remainders keep each target inside the tables: entry 500 maps sub0500 to ms38_20, as 500 %
  // 77 is 38 and 500 % 40 is 20.
  for (int i = 0; i < 1000; ++i)
    SubtitleMap.Set(Key("sub%04d", i), Key("ms%02d_", i % 77) + Key("%02d", i % 40));

  TextLookupBench bench;
  bench.text_object = substitute::TextObject();
  bench.site = HandlerAt<LookupRoutine>(kSubtitleSite);
  bench.bare = BareLookup;
  bench.hit = "MAIN1234";
  bench.mapped = "SUB0500";
  bench.missed = "NOSUCH1";
  return bench;
}

// Aborting here keeps a broken set-up from producing plausible figures. Asking for the missed key
// once also makes each later miss a repeated one.
void FillTextCacheNow(const TextLookupBench& bench) {
  bench.site(bench.text_object, bench.hit);
  if (FilledTextCache == nullptr) std::abort();
  if (bench.site(bench.text_object, bench.mapped)[0] != u'~') std::abort();
  if (bench.site(bench.text_object, bench.missed)[0] != u'\0') std::abort();
}

}  // namespace bench
