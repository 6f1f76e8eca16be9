/*
 * Runs the cursor loop over the escorts. SetUpRoster orders the occupied spots, SelectRosterEntry
 * makes one of them current, and RosterInput then either browses or moves crew in each pass. The
 * current point ties the steps together: FindRosterEscort turns it into a fleet entry, whose icon
 * the cursor draws and whose crew ChangeEscortCrew alters. GraphicsMutex is taken in short scopes,
 * so it is free while a pass sleeps.
 */
#include "vtl/travel/roster/escort_roster.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "graphics/context.h"
#include "graphics/draw_queue.h"
#include "graphics/drawing.h"
#include "graphics/graphics_lock.h"
#include "support/clock.h"
#include "vtl/controls.h"
#include "vtl/core_content.h"
#include "vtl/game_sound.h"
#include "vtl/input_loop.h"
#include "vtl/link_queue.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"
#include "vtl/status/flagship_capacities.h"
#include "vtl/status/flagship_panel.h"
#include "vtl/status/flash_rectangle.h"
#include "vtl/status/status_line.h"

namespace {

constexpr Ticks kRosterFrameTicks = 28;
// Two passes long, so the cursor changes colour at about every second pass.
constexpr Ticks kCursorBlinkTicks = 56;

constexpr Color kFirstCursorColor{255, 0, 0};
constexpr int kCursorColorStep = 16;
// A threshold, not a colour that occurs: green climbs 0, 16 and so on to 192 and 208, and 208 is
// the first value past it, which makes a cycle of 14 colours.
constexpr int kLastCursorGreen = 206;

/// Kept from one opening of the roster to the next, like the time of its next step.
Color CursorColor = kFirstCursorColor;
Ticks NextCursorBlink = 0;

// What the loop carries from pass to pass. The index counts in cursorPoints, so it has to change
// together with the roster's current point.
struct RosterLoopState {
    bool (*inputFunc)(RosterLoopState&) = nullptr;
    int index = 0;
    RosterState* roster = nullptr;
};

// The left column takes the odd escort: 5 escorts give entries 0 to 2 on the left and 3 to 4 on
// the right.
int LeftColumnSize(const RosterState& roster) {
    return (roster.count + 1) / 2;
}

// Filled, the icon's shape is painted in the foreground colour; unfilled, the icon itself is
// drawn, which wipes the cursor off again.
void DrawRosterCursor(const RosterState& roster, bool filled) {
    if (roster.icon == nullptr)
        return;
    if (filled)
        Draw_FilledStamp({roster.current, roster.icon});
    else
        Draw_Stamp({roster.current, roster.icon});
}

void BlinkRosterCursor(const RosterState& roster) {
    const Ticks now = Time_Now();
    // After a move the new entry may wait up to one interval for its colour.
    if (now < NextCursorBlink)
        return;
    NextCursorBlink = now + kCursorBlinkTicks;
    CursorColor = NextRosterCursorColor(CursorColor);
    Context_SetFgColor(CursorColor);
    DrawRosterCursor(roster, true);
}

// The white stays steady during a transfer, because only Browse blinks the cursor.
void HighlightRosterEntry(const RosterState& roster) {
    const ContextScope status{StatusContext};
    Context_SetFgColor(kWhite);
    DrawRosterCursor(roster, true);
}

void FlashRosterMessage() {
    const ContextScope status{StatusContext};
    const Rect message = StatusMessageRect();
    SetFlashRectangle(&message);
}

// Must follow each change of the current point, or the cursor would draw the previous escort's
// picture at the new spot.
void UpdateRosterIcon(RosterState& roster) {
    const FleetShipEntry* escort = FindRosterEscort(roster);
    roster.icon = escort != nullptr ? escort->icons : nullptr;
}

void ToggleTransferMode(RosterState& roster) {
    const MutexGuard graphics{GraphicsMutex};
    roster.transferMode = !roster.transferMode;
    if (roster.transferMode) {
        HighlightRosterEntry(roster);
        FlashRosterMessage();
        SetMenuClickSounds({ClickKey::Up, ClickKey::Down}, {ClickKey::Select, ClickKey::Cancel});
    } else {
        SetFlashRectangle(nullptr);
        SetMenuClickSounds(kArrowKeys, {ClickKey::Select});
    }
}

// The flagship's side of a transfer is tested here, the escort's side in ChangeEscortCrew. Up
// gives crew to the escort, and wins when both keys are down.
void MoveCrew(RosterState& roster) {
    int delta = 0;
    bool refused = false;
    if (MenuKeys[MenuKey::Up]) {
        refused = GameState.flagship.crew == 0;
        delta = 1;
    } else if (MenuKeys[MenuKey::Down]) {
        refused = GameState.flagship.crew >= CrewCapacity();
        delta = -1;
    } else {
        return;
    }
    // The lock ends with this block, before a refusal is sounded.
    if (!refused) {
        const MutexGuard graphics{GraphicsMutex};
        refused = !ChangeEscortCrew(roster, delta);
    }
    if (refused)
        PlayMenuSoundEffect(MenuSound::Refusal);
}

void Browse(RosterLoopState& state) {
    RosterState& roster = *state.roster;
    int target = state.index;
    if (MenuKeys.any(MenuKey::Left, MenuKey::Right))
        target = NextRosterEntry(roster, state.index, RosterMove::LeftOrRight);
    else if (MenuKeys[MenuKey::Down])
        target = NextRosterEntry(roster, state.index, RosterMove::Down);
    else if (MenuKeys[MenuKey::Up])
        target = NextRosterEntry(roster, state.index, RosterMove::Up);

    const MutexGuard graphics{GraphicsMutex};
    const DrawBatch batch;
    const ContextScope status{StatusContext};
    if (target != state.index) {
        // The old entry is restored first, since selecting overwrites the point and icon needed to
        // draw it.
        DrawRosterCursor(roster, false);
        SelectRosterEntry(roster, target);
        state.index = target;
    }
    BlinkRosterCursor(roster);
}

bool RosterInput(RosterLoopState& state) {
    RosterState& roster = *state.roster;
    if (ActivityWord.has(ActivityFlag::Abort))
        return false;
    // In a transfer, Cancel falls through to the toggle below, and the same pass goes on to
    // browse.
    if (MenuKeys[MenuKey::Cancel] && !roster.transferMode)
        return false;
    if (MenuKeys[MenuKey::Select] || MenuKeys[MenuKey::Cancel])
        ToggleTransferMode(roster);
    if (roster.transferMode)
        MoveCrew(roster);
    else
        Browse(state);
    Thread_Sleep(kRosterFrameTicks);
    return true;
}

} // namespace

