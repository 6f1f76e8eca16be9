/*
 * Looks up what each destroyed ship pays by race, and adds Emrokai losses to a state counter that
 * stops at 25.
 */
#include "vtl/travel/encounter/salvage.h"

#include <algorithm>
#include <array>

#include "vtl/state/state_bits.h"

namespace {

/// In eighths of a resource unit, by Race; the drone has no row.
constexpr std::array<std::uint32_t, kRaceCount - 1> kSalvageEighths{
    1600, 3000, 1100, 2300, 2000, 500, 1800, 1600, 1000, 2200, 1200, 2300,
    3600, 1700, 1000, 2100, 4400, 700, 3000, 600,  1300, 3000, 2300,
};
constexpr int kMostEmrokaiCounted = 25;

} // namespace

std::uint32_t SalvagePerShip(Race leadingRace) {
    const auto row = static_cast<std::size_t>(leadingRace);
    // The division drops the remainder: 1100 eighths pay 137. A race beyond the last row pays 0.
    return row < kSalvageEighths.size() ? kSalvageEighths[row] / 8 : 0;
}

void CountEmrokaiLosses(int lost) {
    if (lost <= 0 || GetState(State::EmrokaiLossesUncounted))
        return;
    // With 20 counted, 8 more give 25.
    SetState(State::EmrokaiShipsDestroyed,
             std::min(kMostEmrokaiCounted, GetState(State::EmrokaiShipsDestroyed) + lost));
}
