#pragma once

#include <cstdint>
#include <optional>

#include "graphics/geometry.h"
#include "vtl/state/flagship_record.h"

// Where the flagship's crew, cargo and fuel show in the large diagram of the outfit and shipyard screens, in the
// coordinates of the space window. The caller holds GraphicsMutex.

// Each sets the colours of the current context and the spot where the current amount shows, and leaves both alone when
// there is no such spot; then the caller draws nothing. Each returns the capacity.

/// The spot of the next crew member to come: a dot.
std::uint16_t CrewGaugeSpot(std::optional<Point>& spot);
/// The left end of a line 9 x 1.
std::uint16_t StorageGaugeSpot(std::optional<Point>& spot);
/// The left end of a line 5 x 1: its ends in the foreground colour, the three pixels between in the background colour.
std::uint32_t FuelGaugeSpot(std::optional<Point>& spot);

/// What the statistics panel calls the module in a weapon slot.
const char* WeaponSlotName(FlagshipModule kind);

/// The energy that the flagship's generators give a second, in tenths.
int FlagshipEnergyRate();

/// The statistics panel at the foot of the space window in the outfit screen.
void DrawFlagshipStatistics();
