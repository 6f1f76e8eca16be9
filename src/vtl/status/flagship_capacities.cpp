/*
 * Works out what the flagship can hold, and which module slot a given amount falls in, from the
 * modules fitted at the moment of the call. Three small functions give one module's room for crew,
 * cargo or fuel; SumOverModules adds them up, and FindSlot walks the slots with the same
 * functions. Nothing is cached, so a refit shows in the next call.
 */
#include "vtl/status/flagship_capacities.h"

#include <algorithm>
#include <optional>

#include "vtl/state/game_state.h"

namespace {

using enum FlagshipModule;

// Modules of other kinds have a capacity of 0, so the slots need no filter. The cast lets one
// template serve both the int and the unsigned capacities.
template <class Capacity>
std::uint32_t SumOverModules(Capacity capacity) {
    std::uint32_t total = 0;
    for (const FlagshipModule kind : GameState.flagship.moduleSlots)
        total += static_cast<std::uint32_t>(capacity(kind));
    return total;
}

/// Runs from slot 15 down with the total of the slots before, and stops at the first slot whose share `holds` gives.
template <class Capacity, class Holds>
bool FindSlot(Capacity capacity, Holds holds, std::uint32_t start, ModuleShare& out) {
    const auto& slots = GameState.flagship.moduleSlots;
    std::uint32_t before = start;
    for (int slot = static_cast<int>(slots.size()) - 1; slot >= 0; --slot) {
        const auto room = static_cast<std::uint32_t>(capacity(slots[static_cast<std::size_t>(slot)]));
        // A slot without room is passed over before `holds` is asked, so it can never be the
        // answer.
        if (room == 0)
            continue;
        if (const std::optional<std::uint32_t> share = holds(before, room)) {
            out = {slot, *share};
            return true;
        }
        before += room;
    }
    // The amount lies beyond the last module, or there is none of the kind; `out` is left
    // untouched.
    return false;
}

} // namespace

int ModuleCrewCapacity(FlagshipModule kind) {
    return kind == CrewPodModule ? kCrewPerPod : 0;
}

int ModuleStorageCapacity(FlagshipModule kind) {
    return kind == StorageBay ? kStoragePerBay : 0;
}

std::uint32_t ModuleFuelCapacity(FlagshipModule kind) {
    if (kind == FuelTank)
        return kFuelPerTank;
    return kind == LargeFuelTank ? kFuelPerLargeTank : 0;
}

std::uint16_t CrewCapacity() {
    return static_cast<std::uint16_t>(SumOverModules(ModuleCrewCapacity));
}

std::uint16_t StorageCapacity() {
    // 16 bays hold 8000 units, well within 16 bits. Fuel needs 32: 16 large tanks and the built-in
    // amount make 161000.
    return static_cast<std::uint16_t>(SumOverModules(ModuleStorageCapacity));
}

std::uint32_t FuelCapacity() {
    return kBuiltInFuel + SumOverModules(ModuleFuelCapacity);
}

std::uint16_t FlagshipCrew() {
    return GameState.flagship.crew;
}

std::uint16_t FlagshipCargo() {
    return GameState.flagship.cargoTotal;
}

std::uint32_t FlagshipFuel() {
    return GameState.flagship.fuel;
}

int CountModules(FlagshipModule kind) {
    const auto& flagship = GameState.flagship;
    if (kind == DriveUnit)
        return static_cast<int>(std::ranges::count(flagship.driveSlots, DriveUnit));
    if (kind == JetUnit)
        return static_cast<int>(std::ranges::count(flagship.jetSlots, JetUnit));
    return static_cast<int>(std::ranges::count(flagship.moduleSlots, kind));
}

bool FindCrewSlot(std::uint32_t crew, ModuleShare& out) {
    return FindSlot(
        ModuleCrewCapacity,
        [crew](std::uint32_t before, std::uint32_t room) -> std::optional<std::uint32_t> {
            // Strictly less: when a pod is exactly full, the next crew member goes to the
            // following pod with a share of 0.
            if (crew < before + room)
                return crew - before;
            return std::nullopt;
        },
        0, out);
}

// Only bays count: a cargo of 0 would otherwise show on whatever module sits in slot 15.
bool FindStorageSlot(std::uint32_t cargo, ModuleShare& out) {
    return FindSlot(
        ModuleStorageCapacity,
        [cargo](std::uint32_t before, std::uint32_t room) -> std::optional<std::uint32_t> {
            // A full bay still counts as the one that shows: with bays in slots 15 and 14, a cargo
            // of 500 gives slot 15 with 500, and 501 gives slot 14 with 1.
            if (cargo <= before + room)
                return cargo - before;
            return std::nullopt;
        },
        0, out);
}

bool FindFuelSlot(std::uint32_t fuel, ModuleShare& out) {
    // Without this, 400 fuel and a tank of 5000 would give 5600 as the room left, more than the
    // tank holds.
    if (fuel < kBuiltInFuel)
        return false;
    return FindSlot(
        ModuleFuelCapacity,
        [fuel](std::uint32_t before, std::uint32_t room) -> std::optional<std::uint32_t> {
            // With tanks of 5000 in slots 15 and 14, a fuel of 7500 passes the first, which ends
            // at 6000, and leaves 11000 - 7500 = 3500 in slot 14.
            if (fuel < before + room)
                return before + room - fuel;
            return std::nullopt;
        },
        kBuiltInFuel, out);
}
