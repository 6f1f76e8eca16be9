/*
 * Checks the conversion between universe points and display units, then the scrolling of the view,
 * which works in display units. Display x grows with universe x while display y runs the other
 * way, so universe (0, 9999) is display (0, 0). The scrolling test changes the global GameState
 * and resets it at its end, so that its positions do not reach later tests.
 */
#include "vtl/travel/hyperspace/hyperspace_coords.h"

#include <gtest/gtest.h>

#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/travel/hyperspace/flagship_exit.h"
#include "vtl/travel/hyperspace/hyperspace_view.h"

namespace {

TEST(HyperspaceCoordinates, UniversePointsConvertToDisplayUnitsAndBack) {
    const struct {
        Point universe;
        DisplayPoint display;
    } cases[] = {
        {{1752, 1450}, {27987, 164141}},
        {{0, 9999}, {0, 0}},
        {{9999, 0}, {159728, 191981}},
        {{5000, 5000}, {79872, 95981}},
    };
    for (const auto& c : cases) {
        const DisplayPoint display = UniverseToDisplay(c.universe);
        EXPECT_EQ(display.x, c.display.x) << c.universe.x;
        EXPECT_EQ(display.y, c.display.y) << c.universe.y;
        EXPECT_EQ(DisplayToUniverse(display), c.universe);
    }
    // The view's limits are the last display units of the universe, half a unit short of its edge.
    EXPECT_EQ(DisplayToUniverseX(kDisplayLimitX), 9999);
    EXPECT_EQ(DisplayToUniverseY(kDisplayLimitY), 0);
}

TEST(HyperspaceCoordinates, EveryQuasispaceExitLiesInTheUniverse) {
    EXPECT_EQ(QuasispaceExit(0), (Point{4091, 7748}));
    EXPECT_EQ(QuasispaceExit(14), (Point{5850, 6213}));
    for (int star = 0; star < 15; ++star) {
        const Point exit = QuasispaceExit(star);
        EXPECT_EQ(DisplayToUniverse(UniverseToDisplay(exit)), exit) << star;
    }
}

// The shift goes in by reference and comes back cut to what the view could move, and the position
// changes by its negative. From 25 a request of 40 stops at 0 and answers 25, while -40 is made in
// full and ends at 65.
TEST(UniverseView, StopsAtTheEdgesAndAnswersTheMovementMade) {
    GameState.flagship.fuel = 0;
    const struct {
        std::int32_t position;
        Vec2 request;
        Vec2 made;
        std::int32_t after;
    } cases[] = {
        {25, {40, 0}, {25, 0}, 0},
        {25, {-40, 0}, {-40, 0}, 65},
        {kDisplayLimitX - 10, {-40, 0}, {-10, 0}, kDisplayLimitX},
        {1000, {0, 30}, {0, 30}, 1000},
    };
    for (const auto& c : cases) {
        GameState.flagship.x = c.position;
        GameState.flagship.y = 1000;
        Vec2 shift = c.request;
        ScrollUniverseView(shift);
        EXPECT_EQ(shift, c.made) << c.position;
        EXPECT_EQ(GameState.flagship.x, c.after) << c.position;
    }
    // Display y at its upper limit is universe y 0, so a negative shift has no room left and comes
    // back as zero.
    GameState.flagship.y = kDisplayLimitY;
    Vec2 down{0, -50};
    ScrollUniverseView(down);
    EXPECT_EQ(down, Vec2{});
    EXPECT_EQ(GameState.flagship.y, kDisplayLimitY);
    GameState = {};
}

} // namespace
