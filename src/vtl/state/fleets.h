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

/// The modes of RaceFleetOp other than adding escorts, which any count above 0 does.
namespace FleetOp {
inline constexpr int Ally = 0;              ///< Unless the race is gone. Gives 1.
inline constexpr int EndAlliance = -1;      ///< Unless the race is gone. Gives 1.
inline constexpr int GetAlliance = -2;      ///< Gives the race's Alliance.
inline constexpr int RemoveEscorts = -3;    ///< Gives 1.
inline constexpr int EscortWorth = -4;      ///< Gives the worth of all escorts of every race, in resource units.
inline constexpr int IsTracked = -5;        ///< Gives the fleet's known strength.
inline constexpr int StartTracking = -6;    ///< Gives 0 when the race and its fleet are gone, else 1.
inline constexpr int HasEscort = -7;        ///< Gives 1 or 0.
inline constexpr int FreeEscortPlaces = -8; ///< Gives the places left in the escort queue.
} // namespace FleetOp

/// Asks about, or changes, a race's standing and ships: a count above 0 adds up to that many escorts of the race in
/// the lowest free positions and gives how many found room; 0 and below are the modes of FleetOp. Gives 0 when the
/// race list has no such race, or for a mode that does not exist.
int RaceFleetOp(Race race, int mode);

/// Whether the race stands in the alliance now.
bool RaceAllied(Race race);
