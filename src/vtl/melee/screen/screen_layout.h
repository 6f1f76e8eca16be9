#pragma once

// Where things are on the Skirvane screen. Sides are team sides.

#include "vtl/core_content.h"
#include "vtl/melee/teams/team_record.h"
#include "vtl/screen/screen_drawing.h"

constexpr Rect GetFleetSlotBox(int side, int slot) {
    constexpr Point kFirstSlot{2, 21};
    constexpr int kSize = 34;
    constexpr int kPitch = kSize + 1;
    constexpr int kFleetPitch = 92;
    return {kFirstSlot + Point{kPitch * (slot % kFleetColumns), kFleetPitch * side + kPitch * (slot / kFleetColumns)},
            {kSize, kSize}};
}

/// The row below a fleet, with its name at the left and its value at the right.
constexpr Rect GetTeamLineBox(int side) {
    constexpr int kPitch = 93;
    return {{1, kPitch * (side + 1)}, {245, 13}};
}
inline constexpr int kTeamNameWidth = 216;

inline constexpr Rect kStatusBox{{1, 201}, {245, 38}};
inline constexpr Rect kShipInfoBox{{ScreenWidth - kStatusStripWidth, 0}, {kStatusStripWidth, 67}};
inline constexpr Rect kConnectWaitBox = CenteredOnScreen({200, 30});

inline constexpr Color kTeamTextColor{123, 132, 222};
inline constexpr Color kLitTeamTextColor{189, 198, 239};
