/*
 * Finds the last trailer in a save's bytes, takes the seed and the world byte from it, and turns
 * them into text or JSON. ReadSaveContents supplies the SaveContents that SaveReport formats, and
 * the mission order itself comes from MissionOrderReport. One table of world changes drives both
 * output forms, so a row added there appears in each.
 */
#include "save_report.h"

#include "mission_order_output.h"
#include "missions/mission_order.h"

namespace {

// Each change the world byte keeps, as a player reads it: what is changed
// and when the plug-in puts it right.
struct WorldChange {
  uint8_t bit;
  const char* json_name;
  const char* line;
};
constexpr WorldChange kWorldChanges[] = {
    {kWorldBuildingsSwapped, "buildings_swapped",
     "the buildings of \"cuban2\" (mission 57) are swapped: the end of mission 57 played in "
     "another's place swaps them back"},
    {kWorldObjectLowered, "object_lowered",
     "the object of missions 16 and 52 is lowered out of sight: mission 16 or 52 played in "
     "another's place lifts it back"},
    {kWorldFinaleObjectPlaced, "finale_object_placed",
     "the early object of \"fin_1\" (mission 52) is placed: the end of mission 52 played in "
     "another's place lowers it"},
};
// Breaks the build when kKnownWorldBits gains a bit that has no row above, which would otherwise
// be neither listed nor reported as unknown.
static_assert(std::size(kWorldChanges) == 3 && (kWorldBuildingsSwapped | kWorldObjectLowered |
                                                kWorldFinaleObjectPlaced) == kKnownWorldBits);

std::string Hex(uint8_t v) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return std::string("0x") + kDigits[v >> 4] + kDigits[v & 15];
}

}  // namespace

std::optional<SaveContents> ReadSaveContents(std::string_view bytes) {
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  const std::optional<size_t> at = FindLastSaveTrailer(data, bytes.size());
  if (!at) return std::nullopt;
  return SaveContents{SaveTrailerSeed(data + *at), data[*at + kSaveTrailerWorldOffset]};
}

std::string SaveReport(const SaveContents& save, bool json) {
  if (json) {
    std::string world = "  \"world\": {";
    // Iterating by reference matters: the comma test compares the element's address with the start
    // of the table.
    for (const WorldChange& c : kWorldChanges)
      world += std::string(&c == kWorldChanges ? "" : ", ") + "\"" + c.json_name +
               "\": " + ((save.world & c.bit) != 0 ? "true" : "false");
    return MissionOrderReport(save.seed, true, world + "}");
  }
  std::string out = MissionOrderReport(save.seed, false);
  const size_t before = out.size();
  for (const WorldChange& c : kWorldChanges)
    if ((save.world & c.bit) != 0) out += std::string("world: ") + c.line + "\n";
  // Only known bits add lines before this test, so a byte with just unknown bits gets this line
  // and the one below.
  if (out.size() == before)
    out += "world: nothing that a mission's fixes changed is waiting to be put right\n";
  if (const uint8_t unknown = save.world & ~kKnownWorldBits; unknown != 0)
    out += "world: byte 11 of the trailer also holds " + Hex(unknown) +
           ", which this version does not know (a later version wrote the save): ignored\n";
  return out;
}
