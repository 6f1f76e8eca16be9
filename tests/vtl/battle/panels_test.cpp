#include <algorithm>

#include "tests/vtl/battle/battle_test.h"
#include "tests/vtl/fixtures/scripted_player.h"
#include "vtl/battle/field/battle_art.h"
#include "vtl/battle/panel/gauges.h"
#include "vtl/battle/panel/ship_picker.h"
#include "vtl/battle/panel/status_panel.h"
#include "vtl/game_sound.h"

namespace {

constexpr Rect kPanel{{kPlayArea.width, StatusPanelTop[0]}, {kStatusStripWidth, kStatusPanelHeight}};

class Panels : public BattleTest {
protected:
    Panels() { battle.warpIn(); }

    static int UnitsIn(int left, Color color) {
        const std::vector<Color> gauge = ScreenPixels({kPanel.corner + Point{left, 10}, {9, 46}});
        return static_cast<int>(std::ranges::count(gauge, color)) / 2;
    }
    static int CrewShown() { return UnitsIn(3, {0, 165, 0}); }
    static int EnergyShown() { return UnitsIn(51, {165, 0, 0}); }

    HeadlessBattle battle{{.fleets = {{{kTrainer}, {kTrainer}}}, .emptyField = true, .drawn = true}};
    Element& ship = battle.element(0);
};

TEST_F(Panels, TheGaugesFollowEveryChangeWithinItsLimits) {
    EXPECT_TRUE(ChangeShipCrew(ship, -7));
    EXPECT_EQ(CrewShown(), kTrainerCrew - 7);
    EXPECT_TRUE(ChangeShipCrew(ship, 99));
    EXPECT_EQ(CrewShown(), kTrainerCrew);
    EXPECT_FALSE(ChangeShipCrew(ship, -99));
    EXPECT_EQ(CrewShown(), 0);

    EXPECT_TRUE(ChangeShipEnergy(ship, -5));
    EXPECT_FALSE(ChangeShipEnergy(ship, -kTrainerEnergy));
    EXPECT_EQ(EnergyShown(), kTrainerEnergy - 5);
    EXPECT_TRUE(ChangeShipEnergy(ship, 99));
    EXPECT_EQ(EnergyShown(), kTrainerEnergy);
}

TEST_F(Panels, ErasingAMarkRestoresWhatItCoveredAndNoMore) {
    const Stamp kept{{20, 20}, AsteroidFrames.small};
    const Stamp erased{{42, 42}, AsteroidFrames.small};
    StampStatusSilhouette(ship, kept, SilhouetteStamp::Draw);
    const std::vector<Color> before = ScreenPixels(kWholeScreen);
    StampStatusSilhouette(ship, erased, SilhouetteStamp::Draw);
    EXPECT_FALSE(ScreenPixels(kWholeScreen) == before);
    StampStatusSilhouette(ship, erased, SilhouetteStamp::Erase);
    EXPECT_TRUE(ScreenPixels(kWholeScreen) == before);
}

TEST_F(Panels, TheCaptainWorksTheControlsUntilTheWindowGoesDark) {
    const auto window = [] { return ScreenPixels({kPanel.corner + Point{4, 69}, {55, 30}}); };
    battle.tap(0, BattleKey::Weapon);
    const std::vector<Color> firing = window();
    battle.step();
    EXPECT_FALSE(window() == firing);

    battle.damage(0, kTrainerCrew);
    battle.step(40);
    EXPECT_EQ(std::ranges::count(window(), kBlack), 55 * 30);
}

using ShipPicker = BattleTest;

TEST_F(ShipPicker, OnlyALivingShipCanBeChosenAndNothingFollowsTheFlagship) {
    StageBattle({.fleets = {{{kTrainer, kTrainer, kTrainer, ShipId::Flagship}, {kTrainer}}}});
    GetLinkAt(SideShipQueues[0], 2)->shipId = ShipId::None;
    SideShipsLeft = {3, 1};
    ToggleSoundSwitch();
    ScriptedPlayer player;
    const MutexGuard graphics{GraphicsMutex};

    player.wait(100).tap(SDLK_LEFT).tap(SDLK_RETURN).tap(SDLK_LEFT).tap(SDLK_RETURN);
    EXPECT_EQ(RunShipPicker(), GetLinkAt(SideShipQueues[0], 1));
    EXPECT_EQ(SideShipsLeft[0], 3);
    player.wait(100).tap(SDLK_RETURN);
    EXPECT_EQ(RunShipPicker(), SideShipQueues[0].tail);
    EXPECT_EQ(SideShipsLeft[0], 1);
}

} // namespace
