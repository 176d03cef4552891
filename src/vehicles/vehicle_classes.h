// What the vehicle randomizers know about a vehicle model index: the
// plug-in's own class lists, the type names of the script vehicle rows, the
// model sets of those types, and the one truncation of a float to an integer
// that every vehicle handler uses.
//
// Nothing here touches the host. The answers only the host has (its bike and
// boat tests, a model's passenger count) come in through VehicleHostAnswers,
// so that tests and the tool can drive the same code with answers of their
// own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// The host's vehicle models, scanned in this order wherever all are asked.
inline constexpr int32_t kFirstVehicleModel = 130;
inline constexpr int32_t kLastVehicleModel = 236;
inline constexpr size_t kVehicleModelCount = kLastVehicleModel - kFirstVehicleModel + 1;

constexpr bool IsVehicleModel(int32_t m) {
  return m >= kFirstVehicleModel && m <= kLastVehicleModel;
}
// A model index the vehicle handlers may look up in the host's model arrays.
constexpr bool IsKnownModel(int32_t m) { return m >= 0 && m <= kLastVehicleModel; }

// The plug-in's own class lists (exact sets).
bool IsCarModel(int32_t m);
bool IsHeliModel(int32_t m);
bool IsBoatModel(int32_t m);
bool IsRCModel(int32_t m);

// The host's answers about a model. The handlers pass the host's routines;
// callers pass only vehicle models (130..236) or other indices the host's
// arrays hold (0..236).
struct VehicleHostAnswers {
  bool (*IsBike)(int32_t model);
  bool (*IsBoat)(int32_t model);
  int32_t (*Passengers)(int32_t model);  // besides the driver
};

// "car", "bike", "heli", "boat", "rc" or "unknown": the first of the car
// list, the host's bike test, the heli list, the host's boat test and the RC
// list that holds. Never consults the own boat list.
std::string_view VehicleTypeName(int32_t m, const VehicleHostAnswers& host);

// A list of model indices in a fixed buffer, large enough for any list the
// selection gathers (row models plus three types' worth of all vehicle
// models). Appending to a full list drops the value.
class ModelList {
 public:
  static constexpr size_t kCapacity = 512;
  void Append(int32_t m) {
    if (size_ < kCapacity) models_[size_++] = m;
  }
  void Append(std::span<const int32_t> ms) {
    for (int32_t m : ms) Append(m);
  }
  void Clear() { size_ = 0; }
  // Removes every element equal to any of `values`, keeping the order.
  void RemoveAll(std::span<const int32_t> values);
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  int32_t operator[](size_t i) const { return models_[i]; }
  std::span<const int32_t> view() const { return {models_.data(), size_}; }

 private:
  std::array<int32_t, kCapacity> models_;
  size_t size_ = 0;
};

// Appends, for each name in order, every model 130..236 ascending that
// passes the name's test ("car", "bike" by the host, "heli", "boat" by the
// host, "rc"). An unknown name adds nothing; a repeated name adds its models
// again.
void AppendModelsOfTypes(std::span<const std::string_view> names, const VehicleHostAnswers& host,
                         ModelList& out);
// The same into a fresh list.
ModelList ModelsOfTypes(std::span<const std::string_view> names, const VehicleHostAnswers& host);

// Appends every model 130..236 ascending that carries `seats` - 1 passengers.
void AppendSeatModels(int32_t seats, const VehicleHostAnswers& host, ModelList& out);

// `v` truncated toward zero, or nothing when that is not a 32-bit integer
// (NaN, infinite, at or beyond 2^31 in either direction but -2^31 itself).
inline std::optional<int32_t> TruncateToInt32(float v) {
  // -2^31 is a float; the largest float below 2^31 is 2^31 - 128. NaN fails
  // both comparisons.
  if (!(v >= -2147483648.0f && v < 2147483648.0f)) return std::nullopt;
  return static_cast<int32_t>(v);
}
