#pragma once

#include <cstdint>
#include <optional>

#include "vtl/battle/engine/element.h"

/// Which enemy ships a search may find.
enum class TargetFilter : std::uint8_t {
    Any,
    Visible,  ///< Hidden ones only for a seeker that is a ship in its first frame.
    Trackable ///< Visible, and not a Dabrone that is jamming.
};

/// Whether the element is of a Dabrone that is throwing homing off just now.
bool IsJamming(const Element& ship);

/// Keeps the seeker's target while that lives, or when it has none takes the nearest enemy ship. Gives the shortest
/// way to it; nothing, and the target cleared, when there is none.
std::optional<Vec2> AcquireTarget(Element& seeker, TargetFilter filter);

/// Turns a facing one step towards something that lies `offset` facings clockwise of it; either way at random when
/// that is dead behind.
int TurnedToward(int facing, int offset);

inline constexpr int kNoTarget = -1;

/// Acquires a trackable target and turns the facing one step towards it. Returns how many facings clockwise it lay
/// before the turn (0 is dead ahead), or kNoTarget.
int SteerTowardNearestTarget(Element& seeker, int& facing);

/// The same for any enemy ship, hidden or not.
int SteerTowardTarget(Element& seeker, int& facing);

/// Whether an element that has an owner is of a kind that the owner's ShipInfoFlags declare as homing.
bool IsHoming(const Element& weapon);
