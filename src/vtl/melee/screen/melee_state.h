#pragma once

// Everything that the Skirvane screen shows. The picture follows from this record alone, so any part of it can be
// drawn again at any time: when a box goes away, or a peer changes a fleet beneath one.

#include <cstdint>
#include <optional>

#include "graphics/frame.h"
#include "graphics/widgets/widget.h"
#include "sound/music.h"
#include "support/clock.h"
#include "support/owned.h"
#include "vtl/melee/teams/match_setup.h"
#include "vtl/melee/teams/team_list.h"

/// The buttons from top to bottom, and the two other places where the cursor can be.
enum class MeleeItem : std::uint8_t {
    UpperNetwork,
    UpperControl,
    UpperSave,
    UpperLoad,
    Start,
    LowerLoad,
    LowerSave,
    LowerControl,
    LowerNetwork,
    Quit,
    FleetEditor,
    PickGrid,
};

inline constexpr int kUpperTeam = 0;
inline constexpr int kLowerTeam = 1;

// The fleet that a button beside it belongs to.
constexpr int TeamSideOf(MeleeItem item) {
    return item < MeleeItem::Start ? kUpperTeam : kLowerTeam;
}
constexpr int BattleSideOf(MeleeItem item) {
    return OtherNumbering(TeamSideOf(item));
}

/// Below a fleet's rows of ships.
inline constexpr int kNameRow = kFleetRows;

struct FleetCursor {
    int side = kUpperTeam;
    int row = 0;
    int col = 0;

    constexpr bool onName() const { return row == kNameRow; }
    constexpr int slot() const { return row * kFleetColumns + col; }
    bool operator==(const FleetCursor&) const = default;
};

struct MeleeState {
    bool (*inputFunc)(MeleeState&) = nullptr;
    bool shown = false; ///< False before the first frame and during a match; nothing is drawn then.

    MatchSetup setup;
    bool teamsChanged = false; ///< Since the screen last showed them.
    TeamList teams;

    MeleeItem currentItem = MeleeItem::Start;
    FleetCursor cursor;
    /// Under the pick grid's cursor. It stays for the next empty slot, until the editor's cursor is moved by hand.
    SkirvaneShipIndex currentShip = 0;
    bool cursorLit = true;
    Ticks lastFlashTime = 0;

    // What is open over the fleets.
    std::optional<TextEntryWidget> nameEntry; ///< The name under the cursor, while it is typed.
    std::optional<int> browsingFor;           ///< The team side that the browser loads into.
    std::optional<int> connectingSide;        ///< The battle side whose peer is awaited.

    const char* statusText = "";
    const char* pendingNotice = nullptr; ///< For a popup in the next frame.
    bool abortedByReset = false;         ///< Abort was raised to end the match, not the mode.

    Ticks frameStart = 0;
    Ticks lastInputTime = 0;

    Owned<FrameSet, FrameSet_Destroy> menuArt;
    Owned<FrameSet, FrameSet_Destroy> pickGrid;
    Owned<Music, FreeMusic> music;

    SkirvaneShipIndex shipUnderCursor() const {
        return cursor.onName() ? kNoShip : MatchSetup_getShip(setup, cursor.side, cursor.slot());
    }
};
