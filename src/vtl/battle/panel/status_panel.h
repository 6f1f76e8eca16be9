#pragma once

// The panels in the strip at the right, one a side. The caller holds GraphicsMutex; any context may be current.

#include <array>
#include <cstdint>

#include "vtl/battle/ship/combat_ship.h"

inline constexpr int kStatusPanelHeight = ScreenHeight / 2;

inline constexpr std::array<int, kSideCount> StatusPanelTop{kStatusPanelHeight, 0};

/// Draws the upper half of a ship's panel, or with an area (counted from the strip's corner) only that part. Without
/// a ship it is an information box at the top of the strip that shows the cost in place of the captain.
void DrawShipStatusPanel(const ShipInfo& info, const CombatShip* ship, const Rect* area = nullptr);

void ClearStatusPanelBody(int top);

enum class PanelLabels : std::uint8_t { Both, Energy, EnergyLow };

void DrawPanelLabels(int top, PanelLabels labels);

enum class SilhouetteStamp : std::uint8_t {
    Draw,         ///< At the stamp's origin, counted from the panel's corner.
    DrawAnywhere, ///< At a random spot on the silhouette, which must be larger than the stamp.
    Erase,        ///< Restores what lay beneath a stamp drawn at that origin.
};

/// Marks the silhouette in the panel of a ship's element.
void StampStatusSilhouette(const Element& ship, Stamp stamp, SilhouetteStamp mode);
