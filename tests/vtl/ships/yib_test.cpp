/*
 * Tests a ship with a turret that turns independently and marines that leave to board the enemy.
 * The special key changes what the others do: with a turn key it turns the turret, with the weapon
 * it launches a marine and with down it calls them back. Marines are crew members on the move, so
 * crew counts and marine elements have to agree at each stage. Some tests call the turret's and
 * marine's own callbacks directly to reach states that are hard to bring about in play.
 */
#include <algorithm>
#include <utility>

#include "tests/vtl/fixtures/ship_test.h"

namespace {

using Yib = ShipTest;

constexpr BattleKeyBits kLaunch{BattleKey::Special, BattleKey::Weapon};

// Being solid separates the marines in flight from other crew pods.
bool IsFlyingMarine(const Element& element) {
    return element.flags.has(ElementFlag::CrewPod) && element.isSolid();
}

/// The turret of side 0's ship.
Element* FindTurret() {
    // The turret is found by what sets it apart: it belongs to side 0's ship, has a postprocess
    // callback and is not the ship itself. Null means that there is none.
    for (Element& element : ElementQueue)
        if (element.owner == &HeadlessBattle::ship(0) && element.elem_postprocess && !element.isShip())
            return &element;
    return nullptr;
}

TEST_F(Yib, TheTurretTurnsOnItsOwnAndFiresWhereItPoints) {
    start(ShipId::Yib);
    press({BattleKey::Special, BattleKey::Right}, 13);
    EXPECT_EQ(ship().facing, 4);
    EXPECT_TRUE(descriptor().info.flags.has(ShipInfoFlag::FiresAft));
    press(BattleKey::Weapon);
    ASSERT_EQ(shots().size(), 1U);
    // Down the screen, a quarter turn right of the ship's unchanged facing 4.
    EXPECT_EQ(GetVelocityXY(shots()[0]->velocity), (Vec2{0, 120 * kVelocityScale}));
}

TEST_F(Yib, AtMostEightMarinesAreOutAndOneOfTheCrewStays) {
    for (const int aboard : {18, 3}) {
        start(ShipId::Yib, ShipId::Reshpa, 4000);
        battle->damage(0, crew() - aboard);
        // Keeps marines from boarding, so they stay out and the limit can be seen.
        element(1).flags.set(ElementFlag::NonSolid);
        press(kLaunch, 130);
        // From 18 the limit of eight leaves 10, and from 3 two go and the last stays.
        EXPECT_EQ(crew(), aboard == 18 ? 10 : 1);
        EXPECT_TRUE(shots().empty());
    }
}

TEST_F(Yib, MarinesBoardAndKillAndComeHomeFromTheWreck) {
    // The second enemy ship keeps the battle going after the first is wrecked, so the marines have
    // time to fly home.
    start({.fleets = {{{ShipId::Yib}, {ShipId::Reshpa, ShipId::Reshpa}}}, .emptyField = true}, 500);
    press(kLaunch, 50);
    ASSERT_TRUE(battle->runUntil([&] { return battle->count(IsBoardedMarine) >= 2 && crewLost(1) >= 6; }));

    const int crewBefore = crew();
    battle->damage(1, crew(1));
    battle->step(2);
    EXPECT_EQ(battle->count(IsBoardedMarine), 0);
    // Taken after the wreck has released its boarders, so the crew must rise by exactly this
    // number.
    const int survivors = battle->count(IsFlyingMarine);
    EXPECT_GE(survivors, 2);
    EXPECT_TRUE(battle->runUntil([&] { return crew() == crewBefore + survivors; }));
}

TEST_F(Yib, RecallBringsBackOnlyItsOwnMarines) {
    start(ShipId::Yib, ShipId::Yib);
    battle->place(1, {1500, 600}, 12);
    // Held before side 0's press runs the frame, so both ships launch at the same time.
    battle->hold(1, kLaunch);
    press(kLaunch);
    battle->hold(1, {});
    battle->step(30);
    press({BattleKey::Special, BattleKey::Down});
    // The recall clears the flag on side 0's marine and must leave the other side's alone. The 17
    // crew of side 1 show that its marine is still out.
    EXPECT_FALSE(specials(0).at(0)->flags.has(ElementFlag::SparesKin));
    EXPECT_TRUE(specials(1).at(0)->flags.has(ElementFlag::SparesKin));
    EXPECT_TRUE(battle->runUntil([] { return specials(0).empty(); }));
    EXPECT_EQ(crew(1), 17);
}

TEST_F(Yib, AskedToTurnBothWaysTheTurretTurnsLeftAsTheShipWould) {
    start(ShipId::Yib);
    Element& turret = *FindTurret();
    ship().status = {ShipStatus::Special, ShipStatus::Left, ShipStatus::Right};
    // Both at zero let the turret act on the keys in this call instead of waiting.
    turret.life = turret.turnCounter = 0;
    turret.elem_postprocess(turret);
    // Both sides are wrapped, so one step left compares equal whether it is stored as -1 or as the
    // highest facing.
    EXPECT_EQ(WrapFacing(ship().moduleCounterB), WrapFacing(-1));
}

TEST_F(Yib, TurretAndMarinesDoNothingOnceTheShipHasNoElement) {
    start(ShipId::Yib, ShipId::Reshpa, 1500);
    press(kLaunch);
    battle->step();
    Element* turret = FindTurret();
    const auto marine = std::ranges::find_if(ElementQueue, IsFlyingMarine);
    ASSERT_TRUE(turret && marine != ElementQueue.end());
    const std::uint8_t heading = marine->turnCounter;
    const int elements = QueueLength(ElementQueue);

    // Taken away only for the two direct calls and put back at once, because the battle still
    // needs it afterwards.
    Element* const own = std::exchange(ship().element, nullptr);
    turret->life = 0;
    turret->elem_postprocess(*turret);
    marine->elem_preprocess(*marine);
    ship().element = own;
    EXPECT_EQ(turret->prim().kind, PrimKind::None);
    EXPECT_EQ(QueueLength(ElementQueue), elements) << "no turret takes over";
    // The marine keeps its heading, since there is no ship to steer by.
    EXPECT_EQ(marine->turnCounter, heading);
}

TEST_F(Yib, AFullPoolCostsNeitherCrewNorTheTurret) {
    start(ShipId::Yib);
    // Fills the pool again in each frame, so any element that expires is replaced by filler before
    // a launch could use it.
    battle->observer = [] { HeadlessBattle::fillPool(); };
    battle->step(20);
    press(kLaunch, 3);
    EXPECT_EQ(crewLost(0), 0);

    // Must go before the fillers are removed, or the pool would be full again after the next
    // frame.
    battle->observer = {};
    // Fillers have no owner, which spares the ships, the turret and their shots.
    for (Element& filler : ElementQueue)
        if (!filler.owner)
            filler.life = 0;
    press(kLaunch, 3);
    // A marine can leave again, so the turret has come through the shortage.
    EXPECT_EQ(battle->count(IsFlyingMarine), 1);
}

} // namespace
