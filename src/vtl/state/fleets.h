#pragma once

#include <cstdint>

#include "vtl/state/fleet_records.h"

/// Fills the race list for a new game from the master ship list, which must be loaded.
void CreateRaceList();
void FreeRaceList();

/// Appends a ship of that race with a fresh captain and the given crew, or with the race's usual crew for 0. Null when
/// the queue is full or the race list has no such race.
FleetShipEntry* CloneRaceShip(Race race, LinkQueue<FleetShipEntry>& queue, int crew = 0);

/// Gives a crew and a captain to the first escort of that race whose crew is still the usual one. Returns its number in
/// the escort queue, or -1 when there is none.
int SetEscortCrew(Race race, int crew, std::uint8_t captainIndex);

enum class FleetOp {
    Ally = 0,           ///< Unless the race is gone. Gives 1.
    EndAlliance = -1,   ///< Unless the race is gone. Gives 1.
    GetAlliance = -2,   ///< Gives the race's Alliance.
    RemoveEscorts = -3, ///< Gives 1.
    EscortWorth = -4,   ///< Gives the worth of all escorts of every race, in resource units.
    IsTracked = -5,     ///< Gives the fleet's known strength.
    StartTracking = -6, ///< Gives 0 when the race and its fleet are gone, else the race's number.
    HasEscort = -7,
    FreeEscortPlaces = -8,
};

/// Asks about, or changes, a race's standing and ships. Gives 0 when the race list has no such race.
int RaceFleetOp(Race race, FleetOp op);

/// Adds up to `count` escorts of that race in the lowest free positions and returns how many found room.
int RaceFleetOp(Race race, int count);
