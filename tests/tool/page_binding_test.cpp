// The settings page's fixed lists, as the page asks for them at start: its
// sections and the number fields' ranges.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "../../page/json.h"
#include "frame/config_reader.h"

// Sends the page's "presets" request through hqx_call, parses the JSON answer and holds it against
// the settings tables on the plug-in's side, so that a setting added or removed there without the
// page following makes a test fail. Each test makes its own request and shares nothing with the
// other.
extern "C" const char* hqx_call(const char* request);

TEST(PageBinding, TheSectionsShowEveryKeyOnceInTheirOrder) {
  const JsonRead read = ReadJson(hqx_call("{\"op\":\"presets\"}"));
  ASSERT_TRUE(read.document) << read.error;
  const Json* groups = read.document->Get("groups");
  ASSERT_NE(groups, nullptr);
  ASSERT_EQ(groups->kind, Json::Kind::kArray);
  std::map<std::string, int> shown;
  std::string titles;
  for (const Json& g : groups->items) {
    ASSERT_NE(g.Text("title"), nullptr);
    titles += *g.Text("title") + "; ";
    const Json* keys = g.Get("keys");
    ASSERT_NE(keys, nullptr);
    EXPECT_FALSE(keys->items.empty()) << *g.Text("title") << " shows no key";
    // Counted rather than collected in a set, so that a key shown in two sections is noticed.
    for (const Json& k : keys->items) ++shown[k.text];
  }
  EXPECT_EQ(titles,
            "The mission randomizer; Vehicles from mission scripts; Vehicles; The character "
            "randomizers; Weapons; Pickups; Colours; Voice lines and subtitles; The autosave; "
            "Replays and credits; ");
  // Looking up a key that was not shown adds it with 0, which fails. Once every key has passed,
  // equal sizes below mean that no unknown key is shown either.
  for (const SettingKey& key : SettingKeys)
    EXPECT_EQ(shown[std::string(key.name)], 1) << key.name << " is not shown exactly once";
  EXPECT_EQ(shown.size(), SettingKeys.size());
}

TEST(PageBinding, EveryNumberFieldHasTheRangeThePluginActsOn) {
  const JsonRead read = ReadJson(hqx_call("{\"op\":\"presets\"}"));
  ASSERT_TRUE(read.document) << read.error;
  const Json* ranges = read.document->Get("ranges");
  ASSERT_NE(ranges, nullptr);
  const struct {
    const char* key;
    double min, max;
  } cases[] = {{"ForcedVehicleID", 0, 236}, {"ForcedMission", 0, 74}, {"Slot", 1, 8}};
  for (const auto& c : cases) {
    const Json* r = ranges->Get(c.key);
    ASSERT_NE(r, nullptr) << c.key;
    // Stops here on a wrong size, because both items are indexed next.
    ASSERT_EQ(r->items.size(), 2u) << c.key;
    EXPECT_EQ(r->items[0].number, c.min) << c.key;
    EXPECT_EQ(r->items[1].number, c.max) << c.key;
  }
  // Catches an integer setting without a range even when the list above does not name it.
  EXPECT_EQ(ranges->values.size(), kIntegerSettingCount);
}
