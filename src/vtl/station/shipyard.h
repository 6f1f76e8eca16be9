#pragma once

// The shipyard of the starbase: the flagship's blueprint above twelve hangar bays, one for each escort's place. Crew
// is hired and dismissed for the flagship and the escorts, ships of allied races are bought into empty bays and
// escorts without crew are scrapped. It runs on the starbase's record.

#include <cstdint>
#include <optional>

#include "graphics/geometry.h"
#include "vtl/state/fleet_records.h"
#include "vtl/station/station_menu.h"

/// The shipyard's input function: false goes back to the starbase menu.
bool ShipyardScreen(StationMenuState& state);

/// The hangar's cursor on the flagship's row, plus a column; below it the cursor is a bay, 0 to 11.
inline constexpr std::uint8_t kFlagshipRow = 0xF0;
inline constexpr int kBaysPerRow = 6;
inline constexpr int kBayCount = 2 * kBaysPerRow;
/// The selection word's bit of the sub-mode: crew being hired or dismissed, or a ship being chosen.
inline constexpr std::uint16_t kSubMode = 0x100;

/// The price of a ship of the race, in resource units; none for a race that is never sold.
std::optional<std::uint32_t> ShipPrice(Race race);

/// The cursor after a move: dx -1 left or +1 right, dy -1 up or +1 down.
std::uint8_t MoveHangarCursor(std::uint8_t cursor, int dx, int dy);

/// A bay in the space window.
Rect BayRect(int bay);

/// Counts the starbase's hired crew, and raises the crew price by 2 as the count passes 1000 (lowers it on the way
/// back). Gives whether the price changed. While the Garnuk are allied neither the count nor the price moves.
bool UpdateCrewPool(int delta);
/// The count of hired crew, which saved games keep in the game state.
int CrewPool();

/// The allied races that sell ships, counted in race list order.
int CountAlliedRaces();
const RaceListEntry* NthAlliedRace(int n);

/// Moves the escort queue's last entry into the bay: it goes after every escort in a bay up to that one.
void PlaceNewEscort(std::uint8_t bay);

/// The resource units that hiring one more of the escort's crew costs: the ship's price for a scrapped ship.
std::uint32_t EscortHireCharge(const FleetShipEntry& escort);
/// What dismissing one crew member gives back: the ship's price for its last one.
std::uint32_t EscortDismissRefund(const FleetShipEntry& escort);
/// What dismissing one of the flagship's crew gives back.
std::uint32_t FlagshipDismissRefund();
/// Whether one more crew member fits the escort.
bool EscortHasRoom(const FleetShipEntry& escort);