void SetUpRoster(RosterState& roster) {
    // Escorts beyond the last spot are left out, which also keeps the sort inside the array.
    roster.count = static_cast<std::uint16_t>(std::min(QueueLength(GameState.global.escortQueue), kMaxEscorts));
    roster.cursorPoints = kEscortSpots;
    // Escorts take the spots in queue order, so the first `count` spots are the occupied ones and
    // only they are sorted.
    std::sort(roster.cursorPoints.begin(), roster.cursorPoints.begin() + roster.count,
              [](Point a, Point b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
}

int NextRosterEntry(const RosterState& roster, int current, RosterMove move) {
    const int n = roster.count;
    const int h = LeftColumnSize(roster);
    // With a single escort h is 1, and that index would lie past the used points.
    if (n < 2)
        return current;
    const auto y = [&roster](int index) { return roster.cursorPoints[static_cast<std::size_t>(index)].y; };
    switch (move) {
    case RosterMove::LeftOrRight:
        // From foot to foot: with 5 escorts, 2 goes to 4. Adding h would give 5, past the end.
        if (current == h - 1)
            return n - 1;
        if (current >= h) {
            // Starts from the left entry of the same rank and goes one further if that one stands
            // higher: with 5 escorts, 3 leads to 0, or to 1 when point 0 lies above point 3.
            const int t = current - h;
            return y(t) < y(current) ? t + 1 : t;
        } else {
            const int t = current + h;
            // The mirror image, going one back if the right entry stands lower. The test against h
            // keeps entry 0 from landing on h - 1, the foot of its own column.
            return t != h && y(t) > y(current) ? t - 1 : t;
        }
    case RosterMove::Down:
        // From the foot of a column to its head; the two cases exclude each other.
        if (current + 1 == n)
            return h;
        if (current + 1 == h)
            return 0;
        return current + 1;
    case RosterMove::Up:
        if (current == 0)
            return h - 1;
        if (current == h)
            return n - 1;
        return current - 1;
    }
    return current;
}

FleetShipEntry* FindRosterEscort(const RosterState& roster) {
    std::size_t spot = 0;
    for (FleetShipEntry& escort : GameState.global.escortQueue) {
        if (spot == kEscortSpots.size())
            break;
        // Queue order and cursor order differ, so the escort is matched by its point and not by an
        // index.
        if (kEscortSpots[spot++] == roster.current)
            return &escort;
    }
    return nullptr;
}

void SelectRosterEntry(RosterState& roster, int index) {
    roster.current = roster.cursorPoints[static_cast<std::size_t>(index)];
    UpdateRosterIcon(roster);
    ChangeEscortCrew(roster, 0);
}

bool ChangeEscortCrew(RosterState& roster, int delta) {
    FleetShipEntry* escort = FindRosterEscort(roster);
    if (escort == nullptr)
        return false;
    const RaceListEntry* race = GetLinkAt(GameState.global.raceList, static_cast<int>(escort->race));
    // Without a race record the limit is 0, so adding crew is refused.
    const auto most = static_cast<std::uint16_t>(race != nullptr ? race->crew : 0);
    const std::int16_t before = escort->crew;
    escort->crew = static_cast<std::int16_t>(escort->crew + delta);
    // The last member stays: 1 - 1 gives 0, which is put back to 1 before the flagship's count is
    // touched.
    if (escort->crew == 0) {
        escort->crew = 1;
        return false;
    }
    const auto crew = static_cast<std::uint16_t>(escort->crew);
    // Only adding stops at the limit. With a limit of 10, 10 + 1 goes back to 10, while a crew
    // already above it can still be shown or reduced.
    if (crew > most && delta > 0) {
        escort->crew = before;
        return false;
    }
    std::array<char, 16> text{};
    // A crew of 7 with a limit of 10 reads 7/10, a full one just 10.
    if (crew < most)
        std::snprintf(text.data(), text.size(), "%u/%u", unsigned{crew}, unsigned{most});
    else
        std::snprintf(text.data(), text.size(), "%u", unsigned{crew});
    DrawStatusLine(text.data());
    // The flagship gets the opposite change only once both refusals are passed, so no crew is
    // gained or lost.
    UpdateFlagshipGauges(-delta, 0, 0);
    if (delta != 0)
        FlashRosterMessage();
    return true;
}

Color NextRosterCursorColor(Color color) {
    if (color.g >= kLastCursorGreen)
        return kFirstCursorColor;
    // Green is below 206 here, so the sum is at most 221 and fits in a byte.
    const auto brighter = static_cast<std::uint8_t>(color.g + kCursorColorStep);
    return {kFirstCursorColor.r, brighter, brighter};
}

bool RunEscortRoster() {
    RosterState roster;
    SetUpRoster(roster);
    if (roster.count == 0)
        return false;
    {
        const MutexGuard graphics{GraphicsMutex};
        const ContextScope status{StatusContext};
        SelectRosterEntry(roster, 0);
    }
    SetMenuClickSounds(kArrowKeys, {ClickKey::Select});
    // The index starts at 0, matching the entry selected above.
    RosterLoopState state{.inputFunc = RosterInput, .roster = &roster};
    RunInputLoop(state, PendingInput::Discard);
    {
        const MutexGuard graphics{GraphicsMutex};
        const ContextScope status{StatusContext};
        // An abort can end the loop in the middle of a transfer, with the message still flashing.
        if (roster.transferMode)
            SetFlashRectangle(nullptr);
        DrawRosterCursor(roster, false);
        DrawStatusLine(nullptr);
    }
    return true;
}
