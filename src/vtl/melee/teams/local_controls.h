#pragma once

#include <algorithm>
#include <array>
#include <optional>

#include "vtl/battle/ship/control_mode.h"

/// Who can fly a fleet at this machine, in the order in which the menu offers them.
inline constexpr std::array kLocalControls{kHumanControl, kWeakComputerControl, kGoodComputerControl,
                                           kBestComputerControl};

inline constexpr ControlMode kNetworkControl{ControlFlag::Network, ControlFlag::NoSpecial};

/// The mode's position in kLocalControls, if it has one.
constexpr std::optional<int> LocalControlIndex(ControlMode mode) {
    const auto* found = std::ranges::find(kLocalControls, mode);
    return found == kLocalControls.end() ? std::nullopt
                                         : std::optional{static_cast<int>(found - kLocalControls.begin())};
}

/// Such a match starts and ends without a key.
inline bool BothSidesAreComputers() {
    return std::ranges::all_of(SideControlMode, [](ControlMode mode) { return mode.has(ControlFlag::ComputerPicks); });
}
