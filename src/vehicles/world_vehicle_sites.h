// The CALL sites of the RC, parked-vehicle and traffic randomizers, with the
// host routine each one calls in the 1.0 executable.
#pragma once

#include <cstddef>
#include <iterator>

#include "frame/host_sites.h"
#include "vehicles/world_vehicle_routines.h"

// The RC toy the host creates for the player.
inline constexpr HostCallSite kRcCallSites[] = {
    {0x6075BD, world_vehicles::kCreateRcVehicle},
    {0x4458FD, world_vehicles::kCreateRcVehicle},
};

// Parked-vehicle generators and the construction of parked vehicles.
inline constexpr HostCallSite kParkedCallSites[] = {
    {0x5A7163, world_vehicles::kProcessGenerator},
    {0x45A7B9, world_vehicles::kUnnamedRoutine},  // the parked vehicle's constructor
    {0x45A78C, world_vehicles::kUnnamedRoutine},  // the same
};

// Traffic, scripted police cars and roadblocks, in the order the traffic
// installer redirects them.
inline constexpr HostCallSite kTrafficCallSites[] = {
    // Traffic.
    {0x426FA6, world_vehicles::kUnnamedRoutine},  // a traffic vehicle's model
    {0x426F80, world_vehicles::kUnnamedRoutine},  // a second such choice
    {0x426BA4, world_vehicles::kUnnamedRoutine},  // a third such choice
    {0x4098D3, world_vehicles::kUnnamedRoutine},  // the model to load for traffic
    {0x42773A, world_vehicles::kUnnamedRoutine},  // the traffic vehicle's constructor
    {0x53AC31, world_vehicles::kCreateCharacter},
    {0x428D96, world_vehicles::kPoliceVehicleSetUp},
    {0x428FC8, world_vehicles::kUnnamedRoutine},  // a model test
    {0x428D7B, world_vehicles::kPlaceVehicle},
    // Scripted police cars.
    {0x633213, world_vehicles::kUnnamedRoutine},  // the police car's constructor
    {0x6334CE, world_vehicles::kPoliceVehicleSetUp},
    {0x63368A, world_vehicles::kPoliceVehicleSetUp},
    {0x6337CB, world_vehicles::kPoliceVehicleSetUp},
    {0x633AFB, world_vehicles::kPoliceVehicleSetUp},
    {0x633C11, world_vehicles::kPoliceVehicleSetUp},
    {0x633D4A, world_vehicles::kPoliceVehicleSetUp},
    {0x633E60, world_vehicles::kPoliceVehicleSetUp},
    // Roadblocks.
    {0x443924, world_vehicles::kUnnamedRoutine},  // the roadblock vehicle's constructor
    // Always redirected: a routine that needs an object, guarded.
    {0x53D2C1, world_vehicles::kGuardedRoutine},
};
static_assert(std::size(kTrafficCallSites) == 19);

// Sites patched whatever the configuration: the last row above.
inline constexpr size_t kFirstAlwaysTrafficSite = 18;
static_assert(kTrafficCallSites[kFirstAlwaysTrafficSite].site == 0x53D2C1);

// The character sites that keep RC vehicles out of the characters' vehicle
// logic, always redirected, in the order their installer redirects them.
inline constexpr HostCallSite kRcCharacterCallSites[] = {
    {0x4D7AD8, world_vehicles::kLeaveVehicleState}, {0x4D7AB2, world_vehicles::kDriverState},
    {0x4D7ACF, world_vehicles::kVehicleState},      {0x4D7AC4, world_vehicles::kVehicleState},
    {0x51DD88, world_vehicles::kEnterVehicle},      {0x51DEEA, world_vehicles::kEnterVehicle},
    {0x51DFD1, world_vehicles::kEnterVehicle},
};
