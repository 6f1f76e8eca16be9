// The red-alert screen: what the player may answer, and the fleet that it shows around the battle planet. With
// VANTREL_PICTURES naming a folder, the screen is also written there as a PNG file.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/options.h"
#include "tests/graphics/fixtures/png_file.h"
#include "tests/vtl/travel/encounter/encounter_test.h"
#include "vtl/status/flash_rectangle.h"
#include "vtl/travel/encounter/encounter.h"
#include "vtl/travel/encounter/fleet_ring.h"

namespace {

/// The middle of the space window, on the screen.
constexpr Point kWindowCentre{7 + ((ScreenWidth - 78) >> 1), 10 + ((ScreenHeight - 13) >> 1)};

class RedAlert : public EncounterTest {
protected:
    EncounterChoice Answer() {
        FillBattleQueue(1);
        EncounterChoice choice{-1};
        PlayOnGameThread([&] {
            choice = RedAlertScreen();
            EXPECT_EQ(FlashRectangle().extent.width, 0) << "the menu's flash stops with it";
        });
        return choice;
    }
    /// Where the icon of the ship in that place of the ring is drawn.
    static std::vector<Color> IconArea(int index) {
        const Point offset = FleetIconOffset(index);
        return ScreenPixels({{kWindowCentre.x + offset.x - 8, kWindowCentre.y + offset.y - 8}, {16, 16}});
    }
};

TEST_F(RedAlert, TheFirstItemTalksAndTheSecondAttacks) {
    Meet(Race::Kapreth);
    opt_textmenu = PresentationStyle::ThreeDo; // With icons, the menu flashes.
    player.wait(1000).then([] { EXPECT_NE(FlashRectangle().extent.width, 0); }).tap(SDLK_RETURN);
    EXPECT_EQ(Answer(), EncounterChoice::Converse);
    player.wait(1000).tap(SDLK_DOWN).tap(SDLK_RETURN);
    EXPECT_EQ(Answer(), EncounterChoice::Attack);
    opt_textmenu = PresentationStyle::Pc;
    player.wait(1000).tap(SDLK_DOWN).tap(SDLK_RETURN);
    EXPECT_EQ(Answer(), EncounterChoice::Attack) << "as text lines";
}

TEST_F(RedAlert, TheStationIsOnlyEverTalkedTo) {
    ActivityWord = Activity{ActivityCode::FinalBattle};
    Meet(Race::Drone);
    player.wait(1000).tap(SDLK_DOWN).tap(SDLK_RETURN);
    EXPECT_EQ(Answer(), EncounterChoice::Converse);
}

TEST_F(RedAlert, AnAbortAnswersWithTheGameMenu) {
    Meet(Race::Kapreth);
    player.wait(1000).then([] { ActivityWord.set(ActivityFlag::Abort); });
    EXPECT_EQ(Answer(), EncounterChoice::GameMenu);
}

TEST_F(RedAlert, AnEndlessSupplyFillsEveryPlaceOfTheRing) {
    Meet(Race::Kapreth);
    player.wait(1000).tap(SDLK_RETURN);
    Answer();
    const std::vector<Color> oneShip = IconArea(1);
    const std::vector<Color> outerRing = IconArea(21);

    ResetLinkPool(GameState.global.encounterQueue);
    Meet(Race::Kapreth, kEndlessShipsCrew);
    player.wait(1000).tap(SDLK_RETURN);
    Answer();
    EXPECT_NE(IconArea(1), oneShip);
    EXPECT_NE(IconArea(21), outerRing);
    if (const char* folder = std::getenv("VANTREL_PICTURES")) {
        EXPECT_TRUE(WritePngFile(std::string{folder} + "/red_alert.png", Picture(), ScreenWidth, 2));
    }
}

} // namespace
