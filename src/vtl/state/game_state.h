#pragma once

#include <array>
#include <cstdint>

#include "graphics/geometry.h"
#include "support/flags.h"
#include "vtl/battle/engine/velocity.h"
#include "vtl/state/flagship_record.h"
#include "vtl/state/fleet_records.h"
#include "vtl/state/state_bits.h"
#include "vtl/travel/clock/game_event.h"
#include "vtl/travel/groups/ship_groups.h"

enum class GameOption : std::uint8_t {
    MusicOff = 0x08,
    SoundOff = 0x10,
    ComputerFights = 0x20,   ///< The computer flies the player's ships in encounters,
    ComputerSpeedLow = 0x40, ///< at the speed that these two bits give.
    ComputerSpeedHigh = 0x80,
};

inline constexpr Flags<GameOption> kComputerLevelBits{GameOption::ComputerSpeedLow, GameOption::ComputerSpeedHigh};
inline constexpr int kComputerLevelShift = 6;

/// The computer's level in the battles that it fights for the player, 0 to 3.
constexpr int ComputerControlLevel(Flags<GameOption> options) {
    return (options & kComputerLevelBits).bits() >> kComputerLevelShift;
}

/// Keeps the other options, and the level's bits that fit.
constexpr void SetComputerControlLevel(Flags<GameOption>& options, int level) {
    const auto bits = Flags<GameOption>::fromBits(static_cast<std::uint8_t>(level << kComputerLevelShift));
    options = options.without(kComputerLevelBits) | (bits & kComputerLevelBits);
}

struct GameClock {
    std::uint8_t day = 0;
    std::uint8_t month = 0;
    std::uint16_t year = 0;
    std::int16_t ticksLeft = 0;
    std::int16_t ticksPerDay = 0;
};

/// Stands for "none" in the points of FlagshipLocation.
inline constexpr Point kNoLocation{-1, -1};

struct FlagshipLocation {
    Point autopilotTarget{};
    Point systemPosition{};
    Point displayPosition{};
    std::uint16_t frameIndex = 0;
    std::uint16_t savedFacing = 0; ///< The facing plus one; 0 for none.
    std::uint16_t savedPlanet = 0; ///< The planet of the inner view plus one; 0 for none.
    std::uint16_t savedOrbit = 0;
};

struct GlobalGameRecord {
    Flags<GameOption> options;
    std::uint8_t crewPrice = 0;
    std::uint8_t fuelPrice = 0;
    std::array<std::uint8_t, kModuleKindCount> modulePrices{}; ///< By FlagshipModule, in units of 50 resource units.
    std::array<std::uint8_t, kMineralClassCount> mineralWorth{};
    GameClock clock;
    LinkQueue<GameEvent> eventQueue;
    FlagshipLocation location;
    Velocity flagshipVelocity{};
    std::uint32_t systemGroupsRef = 0; ///< The current special system's header in "DEFGRPINFO"; 0 for random groups.
    LinkQueue<RaceListEntry> raceList;
    LinkQueue<FleetShipEntry> encounterQueue;
    LinkQueue<SystemGroup> systemGroupQueue;
    LinkQueue<NpcGroup> hyperspaceGroupQueue;
    LinkQueue<FleetShipEntry> escortQueue;
};

/// A game in progress. With ActivityWord, this is what a saved game holds.
struct GameStateBlock {
    FlagshipRecord flagship;
    GlobalGameRecord global;
    GameStateBits bits{};
};

/// Belongs to the game thread.
inline GameStateBlock GameState;

/// Clears the block and ActivityWord, all but the options. The queues must have been freed (FreeGameQueues).
void ClearGameState();

/// Sets up the state, the queues and the status graphics of a new game. The kernel must be loaded.
void InitNewGameState();

/// Frees what InitNewGameState made, apart from the status graphics. Harmless when there is no game.
void FreeGameQueues();
