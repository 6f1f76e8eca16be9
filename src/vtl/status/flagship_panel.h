#pragma once

#include <array>
#include <cstdint>

#include "graphics/geometry.h"
#include "support/flags.h"
#include "vtl/state/fleet_records.h"

// The flagship's part of the status column: its picture with the fitted modules, the escorts around it, the landers,
// the crew and fuel numbers, the cargo bars and the names. Drawn in StatusContext; the caller holds GraphicsMutex.

/// Where the escorts' icons sit in the status column, in the order of the escort queue.
inline constexpr std::array<Point, kMaxEscorts> kEscortSpots{{{3, 62},
                                                              {45, 62},
                                                              {3, 78},
                                                              {45, 78},
                                                              {3, 46},
                                                              {45, 46},
                                                              {3, 94},
                                                              {45, 94},
                                                              {3, 30},
                                                              {45, 30},
                                                              {3, 110},
                                                              {45, 110}}};

/// A change of crew, fuel or resource units that is only a request to draw the present value again. As the crew's
/// change, it redraws the whole column.
inline constexpr std::int32_t kRedrawGauge = 0x7FFF;

/// Applies the changes, which may be negative, and draws what changed. Nothing falls below 0; crew and fuel stay within
/// the flagship's capacities, resource units have no limit. Does nothing at all when all three are 0.
void UpdateFlagshipGauges(std::int32_t crewDelta, std::int32_t fuelDelta, std::int32_t resourceDelta);

enum class PanelPart : std::uint8_t {
    Menu = 0x04,   ///< The in-game menu that is showing.
    Gauges = 0x08, ///< The whole flagship column.
};

void RedrawFlagshipPanel(Flags<PanelPart> parts);

/// The box of the crew number, or of the fuel number, in the status column.
Rect GaugeNumberRect(bool crew);

void DrawLanderCount();
void DrawCargoBars(bool clearFirst);
void DrawDriveIcons();
void DrawJetIcons();
void DrawModuleIcons();

/// The escorts in the order of the escort queue around the flagship. Takes GraphicsMutex for each stamp.
void DrawEscortIcons();
