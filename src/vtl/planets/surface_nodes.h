#pragma once

#include <cstdint>

#include "vtl/starsystem/system_visit.h"

// The nodes of a body are never stored: each kind comes from its scan seed in a fixed order, every time. A generator
// asked for node k stops there with its data in the visit's node record and returns k; asked for kAllNodes, or for a
// node past the last, it returns how many there are, with the last in the record. The caller's generator state is
// kept.

inline constexpr int kMaxNodesPerKind = 32; ///< The retrieved masks have 32 bits.

/// How many nodes a run reached, and the generator state at its end.
struct NodeRun {
    std::uint16_t count = 0;
    std::uint32_t endState = 0;
};

/// The deposits of the type's eight elements, from the mineral seed.
NodeRun MakeMineralNodes(SystemVisit& visit, std::uint16_t which);

/// The creatures, from the life seed; writes the life chance (-1 for a gas giant).
NodeRun MakeLifeNodesSeeded(SystemVisit& visit, std::uint16_t which);

/// `count` nodes of `kind` at random spots, from the seed of the scan type; info 0.
std::uint16_t AddFixedNodes(SystemVisit& visit, ScanType type, int count, std::uint16_t kind, std::uint16_t which);

/// Puts the node record at a random spot of the surface map, 8 pixels in from its sides.
void RandomNodeSpot(SystemVisit& visit);
