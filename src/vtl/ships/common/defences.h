#pragma once

#include <optional>
#include <utility>

#include "vtl/battle/ship/combat_ship.h"
#include "vtl/battle/weapons.h"

// Guns that pick their own targets. They are fired by a trigger, which sees everything at the end of its move.

/// Launches a laser of that colour, damage and start offset from one element's next position to another's.
Element* Zap(const Element& source, const Element& victim, LaserSpec laser);

struct PointDefence {
    int energyCost = 0;
    LaserSpec laser{};
    bool (*ignores)(const Element& other) = nullptr;
};

/// The special of the trigger's ship: a laser at every solid, visible thing close by, whatever its side. One payment
/// covers them all, and none is due when there is nothing to shoot at.
void FirePointDefence(Element& trigger, const PointDefence& defence);

/// Hit points and then distance: the lower, the likelier to be shot at.
using PreyRank = std::pair<int, int>;
/// In any measure that suits the gun; nothing for what it cannot shoot at.
using PreyDistance = std::optional<int> (*)(const Element& trigger, const Element& other);

/// The enemy's element of the lowest rank below `toBeat`, among those ahead of the trigger in the queue; or null.
Element* FindWeakestPrey(const Element& trigger, PreyRank toBeat, PreyDistance distanceOf);
