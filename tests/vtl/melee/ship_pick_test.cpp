/*
 * Checks how sides under computer or human control pick ships for a battle, using two built-in
 * teams. The fixture prepares input, panels and fleets before it marks the battle as running. A
 * computer side chooses without key presses, while a side under human control depends on the
 * scripted player.
 */
#include "vtl/melee/pick/ship_pick.h"

#include "graphics/graphics_lock.h"
#include "tests/vtl/fixtures/screen_test.h"
#include "vtl/battle/input_context.h"
#include "vtl/melee/pick/pick_panels.h"
#include "vtl/melee/teams/built_in_teams.h"
#include "vtl/state/activity.h"

namespace {

class ShipPicking : public ScreenTest {
protected:
    ShipPicking() {
        player.onSleep = [this](std::uint32_t milliseconds) { game.sound.play(static_cast<int>(milliseconds)); };
        SideControlMode = {kWeakComputerControl, kWeakComputerControl};
        SetPlayerInputAll();
        BuildPickPanels();
        BuildBattleFleets({.sideTeams = {BuiltInTeam(0), BuiltInTeam(1)}});
        ActivityWord.set(ActivityFlag::BattleRunning);
    }
    ~ShipPicking() override {
        FreePickPanels();
        ClearPlayerInputAll();
    }

    // Held from before the constructor's body until after the destructor's, so the panels are also
    // built and freed under the lock.
    MutexGuard graphics{GraphicsMutex};
};

TEST_F(ShipPicking, AComputerCopesWhenFewerShipsLiveThanAreCounted) {
    CombatShip& last = *SideShipQueues[0].head;
    for (CombatShip& ship : SideShipQueues[0])
        if (&ship != &last)
            MarkPickShipDead(ship);
    // The count claims a full fleet although one ship lives, so a pick that relied on the count
    // alone would look for ships that are not there.
    SideShipsLeft = {kMaxShipsPerSide, 1};
    for (int round = 0; round < 3; ++round)
        EXPECT_GE(TicksOf([&] { EXPECT_EQ(PickNextShip(0), &last); }), kTicksPerSecond / 2);

    MarkPickShipDead(last);
    EXPECT_EQ(PickNextShip(0), nullptr);
    EXPECT_FALSE(ActivityWord.has(ActivityFlag::BattleRunning));
}

TEST_F(ShipPicking, AnAbortFailsThePickEvenWhenOneSideHasChosen) {
    SideControlMode[0] = kHumanControl;
    SetPlayerInput(0);
    SideShipsLeft = {1, 1};
    // Side 1 is still under computer control, and its choice must not reach the result either.
    player.wait(3000).then([] { ActivityWord.set(ActivityFlag::Abort); });
    std::array<CombatShip*, kSideCount> picked{};
    EXPECT_FALSE(PickFirstShips(picked));
    EXPECT_EQ(picked[1], nullptr);
    EXPECT_FALSE(ActivityWord.hasAny(ActivityFlag::Abort, ActivityFlag::BattleRunning));
}

} // namespace
