#pragma once

// Questions about a ship, asked through its element or any other element that it owns.

#include "vtl/battle/ship/combat_ship.h"

inline int EnergyOf(const Element& element) {
    return DescriptorOf(element).info.energy;
}
inline bool HasFullEnergy(const Element& element) {
    return EnergyOf(element) >= DescriptorOf(element).info.maxEnergy;
}
/// At least half, rounded down.
inline bool HasHalfEnergy(const Element& element) {
    return EnergyOf(element) >= DescriptorOf(element).info.maxEnergy / 2;
}
inline int CrewOf(const Element& element) {
    return DescriptorOf(element).info.crew;
}
inline ShipInfoFlags& InfoFlagsOf(const Element& element) {
    return DescriptorOf(element).info.flags;
}

inline bool ShowsWeaponFrames(const Element& element) {
    return element.next.images == &DescriptorOf(element).weaponFrames;
}
inline bool ShowsSpecialFrames(const Element& element) {
    return element.next.images == &DescriptorOf(element).specialFrames;
}

/// Whether the control is down in this frame and was in the one before.
inline bool IsHeld(const CombatShip& ship, ShipStatus control) {
    return ship.status.has(control) && ship.previousStatus.has(control);
}
inline bool IsJustPressed(const CombatShip& ship, ShipStatus control) {
    return ship.status.has(control) && !ship.previousStatus.has(control);
}

/// Whether the special's key is down and its wait is over.
inline bool IsSpecialDue(const CombatShip& ship) {
    return ship.status.has(ShipStatus::Special) && ship.specialCounter == 0;
}

/// Takes the special's cost; false, with the low-energy label lit, when there is not that much.
bool PayForSpecial(const Element& element);

/// When the special is due and paid for, starts its wait and gives true.
bool UseSpecial(const Element& element);
/// The same for a ship that keeps something else in its specialWait.
bool UseSpecial(const Element& element, std::uint8_t wait);

/// Whether the special's wait is over and the energy suffices, for pilots.
bool CanUseSpecial(const Element& element);

/// Queues that entry of the owner's sound bank, to come from the element.
void QueueOwnSound(Element& element, int entry);
