#pragma once

#include <array>
#include <cstdint>

#include "support/flags.h"
#include "vtl/battle/engine/element.h"

/// Who flies a side's ships. The two-player mode's settings file stores these bits.
enum class ControlFlag : std::uint8_t {
    Human = 0x1,
    ComputerFlies = 0x2,
    ComputerPicks = 0x4,
    Network = 0x8,
    NoSpecial = 0x10, ///< The weakest pilot; it never uses the special.
    GoodPilot = 0x20,
    BestPilot = 0x40, ///< Aims exactly and dodges plain shots.
};
using ControlMode = Flags<ControlFlag>;

inline constexpr ControlMode kHumanControl{ControlFlag::Human, ControlFlag::NoSpecial};
inline constexpr ControlMode kWeakComputerControl{ControlFlag::ComputerFlies, ControlFlag::ComputerPicks,
                                                  ControlFlag::NoSpecial};
inline constexpr ControlMode kGoodComputerControl{ControlFlag::ComputerFlies, ControlFlag::ComputerPicks,
                                                  ControlFlag::GoodPilot};
inline constexpr ControlMode kBestComputerControl{ControlFlag::ComputerFlies, ControlFlag::ComputerPicks,
                                                  ControlFlag::BestPilot};

inline std::array<ControlMode, kSideCount> SideControlMode{kHumanControl, kBestComputerControl};

inline bool IsNetworkSide(int side) {
    return SideControlMode[side].has(ControlFlag::Network);
}
