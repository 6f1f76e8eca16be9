#pragma once

// The compressed part of a saved game: the game record, the race list, the fleets, the events, the ship groups, the
// state files and the star, in that order, each field written on its own in little-endian order. Pointers are
// stored as zeros and come back null.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "vtl/state/flagship_record.h"

#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_files.h"

inline constexpr std::size_t kGameRecordBytes = 376;
inline constexpr std::size_t kRaceRecordBytes = 30;
inline constexpr std::size_t kFleetShipBytes = 18;
inline constexpr std::size_t kSystemGroupBytes = 18;
inline constexpr std::size_t kEventBytes = 16;
inline constexpr std::size_t kNpcGroupBytes = 204;
inline constexpr std::size_t kStarPositionBytes = 8;

/// Where the current star lies, and what the catalogue holds for it; all zeros for no star.
using StarPosition = std::array<std::uint8_t, kStarPositionBytes>;

/// The state files in the order in which a saved game holds them.
inline constexpr std::array<StateFileIndex, kStateFileCount> kSavedStateFiles{
    StateFileIndex::StarInfo, StateFileIndex::DefinedGroups, StateFileIndex::RandomGroups};

/// A game as a file holds it, read and checked whole before any of it takes the place of the running game.
struct DecodedGame {
    struct RaceRecord {
        std::uint16_t position = 0; ///< In the race list.
        RaceListEntry fields;       ///< The stored fields; the rest are not used.
    };

    FlagshipRecord flagship; ///< From the summary.
    GlobalGameRecord global; ///< The fields that the game record holds; its queues are empty.
    Activity activity;
    GameStateBits bits{};
    std::vector<RaceRecord> races;
    std::vector<FleetShipEntry> encounters;
    std::vector<SystemGroup> systemGroups;
    std::vector<FleetShipEntry> escorts;
    std::vector<GameEvent> events;
    std::vector<NpcGroup> hyperspaceGroups;
    std::array<std::vector<std::uint8_t>, kStateFileCount> stateFiles; ///< In the order of kSavedStateFiles.
    StarPosition star{};
};

/// Writes the running game's body. `activity` decides which queue the third section holds.
std::vector<std::uint8_t> EncodeGameBody(Activity activity, const StarPosition& star);

/// Reads a whole body. Null, with the reason logged, when the bytes end early or hold a count, a race, a month or a
/// length that no saved game can have.
std::optional<DecodedGame> DecodeGameBody(std::span<const std::uint8_t> body);

/// Puts a decoded game in the place of the running one: its records, queues, state bits and state files. The
/// running ActivityWord stays; the game's own word is in `game.activity`. The pools must be those of a game.
void CommitDecodedGame(const DecodedGame& game);

/// Whether the running game's pools can take any body that DecodeGameBody accepts.
bool GamePoolsReady();
