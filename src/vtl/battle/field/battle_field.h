#pragma once

// The caller holds GraphicsMutex.

#include <cstdint>

enum class FieldKind : std::uint8_t { Hyperspace = 1, Battle = 2 };

/// Resets the engine and lays out the stars, the asteroids and the planet, whose pictures must be loaded. For
/// hyperspace it queues the flagship instead.
FieldKind PrepareBattleField();

/// Unloads the ships on the field, whose crews gain the pods still afloat. After an encounter those crews go back to
/// their fleets and the side queues stay; after anything else the queues are emptied.
void TeardownBattleField();
