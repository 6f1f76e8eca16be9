#pragma once

#include <cstdint>

#include "vtl/state/flagship_record.h"

// What the flagship can hold follows from the modules in its 16 module slots.

inline constexpr int kStoragePerBay = 500;
inline constexpr std::uint32_t kFuelPerTank = 5000;
inline constexpr std::uint32_t kFuelPerLargeTank = 10000;
/// Fuel that the flagship holds without any tank, in hundredths of a unit like every fuel figure.
inline constexpr std::uint32_t kBuiltInFuel = 1000;

int ModuleCrewCapacity(FlagshipModule kind);
int ModuleStorageCapacity(FlagshipModule kind);
std::uint32_t ModuleFuelCapacity(FlagshipModule kind);

// These read the flagship of GameState.
std::uint16_t CrewCapacity();
std::uint16_t StorageCapacity();
std::uint32_t FuelCapacity();

std::uint16_t FlagshipCrew();
std::uint16_t FlagshipCargo();
std::uint32_t FlagshipFuel();

/// Drives count the drive slots, jets the jet slots and every other kind the module slots.
int CountModules(FlagshipModule kind);

/// Where, counting from slot 15 down, the amount shows: the slot, and how much of the amount lies in that slot's
/// module (crew, cargo) or how much room that module still has (fuel).
struct ModuleShare {
    int slot;
    std::uint32_t amount;
};

/// The pod that the next crew member, number `crew` counted from 0, goes into.
bool FindCrewSlot(std::uint32_t crew, ModuleShare& out);
/// The bay whose fill shows the cargo total.
bool FindStorageSlot(std::uint32_t cargo, ModuleShare& out);
/// The tank being filled. Fuel below the built-in amount has none.
bool FindFuelSlot(std::uint32_t fuel, ModuleShare& out);
