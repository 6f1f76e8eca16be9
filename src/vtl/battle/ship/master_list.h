#pragma once

// The ships of the two-player mode, sorted by name.

#include "vtl/battle/ship/ship_descriptor.h"
#include "vtl/link_queue.h"

struct MasterShipEntry : QueueLink<MasterShipEntry> {
    ShipId shipId = ShipId::None;
    ShipInfo info; ///< The entry owns its texts and icons.
    std::uint16_t fleetStrength = 0;
    std::int16_t homeX = 0;
    std::int16_t homeY = 0;
};

inline LinkQueue<MasterShipEntry> MasterShipList;

/// A ship that does not load, or has no name, is left out. The hook, if any, is called before each ship.
void MasterListLoad(void (*hook)());
void MasterListFree();

/// Null when the list has no such ship.
MasterShipEntry* MasterListFindRace(ShipId id);
/// -1 when the list has no such ship.
int MasterListIndexOf(ShipId id);

// These give null or 0 for a position that the list does not have.
MasterShipEntry* MasterListAt(int position);
int MasterListCost(int position);
Frame* MasterListIcons(int position);
Frame* MasterListSkirvaneIcon(int position);
