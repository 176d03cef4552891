/*
 * Sorts vehicle models into cars, bikes, helis, boats and RC vehicles, and gathers the models of a
 * type or seat count into a caller's list. Four fixed sets are built and checked at compile time,
 * so a model test is one array lookup. Type names and type lists take cars, helis and RC vehicles
 * from those sets, but bikes and boats from the host's answers passed in by the caller. Nothing
 * here changes shared state.
 */
#include "vehicles/vehicle_classes.h"

#include <algorithm>

namespace {

// One bit per vehicle model, built at compile time from the lists' ranges.
struct ModelSet {
  std::array<bool, kVehicleModelCount> in{};
  // Both ends of a range are included, so {182, 184} marks three models. As the sets are
  // constexpr, a range reaching outside the array stops the build.
  constexpr ModelSet(std::initializer_list<std::pair<int32_t, int32_t>> ranges) {
    for (auto [first, last] : ranges)
      for (int32_t m = first; m <= last; ++m)
        in[static_cast<size_t>(m - kFirstVehicleModel)] = true;
  }
  constexpr bool Holds(int32_t m) const {
    // The range test must come first: a model below the first one would turn into a huge index.
    return IsVehicleModel(m) && in[static_cast<size_t>(m - kFirstVehicleModel)];
  }
  constexpr size_t Count() const {
    return static_cast<size_t>(std::count(in.begin(), in.end(), true));
  }
};

constexpr ModelSet kCars = {{130, 135}, {137, 154}, {156, 159}, {161, 164}, {167, 170}, {172, 175},
                            {179, 179}, {185, 189}, {196, 197}, {200, 201}, {204, 213}, {215, 216},
                            {219, 222}, {224, 226}, {228, 230}, {232, 236}};
constexpr ModelSet kHelis = {{155, 155}, {177, 177}, {199, 199}, {217, 218}, {227, 227}};
constexpr ModelSet kBoats = {{136, 136}, {160, 160}, {176, 176}, {182, 184},
                             {190, 190}, {202, 203}, {214, 214}, {223, 223}};
constexpr ModelSet kRCs = {{171, 171}, {194, 195}, {231, 231}};

static_assert(kCars.Count() == 77 && kHelis.Count() == 6 && kBoats.Count() == 11 &&
              kRCs.Count() == 4);
// The lists are disjoint, and leave exactly 165, 166, 178, 180, 181, 191, 192,
// 193 and 198 to the host's bike test.
static_assert([] {
  constexpr int32_t kInNoList[] = {165, 166, 178, 180, 181, 191, 192, 193, 198};
  for (int32_t m = kFirstVehicleModel; m <= kLastVehicleModel; ++m) {
    const int in = kCars.Holds(m) + kHelis.Holds(m) + kBoats.Holds(m) + kRCs.Holds(m);
    const bool left =
        std::find(std::begin(kInNoList), std::end(kInNoList), m) != std::end(kInNoList);
    // The sum also catches overlaps: a model in two lists gives 2 and fails, while 165 must give 0
    // and 130 must give 1.
    if (in != (left ? 0 : 1)) return false;
  }
  return true;
}());

enum class VehicleType { kCar, kBike, kHeli, kBoat, kRC, kNone };

VehicleType TypeNamed(std::string_view name) {
  if (name == "car") return VehicleType::kCar;
  if (name == "bike") return VehicleType::kBike;
  if (name == "heli") return VehicleType::kHeli;
  if (name == "boat") return VehicleType::kBoat;
  if (name == "rc") return VehicleType::kRC;
  return VehicleType::kNone;
}

// Appends the models of an own list, ascending.
void AppendSet(const ModelSet& set, ModelList& out) {
  for (int32_t m = kFirstVehicleModel; m <= kLastVehicleModel; ++m)
    if (set.Holds(m)) out.Append(m);
}

void AppendPassing(bool (*test)(int32_t), ModelList& out) {
  for (int32_t m = kFirstVehicleModel; m <= kLastVehicleModel; ++m)
    if (test(m)) out.Append(m);
}

}  // namespace

bool IsCarModel(int32_t m) { return kCars.Holds(m); }
bool IsHeliModel(int32_t m) { return kHelis.Holds(m); }
// Reads the fixed list, whereas the "boat" type below follows the host's test.
bool IsBoatModel(int32_t m) { return kBoats.Holds(m); }
bool IsRCModel(int32_t m) { return kRCs.Holds(m); }

std::string_view VehicleTypeName(int32_t m, const VehicleHostAnswers& host) {
  // The order decides when tests overlap: a model of the heli list that the host calls a bike is
  // named "bike".
  if (IsCarModel(m)) return "car";
  if (host.IsBike(m)) return "bike";
  if (IsHeliModel(m)) return "heli";
  if (host.IsBoat(m)) return "boat";
  if (IsRCModel(m)) return "rc";
  return "unknown";
}

void ModelList::RemoveAll(std::span<const int32_t> values) {
  if (values.empty()) return;
  size_t kept = 0;
  for (size_t i = 0; i < size_; ++i)
    if (std::find(values.begin(), values.end(), models_[i]) == values.end())
      models_[kept++] = models_[i];
  size_ = kept;
}

void AppendModelsOfTypes(std::span<const std::string_view> names, const VehicleHostAnswers& host,
                         ModelList& out) {
  for (std::string_view name : names) {
    switch (TypeNamed(name)) {
      case VehicleType::kCar:
        AppendSet(kCars, out);
        break;
      case VehicleType::kBike:
        AppendPassing(host.IsBike, out);
        break;
      case VehicleType::kHeli:
        AppendSet(kHelis, out);
        break;
      case VehicleType::kBoat:
        AppendPassing(host.IsBoat, out);
        break;
      case VehicleType::kRC:
        AppendSet(kRCs, out);
        break;
      case VehicleType::kNone:
        // An unknown or differently capitalised name adds nothing.
        break;
    }
  }
}

ModelList ModelsOfTypes(std::span<const std::string_view> names, const VehicleHostAnswers& host) {
  ModelList list;
  AppendModelsOfTypes(names, host, list);
  return list;
}

void AppendSeatModels(int32_t seats, const VehicleHostAnswers& host, ModelList& out) {
  // The seat count includes the driver: 4 seats match models for which the host answers 3
  // passengers.
  for (int32_t m = kFirstVehicleModel; m <= kLastVehicleModel; ++m)
    if (host.Passengers(m) == seats - 1) out.Append(m);
}
