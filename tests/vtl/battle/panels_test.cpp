/*
 * Checks the status panels and the ship picker by what reaches the screen, reading pixels back and
 * comparing them. The panel tests change a ship in a drawn battle and look at the gauges, marks
 * and captain's window. The picker tests stage two fleets without running a battle and let a
 * scripted player press keys while the picker runs on a game thread. Script steps queued with
 * then() look at the screen or the flash rectangle between key presses.
 */
#include <algorithm>
#include <string_view>
#include <vector>

#include "graphics/context.h"
#include "support/utf8.h"
#include "tests/vtl/battle/battle_test.h"
#include "tests/vtl/fixtures/scripted_player.h"
#include "vtl/battle/field/battle_art.h"
#include "vtl/battle/panel/gauges.h"
#include "vtl/battle/panel/ship_picker.h"
#include "vtl/battle/panel/status_panel.h"
#include "vtl/battle/ship/ship_descriptor.h"
#include "vtl/content_handles.h"
#include "vtl/game_sound.h"
#include "vtl/state/game_state.h"
#include "vtl/status/flash_rectangle.h"

namespace {

constexpr Rect kPanel{{kPlayArea.width, StatusPanelTop[0]}, {kStatusStripWidth, kStatusPanelHeight}};

class Panels : public BattleTest {
protected:
    Panels() { battle.warpIn(); }

    // Counts the pixels of exactly one colour in a gauge's area and halves them, since one unit of
    // crew or energy covers two pixels.
    static int UnitsIn(int left, Color color) {
        const std::vector<Color> gauge = ScreenPixels({kPanel.corner + Point{left, 10}, {9, 46}});
        return static_cast<int>(std::ranges::count(gauge, color)) / 2;
    }
    static int CrewShown() { return UnitsIn(3, {0, 165, 0}); }
    static int EnergyShown() { return UnitsIn(51, {165, 0, 0}); }

    // The battle must be declared before the reference that is bound to its element. Both exist by
    // the time the constructor's body warps the ships in.
    HeadlessBattle battle{{.fleets = {{{kTrainer}, {kTrainer}}}, .emptyField = true, .drawn = true}};
    Element& ship = battle.element(0);
};

TEST_F(Panels, TheGaugesFollowEveryChangeWithinItsLimits) {
    EXPECT_TRUE(ChangeShipCrew(ship, -7));
    EXPECT_EQ(CrewShown(), kTrainerCrew - 7);
    EXPECT_TRUE(ChangeShipCrew(ship, 99));
    EXPECT_EQ(CrewShown(), kTrainerCrew);
    // Taking more crew than there is empties the ship and returns false. Energy differs: the
    // refused request below leaves the amount as it was.
    EXPECT_FALSE(ChangeShipCrew(ship, -99));
    EXPECT_EQ(CrewShown(), 0);

    EXPECT_TRUE(ChangeShipEnergy(ship, -5));
    EXPECT_FALSE(ChangeShipEnergy(ship, -kTrainerEnergy));
    EXPECT_EQ(EnergyShown(), kTrainerEnergy - 5);
    EXPECT_TRUE(ChangeShipEnergy(ship, 99));
    EXPECT_EQ(EnergyShown(), kTrainerEnergy);
}

TEST_F(Panels, ErasingAMarkRestoresWhatItCoveredAndNoMore) {
    // The two marks lie apart, so the first one belongs to the picture that erasing the second
    // must bring back.
    const Stamp kept{{20, 20}, AsteroidFrames.small};
    const Stamp erased{{42, 42}, AsteroidFrames.small};
    StampStatusSilhouette(ship, kept, SilhouetteStamp::Draw);
    const std::vector<Color> before = ScreenPixels(kWholeScreen);
    StampStatusSilhouette(ship, erased, SilhouetteStamp::Draw);
    // Shows that the second mark drew something at all; without this, the final comparison would
    // also pass if neither call did anything.
    EXPECT_FALSE(ScreenPixels(kWholeScreen) == before);
    StampStatusSilhouette(ship, erased, SilhouetteStamp::Erase);
    EXPECT_TRUE(ScreenPixels(kWholeScreen) == before);
}

TEST_F(Panels, TheCaptainWorksTheControlsUntilTheWindowGoesDark) {
    const auto window = [] { return ScreenPixels({kPanel.corner + Point{4, 69}, {55, 30}}); };
    battle.tap(0, BattleKey::Weapon);
    const std::vector<Color> firing = window();
    // The captain's picture must change in the frame after the shot, so the two captures may not
    // be taken from the same frame.
    battle.step();
    EXPECT_FALSE(window() == firing);

    battle.damage(0, kTrainerCrew);
    battle.step(40);
    EXPECT_EQ(std::ranges::count(window(), kBlack), 55 * 30);
}

// Stages three trainers and the flagship for side 0 against one trainer. The ships left are set by
// hand, because no battle runs to count them, and a test that kills a ship must lower the count as
// well.
class ShipPicker : public BattleTest {
protected:
    ShipPicker() {
        StageBattle({.fleets = {{{kTrainer, kTrainer, kTrainer, ShipId::Flagship}, {kTrainer}}}});
        SideShipsLeft = {4, 1};
        ToggleSoundSwitch();
    }

