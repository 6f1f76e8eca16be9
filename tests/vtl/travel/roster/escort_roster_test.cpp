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
#include "vtl/status/flash_rectangle.h"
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

    static void WritePicture(const std::string& name) {
        if (const char* folder = std::getenv("VANTREL_PICTURES")) {
            EXPECT_TRUE(WritePngFile(std::string{folder} + "/" + name + ".png", Picture(), ScreenWidth, 2));
        }
    }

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

/// One escort at the head of the left column, with the cursor on it from the start.
TEST_F(EscortRoster, TransferModeMovesCrewOneAtATimeByTheKeys) {
    FleetShipEntry& escort = AddEscort(Race::Kapreth, 3);
    const int most = RaceCrew(Race::Kapreth);
    ASSERT_GT(most, 4);
    player.wait(300).then([] { WritePicture("escort-roster-browse"); });
    player.tap(SDLK_RETURN).tap(SDLK_UP, 2).tap(SDLK_DOWN).then([&] {
        EXPECT_EQ(escort.crew, 4);
        EXPECT_EQ(GameState.flagship.crew, 9);
        EXPECT_NE(FlashRectangle().extent.width, 0);
        WritePicture("escort-roster-transfer");
    });
    // Cancel leaves transfer mode first, and only then the roster.
    bool played = false;
    player.tap(SDLK_ESCAPE).then([] { EXPECT_EQ(FlashRectangle().extent.width, 0); }).tap(SDLK_UP).then([&] {
        played = true;
    });
    player.tap(SDLK_ESCAPE);
    PlayOnGameThread([] { EXPECT_TRUE(RunEscortRoster()); });
    EXPECT_TRUE(played);
    EXPECT_EQ(escort.crew, 4);
    EXPECT_EQ(GameState.flagship.crew, 9);
    EXPECT_FALSE(FlashTaskRunning());
}

TEST_F(EscortRoster, RefusedMovesChangeNoCrew) {
    const int most = RaceCrew(Race::Kapreth);
    const struct {
        const char* what;
        int escortCrew;
        int flagshipCrew;
        SDLKey key;
    } cases[] = {
        {"the escort is full", most, 10, SDLK_UP},
        {"the escort keeps one", 1, 10, SDLK_DOWN},
        {"the flagship has no crew to give", 3, 0, SDLK_UP},
        {"the flagship has no room", 3, static_cast<int>(CrewCapacity()), SDLK_DOWN},
    };
    for (const auto& c : cases) {
        ResetLinkPool(GameState.global.escortQueue);
        FleetShipEntry& escort = AddEscort(Race::Kapreth, c.escortCrew);
        GameState.flagship.crew = static_cast<std::uint16_t>(c.flagshipCrew);
        player.wait(300).tap(SDLK_RETURN).tap(c.key, 2).tap(SDLK_ESCAPE).tap(SDLK_ESCAPE);
        PlayOnGameThread([&] { EXPECT_TRUE(RunEscortRoster()) << c.what; });
        EXPECT_EQ(escort.crew, c.escortCrew) << c.what;
        EXPECT_EQ(GameState.flagship.crew, c.flagshipCrew) << c.what;
    }
}

TEST_F(EscortRoster, AnEscortAboveItsRaceCrewMayStillGiveCrewBack) {
    const int most = RaceCrew(Race::Kapreth);
    FleetShipEntry& escort = AddEscort(Race::Kapreth, most + 2);
    RosterState roster = RosterOf(0);
    PlayOnGameThread([&] {
        const MutexGuard graphics{GraphicsMutex};
        SelectRosterEntry(roster, 0);
        EXPECT_FALSE(ChangeEscortCrew(roster, 1));
        EXPECT_EQ(escort.crew, most + 2);
        EXPECT_TRUE(ChangeEscortCrew(roster, -1));
        EXPECT_EQ(escort.crew, most + 1);
        EXPECT_EQ(GameState.flagship.crew, 11);
        SetFlashRectangle(nullptr);
    });
}

} // namespace
