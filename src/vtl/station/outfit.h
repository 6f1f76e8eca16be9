#pragma once

// The outfit screen of the starbase: the flagship as a large diagram, with fuel, landers, drives, turning jets and
// modules bought and sold for resource units. It runs on the starbase's record.

#include <cstdint>
#include <optional>

#include "graphics/geometry.h"
#include "vtl/state/flagship_record.h"
#include "vtl/station/station_menu.h"

/// The outfit screen's input function: false goes back to the starbase menu.
bool OutfitScreen(StationMenuState& state);

// The cursor of the module mode: the empty value of a slot kind while a slot is chosen, or the kind being offered.
inline constexpr std::uint8_t kDriveSlots = 20;
inline constexpr std::uint8_t kJetSlots = 21;
inline constexpr std::uint8_t kModuleSlots = 22;
inline constexpr std::uint8_t kLanderPlaces = 23;
/// The top level's cursor while fuel is bought and sold.
inline constexpr std::uint8_t kBuyingFuel = 4;
/// The first module slot that can be reached while the flagship's refit is done; the rest are the alliance's.
inline constexpr int kFirstRefitSlot = 10;

/// The fuel as the starbase counts it, in whole units.
constexpr std::uint32_t RoundFuelToUnit(std::uint32_t fuel) {
    return (fuel + 50) / 100 * 100;
}

/// What the slot of a slot kind holds: for lander places 0 (a lander) or kLanderPlaces (none).
std::uint8_t SlotContent(std::uint8_t kind, int slot);

/// The price in resource units of a kind that the starbase sells; 0 when it sells none.
std::uint32_t OutfitPrice(std::uint8_t kind);

/// Whether taking the module out of that slot would leave crew, cargo or fuel without room.
bool RemovalStrands(int slot);

/// The slots that can be chosen of a kind: the first and the last.
struct SlotRange {
    int first;
    int last;
};
SlotRange SlotRangeOf(std::uint8_t kind);

/// The slot kind above (`up`) or below the given one. With the refit done the landers are out of reach.
std::uint8_t StepSlotKind(std::uint8_t kind, bool up);

/// The next kind on offer for a slot, forwards or back: only kinds with a price, and no gun between the front and the
/// three rear slots of the modules. The same kind when no other qualifies.
std::uint8_t StepCandidate(std::uint8_t kind, int slot, bool forward);

/// Whether the kind may be offered for that slot.
bool CandidateQualifies(std::uint8_t kind, int slot);

/// The highlight over a slot, in the space window.
Rect SlotHighlight(std::uint8_t kind, int slot);

/// Draws one drive, jet or module slot of the diagram, and the seams beside it; as a silhouette in the foreground
/// colour, only the blueprint. The caller holds GraphicsMutex with SpaceContext current.
void DrawOutfitPiece(Frame* frames, int value, int slot, bool silhouette);

/// The lines of the fuel that the tanks hold and of the room left in them. The caller holds GraphicsMutex with
/// SpaceContext current.
void DrawFuelTankLines();
