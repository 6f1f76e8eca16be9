// The escort roster: how its cursor walks the two columns of escorts, and how crew moves between them and the
// flagship. With VANTREL_PICTURES naming a folder, the roster is also written there as a PNG file.

#include "vtl/travel/roster/escort_roster.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "graphics/graphics_lock.h"
#include "tests/graphics/fixtures/png_file.h"
#include "tests/vtl/fixtures/screen_test.h"
#include "vtl/screen/status_graphics.h"
#include "vtl/state/fleets.h"
#include "vtl/state/game_state.h"
#include "vtl/status/flagship_capacities.h"
#include "vtl/status/screen_frame.h"

namespace {

class EscortRoster : public ScreenTest {
protected:
    EscortRoster() {
        InitNewGameState();
        ResetLinkPool(GameState.global.escortQueue);
        GameState.flagship.crew = 10;
        const MutexGuard graphics{GraphicsMutex};
        DrawScreenFrame();
    }
    ~EscortRoster() override { FreeStatusGraphics(); }

    static FleetShipEntry& AddEscort(Race race, int crew = 0) {
        FleetShipEntry* escort = CloneRaceShip(race, GameState.global.escortQueue, crew);
        EXPECT_NE(escort, nullptr);
        return *escort;
    }
    static int RaceCrew(Race race) { return GetLinkAt(GameState.global.raceList, static_cast<int>(race))->crew; }

    static RosterState RosterOf(int escorts) {
        for (int i = 0; i < escorts; ++i)
            AddEscort(Race::Kapreth);
        RosterState roster;
        SetUpRoster(roster);
        return roster;
    }
};

TEST_F(EscortRoster, WithoutEscortsItDoesNotOpen) {
    EXPECT_FALSE(RunEscortRoster());
}

TEST_F(EscortRoster, TheCursorWalksTheLeftColumnThenTheRight) {
    const RosterState roster = RosterOf(5);
    // Left column (3, 46), (3, 62), (3, 78); right column (45, 62), (45, 78).
    EXPECT_EQ(roster.cursorPoints[0], (Point{3, 46}));
    EXPECT_EQ(roster.cursorPoints[3], (Point{45, 62}));
    const struct {
        int from;
        RosterMove move;
        int to;
    } cases[] = {
        {4, RosterMove::Down, 3},        {2, RosterMove::Down, 0},        {0, RosterMove::Down, 1},
        {3, RosterMove::Down, 4},        {0, RosterMove::Up, 2},          {3, RosterMove::Up, 4},
        {4, RosterMove::Up, 3},          {0, RosterMove::LeftOrRight, 3}, {1, RosterMove::LeftOrRight, 3},
        {2, RosterMove::LeftOrRight, 4}, {3, RosterMove::LeftOrRight, 1}, {4, RosterMove::LeftOrRight, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NextRosterEntry(roster, c.from, c.move), c.to) << c.from << " " << static_cast<int>(c.move);
}

TEST_F(EscortRoster, OneEscortKeepsTheCursorStill) {
    const RosterState roster = RosterOf(1);
    for (const RosterMove move : {RosterMove::LeftOrRight, RosterMove::Up, RosterMove::Down})
        EXPECT_EQ(NextRosterEntry(roster, 0, move), 0);
}

TEST_F(EscortRoster, TheCursorReddensTowardsPinkAndStartsAgain) {
    Color color{255, 0, 0};
    int steps = 0;
    do {
        color = NextRosterCursorColor(color);
        ++steps;
        EXPECT_EQ(color.g, color.b);
    } while (color.g != 0 && steps < 100);
    EXPECT_EQ(steps, 14); // 16, 32, ..., 208 and back to red
}

} // namespace
