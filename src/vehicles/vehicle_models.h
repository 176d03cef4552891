// The host's side of the vehicle classes: its class tests, its list of
// loaded vehicles, readiness of a chosen model, and the construction of a
// vehicle object whose class follows its model.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "vehicles/vehicle_classes.h"

// The host's class tests (routines 0x55F4E0, 0x55F540, 0x55F510).
bool HostIsBike(int32_t model);
bool HostIsBoat(int32_t model);
bool HostIsAutomobile(int32_t model);
// The host's passenger count of `model` besides the driver (0x578A70).
int32_t HostPassengers(int32_t model);

// The host's answers as the host-free decisions take them.
extern const VehicleHostAnswers HostVehicleAnswers;

// The host's loaded vehicle models, its length clamped to the list's
// capacity; empty for a length below 1.
std::span<const int32_t> LoadedVehicleList();
// A uniformly drawn element of LoadedVehicleList; nothing (and no draw) when
// the list is empty.
std::optional<int32_t> RandomLoadedVehicle();

// The model to create when `chosen` was drawn for a requested `requested`:
// loads `chosen` when its loading state is not 1, then keeps it when it is
// ready, else gives `requested`. A `chosen` outside 0..236 is never looked
// up or loaded and gives `requested`.
int32_t MakeModelReady(int32_t chosen, int32_t requested);

// The class tests of ConstructVehicle, in their order; a caller chooses a
// subset.
enum VehicleClassTest : unsigned {
  kBoatListTest = 1u << 0,        // IsBoatModel: CBoat
  kPlaneInfoTest = 1u << 1,       // model information says plane: CPlane
  kHeliInfoTest = 1u << 2,        // model information says helicopter: CHeli
  kBikeHostTest = 1u << 3,        // HostIsBike: CBike
  kAutomobileHostTest = 1u << 4,  // HostIsAutomobile: CAutomobile
  kAllClassTests = 0x1F,
};

// Constructs a host vehicle of `model` in `object` with the constructor of
// the first test in `tests` that holds, passing `creator` through; exactly
// one constructor runs. When none holds (or `model` is outside 130..236),
// `requested` is built with `own_constructor`, the class of the caller's
// site. Returns `object`.
void* ConstructVehicle(void* object, int32_t model, uint32_t creator, unsigned tests,
                       int32_t requested, uint32_t own_constructor);
