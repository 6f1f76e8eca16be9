#pragma once

#include "graphics/geometry.h"

/// What the ship groups of a star system need to know of it: the star-system model fills this when it sets up the
/// system being entered, and empties it when the system is left. While it is empty the system counts as having no
/// planets, and its groups hunt the flagship from the outer view.
struct SystemLayout {
    /// The number of planets of the system, 0..16.
    int (*planetCount)() = nullptr;
    /// Where planet 0..count - 1 stands in the orbit space of the outer view.
    Point (*planetOrbitPoint)(int planet) = nullptr;
};

/// Belongs to the game thread.
inline SystemLayout CurrentSystemLayout;
