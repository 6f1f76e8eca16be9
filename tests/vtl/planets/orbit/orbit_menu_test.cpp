/*
 * Queues the player's keys first, then opens the game menu from the orbit menu's item. The keys
 * close that menu again, and the returned choice must tell the caller to stay in orbit with
 * leaving on offer.
 */
#include "vtl/planets/orbit/orbit_menu.h"

#include <gtest/gtest.h>

#include "tests/vtl/fixtures/screen_test.h"
#include "vtl/menus/game_menu/game_menu_items.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"

namespace {

class OrbitMenu : public ScreenTest {
protected:
    OrbitMenu() {
        InitNewGameState();
        ActivityWord = Activity{ActivityCode::SolarSystem};
        PreviousActivity = Activity{ActivityCode::SolarSystem};
    }
};

TEST_F(OrbitMenu, BackFromTheGameMenuTheViewWasCoveredAndLeavingOrbitIsOffered) {
    player.tap(SDLK_DOWN, 4).tap(SDLK_RETURN); // The game menu's way back to the game.
    EXPECT_EQ(ChooseOrbitItem(ItemNumber(GameMenuItem::GameMenu)), OrbitChoice::StayOnLeave);
}

} // namespace