    /// Runs the picker on a game thread, as the battle does, with the screen rendered, and "Graphics" held.
    CombatShip* Pick() {
        CombatShip* chosen = nullptr;
        // The scripted player goes over to the game thread for the run and is claimed back after
        // it, so a test must queue its keys before calling Pick.
        player.handOver();
        RunWithRenderer([&] {
            player.playHere();
            const MutexGuard graphics{GraphicsMutex};
            chosen = RunShipPicker();
        });
        player.playHere();
        return chosen;
    }

    /// A cell of the picker's window as the screen has it.
    static Rect OnScreen(Point corner, Extent size) {
        const MutexGuard graphics{GraphicsMutex};
        const ContextScope space{SpaceContext};
        Rect clip;
        Context_GetClipRect(clip);
        // Drawing the picker is how its window's place is learned. That place is relative to the
        // clip rectangle of SpaceContext, whose corner is added to reach screen coordinates. The
        // call therefore leaves a picker drawn as a side effect.
        const Rect window = DrawShipPicker(0);
        return {clip.corner + window.corner + corner, size};
    }

    ScriptedPlayer player;
};

TEST_F(ShipPicker, OnlyALivingShipCanBeChosenAndNothingFollowsTheFlagship) {
    GetLinkAt(SideShipQueues[0], 2)->shipId = ShipId::None;
    SideShipsLeft = {3, 1};

    // The cursor starts on the flagship. One step left is the dead ship, where Return does
    // nothing, so the picker keeps running until the second step reaches a living one.
    player.wait(100).tap(SDLK_LEFT).tap(SDLK_RETURN).tap(SDLK_LEFT).tap(SDLK_RETURN);
    EXPECT_EQ(Pick(), GetLinkAt(SideShipQueues[0], 1));
    EXPECT_EQ(SideShipsLeft[0], 3);
    player.wait(100).tap(SDLK_RETURN);
    EXPECT_EQ(Pick(), SideShipQueues[0].tail);
    // Choosing an escort left the count at 3. Choosing the flagship drops it to 1, so no other
    // ship can follow.
    EXPECT_EQ(SideShipsLeft[0], 1);
}

TEST_F(ShipPicker, TheCellUnderTheCursorFlashesUntilAShipIsChosen) {
    const Rect flagshipBay = OnScreen({63, 2}, {26, 52});
    // Columns are 20 wide from x = 3, so the bay starts at 3 + 20 * 3 = 63. It is 26 wide, 6 more
    // than a column, which moves the cells after it to 89.
    const Rect pastTheBay = OnScreen({3 + 20 * 4 + 6, 14}, {20, 20});
    const Rect secondRow = OnScreen({3 + 20 * 4 + 6, 34}, {20, 20});
    const Rect escort = OnScreen({3 + 20 * 2, 14}, {20, 20});
    int seen = 0;
    const auto flashes = [&seen](const Rect& cell) {
        // The cell is captured by value because the step runs later, inside Pick, while the
        // counter is shared by reference.
        return [&seen, cell] {
            EXPECT_EQ(FlashRectangle(), cell);
            ++seen;
        };
    };
    player.wait(100).then(flashes(flagshipBay));
    player.tap(SDLK_RIGHT).then(flashes(pastTheBay));
    player.tap(SDLK_DOWN).then(flashes(secondRow));
    player.tap(SDLK_UP).tap(SDLK_LEFT).tap(SDLK_LEFT).then(flashes(escort));
    player.tap(SDLK_RETURN);
    EXPECT_EQ(Pick(), GetLinkAt(SideShipQueues[0], 2));
    // Proves that all four steps ran; a skipped one would otherwise go unnoticed.
    EXPECT_EQ(seen, 4);
    EXPECT_EQ(FlashRectangle().extent.width, 0);
}

// The cell under the cursor is framed in a colour of its own, which leaves it with the cursor, and the strip at the
// window's foot names the ship under the cursor.
TEST_F(ShipPicker, TheCursorIsFramedAndTheFootNamesTheShipUnderIt) {
    Utf8_Copy(GameState.flagship.shipName, "Far Lantern");
    const Rect escort = OnScreen({3 + 20 * 2, 14}, {20, 20});
    const Rect foot = OnScreen({0, 40}, {0, 0});
    const auto bright = [](Point at) {
        const Color c = ScreenPixels({at, {1, 1}}).front();
        return c.r + c.g + c.b > 450;
    };
    Rect window{};
    {
        const MutexGuard graphics{GraphicsMutex};
        window = DrawShipPicker(0);
    }
    // The foot rectangle was taken 40 below the window's top, so 40 is taken off again. The strip
    // then starts 14 above the window's lower edge and is 12 high.
    const Rect strip{{foot.corner.x, foot.corner.y + window.extent.height - 40 - 14}, {window.extent.width, 12}};
    // Both flags start as the opposite of what is expected, so a script step that never runs fails
    // the test.
    bool framedOnEscort = false;
    bool framedAfterLeaving = true;
    std::vector<Color> escortFoot;
    std::vector<Color> flagshipFoot;
    player.wait(100).then([&] { flagshipFoot = ScreenPixels(strip); });
    player.tap(SDLK_LEFT).wait(100).then([&] {
        framedOnEscort = bright(escort.corner);
        escortFoot = ScreenPixels(strip);
    });
    player.tap(SDLK_RIGHT).wait(100).then([&] { framedAfterLeaving = bright(escort.corner); });
    player.tap(SDLK_LEFT).tap(SDLK_RETURN);
    const CombatShip* chosen = Pick();
    ASSERT_EQ(chosen, GetLinkAt(SideShipQueues[0], 2));
    EXPECT_TRUE(framedOnEscort);
    EXPECT_FALSE(framedAfterLeaving) << "the frame goes with the cursor";

    // The test's ships have no names of their kind: the strip is then empty, and still not the flagship's.
    const std::string_view kind = TextAt(chosen->strings, kShipNameText);
    {
        const MutexGuard graphics{GraphicsMutex};
        // A fresh drawing serves as the reference for the strip captured while the cursor was
        // still on the flagship.
        DrawShipPicker(0);
    }
    EXPECT_EQ(flagshipFoot, ScreenPixels(strip)) << "on the flagship the foot names the flagship";
    {
        const MutexGuard graphics{GraphicsMutex};
        DrawPickerWindow(0, kind);
    }
    EXPECT_EQ(escortFoot, ScreenPixels(strip)) << "on the escort the foot names its kind";
    EXPECT_NE(escortFoot, flagshipFoot);
}

} // namespace
