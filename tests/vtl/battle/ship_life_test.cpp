/*
 * Follows ships through a whole battle: arrival, death and replacement, retreat and return, and
 * what an encounter writes back to the fleets and the game state. Most tests build a
 * HeadlessBattle, hold or tap keys, apply damage and step a set number of frames; step returns
 * false once the battle is over. Substituted descriptors and fleet queues must be in place before
 * the battle is built, since it takes its ships from them.
 */
#include "support/random.h"
#include "tests/support/fixtures/log_capture.h"
#include "tests/vtl/battle/battle_test.h"
#include "vtl/battle/engine/element_frame.h"
#include "vtl/battle/field/battle_art.h"
#include "vtl/battle/field/crew_pods.h"
#include "vtl/battle/ship/ion_trail.h"
#include "vtl/battle/ship/ship_death.h"
#include "vtl/battle/ship/ship_entry.h"
#include "vtl/state/game_state.h"
#include "vtl/travel/battle_queues.h"

namespace {

using ShipLife = BattleTest;

TEST_F(ShipLife, AShipTurnsSolidInItsFifteenthFrameAndThenObeys) {
    HeadlessBattle battle{Duel()};
    const int facing = battle.ship(0).facing;
    // The keys are held from the first frame, so the unchanged facing at frame 15 shows that input
    // is ignored during the arrival.
    battle.hold(0, {BattleKey::Left, BattleKey::Right, BattleKey::Thrust});
    battle.step(14);
    EXPECT_FALSE(battle.element(0).isSolid());
    EXPECT_EQ(battle.element(0).hitPoints, kTrainerCrew);
    EXPECT_GT(battle.count([](const Element& e) { return e.elem_death == IonTrailFade; }), 20) << "ghosts linger";
    battle.step();
    EXPECT_TRUE(battle.element(0).isSolid());
    EXPECT_EQ(battle.ship(0).facing, facing);

    battle.step(3);
    // With both turn keys held, Left wins. Wrapping is needed because the random starting facing
    // may be 0 or 1.
    EXPECT_EQ(battle.ship(0).facing, WrapFacing(facing - 2));
    EXPECT_EQ(battle.element(0).current.frameIndex(), battle.ship(0).facing);
    battle.hold(0, BattleKey::Thrust);
    battle.step(60);
    EXPECT_NEAR(GetVelocityXY(battle.element(0).velocity).length(), 32 * kVelocityScale, kVelocityScale);
    // At a steady top speed the trail settles at six pieces, against more than twenty ghosts
    // during the arrival.
    EXPECT_EQ(battle.count([](const Element& e) { return e.elem_death == IonTrailFade; }), 6);
}

TEST_F(ShipLife, InHyperspaceTheFlagshipKeepsItsHeadingWithoutARandomNumber) {
    world.substitute(ShipId::Flagship, InitTrainer);
    constexpr std::uint32_t kSeed = 77;
    const struct {
        ActivityCode activity;
        ShipId ship;
        int draws; ///< Two for each coordinate of its place, and one for a random facing.
    } cases[] = {{ActivityCode::Melee, kTrainer, 5}, {ActivityCode::Hyperspace, ShipId::Flagship, 4}};
    for (const auto& c : cases) {
        HeadlessBattle battle{{.fleets = {{{c.ship}, {kTrainer}}}, .activity = c.activity, .emptyField = true}};
        GameState.global.location.savedFacing = 7;
        Random_seed(kSeed);
        SetUpShipElement(battle.ship(0));
        // Seeding returns the state the generator had reached. The loop then replays from the same
        // seed and counts the steps to that state; the bound of 10 stops it if the state is never
        // met.
        const std::uint32_t reached = Random_seed(kSeed);
        int draws = 0;
        for (std::uint32_t state = kSeed; state != reached && draws < 10; state = Random_next())
            ++draws;
        EXPECT_EQ(draws, c.draws) << static_cast<int>(c.activity);
        if (c.activity == ActivityCode::Hyperspace) {
            // The saved facing of 7 appears on the ship as 6.
            EXPECT_EQ(battle.ship(0).facing, 6);
        }
    }
}

TEST_F(ShipLife, DeathMakesDebrisAndBringsTheNextShipUntilNoneIsLeft) {
    BattleSetup setup = Duel();
    setup.fleets[1].push_back(kTrainer);
    HeadlessBattle battle{setup};
    int pieces = 0;
    battle.observer = [&] {
        // A piece has exactly this much life left in a single frame, so adding up over the frames
        // counts each piece once.
        pieces += battle.count([](const Element& e) { return e.current.images == &BoomFrames && e.life == 8; });
    };
    battle.warpIn();
    battle.damage(1, kTrainerCrew);
    battle.step(36 + 74);
    EXPECT_EQ(pieces, 55);
    // After 110 frames the dead ship still holds its place; the next frame brings in its
    // successor.
    EXPECT_EQ(&battle.ship(1), SideShipQueues[1].head);
    battle.step();
    EXPECT_EQ(&battle.ship(1), SideShipQueues[1].tail);

    battle.warpIn();
    battle.damage(1, kTrainerCrew); // In the very frame of its arrival.
    EXPECT_FALSE(battle.step(200));
    EXPECT_EQ(battle.winner(), 0);
    EXPECT_FALSE(AbortRequested());
}

TEST_F(ShipLife, TwoShipsThatDieTogetherAreBothReplaced) {
    BattleSetup setup = Duel();
    setup.fleets = {{{kTrainer, kTrainer}, {kTrainer, kTrainer}}};
    HeadlessBattle battle{setup};
    battle.warpIn();
    battle.damage(0, kTrainerCrew);
    battle.damage(1, kTrainerCrew);
    // The last 15 frames are the arrival, so both replacements must have entered after 38 frames,
    // far sooner than the 110 that a surviving opponent has to wait.
    EXPECT_TRUE(battle.step(36 + 2 + 15));
    for (const int side : {0, 1}) {
        EXPECT_EQ(SideShipsLeft[side], 1);
        EXPECT_TRUE(battle.element(side).isSolid());
    }
}

TEST_F(ShipLife, NothingShowsThePicturesOfAShipThatIsGone) {
    BattleSetup setup = Duel();
    setup.fleets[1].push_back(kTrainer);
    setup.drawn = true;
    HeadlessBattle battle{setup};
    battle.warpIn();
    constexpr int kLongLife = 999;
    // Shows pictures that belong to the ship about to die. After 120 frames it would still have
    // well over 499 frames of life, so a count of zero means it was removed and did not simply run
    // out.
    AppendElement({.life = kLongLife, .look = PrimKind::Stamp, .images = &battle.descriptor(1).weaponFrames});
    battle.damage(1, kTrainerCrew);
    battle.step(120);
    EXPECT_EQ(battle.count([](const Element& e) { return e.life > kLongLife / 2; }), 0);
}

TEST_F(ShipLife, AShipThatDoesNotLoadAbortsTheMatch) {
    LogCapture log;
    world.substitute(ShipId::Yib, [] {
        ShipDescriptor broken = InitTrainer();
        // The key names no resource, so this ship fails to load when its turn comes, after the
        // first ship has died and not at the start of the match.
        broken.specialFramesKey = {"ship.yib.graphics.nothing"};
        return broken;
    });
    BattleSetup setup = Duel();
    setup.fleets[1].push_back(ShipId::Yib);
    HeadlessBattle battle{setup};
    battle.warpIn();
    battle.damage(1, kTrainerCrew);
    EXPECT_FALSE(battle.step(200));
    EXPECT_TRUE(AbortRequested());
    EXPECT_TRUE(log.contains("ship.yib.graphics.nothing.large"));
    // Ending the battle takes back the abort request, so it does not reach whatever runs next.
    battle.end();
    EXPECT_FALSE(AbortRequested()) << "the two-player mode goes on";
}

// Gives each side a fleet queue of one trainer, as an encounter takes its ships from there and
// writes their crew back. The pools are freed in the destructor, after the battle, which is local
// to the test, has gone.
class Encounter : public BattleTest {
protected:
    Encounter() {
        for (const int side : {0, 1}) {
            CreateLinkPool(GetFleetQueue(side), 1);
            AppendNewLink(GetFleetQueue(side), kTrainer);
        }
        setup.activity = ActivityCode::Encounter;
    }
    ~Encounter() override {
        for (const int side : {0, 1})
            DestroyLinkPool(GetFleetQueue(side));
    }

    BattleSetup setup = Duel();
};

TEST_F(Encounter, SurvivorsTakeTheirCrewAndThePodsHome) {
    HeadlessBattle battle{setup};
    battle.warpIn();
    battle.damage(0, 10);
    LaunchCrewPods(battle.element(1), battle.element(0), 4);
    battle.end();
    // The pods are still adrift when the battle ends and are credited to both survivors: 40 - 10 +
    // 4 = 34 for side 0, and 40 - 4 + 4 = 40 for side 1.
    EXPECT_EQ(GetFleetQueue(0).head->crew, kTrainerCrew - 6);
    EXPECT_EQ(GetFleetQueue(1).head->crew, kTrainerCrew);
}

TEST_F(Encounter, AnEndlessEnemyComesBackUntilTheFlagshipIsLost) {
    // This crew value marks a ship that never runs out: each loss brings a fresh one with full
    // crew, and the number of ships left stays at 1.
    GetFleetQueue(1).head->crew = kEndlessShipsCrew;
    HeadlessBattle battle{setup};
    battle.warpIn();
    battle.damage(1, kTrainerCrew);
    EXPECT_TRUE(battle.step(130));
    EXPECT_EQ(battle.crew(1), kTrainerCrew);
    EXPECT_EQ(SideShipsLeft[1], 1);

    battle.damage(0, kTrainerCrew);
    EXPECT_FALSE(battle.step(130));
    EXPECT_EQ(GameState.flagship.crew, kFlagshipLostCrew);
}

TEST_F(Encounter, GettingAwayCostsFuel) {
    // Without the alliance an encounter allows no escape, as the table of retreat rules below
    // shows, and no fuel would be spent. With it, getting away takes 500 of the 800.
    SetState(State::AllianceFounded, 1);
    GameState.flagship.fuel = 800;
    HeadlessBattle battle{setup};
    battle.warpIn();
    battle.tap(0, BattleKey::Escape);
    EXPECT_FALSE(battle.step(200));
    EXPECT_EQ(GameState.flagship.fuel, 300U);
}

TEST_F(Encounter, AShipKilledWhileLeavingIsLostOnce) {
    setup.retreat = RetreatRule::Once;
    HeadlessBattle battle{setup};
    battle.warpIn();
    battle.tap(0, BattleKey::Escape);
    // The ship dies with its retreat already under way. Two ways of leaving the field meet here,
    // and the count may go down by one only, from 1 to 0.
    battle.damage(0, kTrainerCrew);
    battle.step();
    EXPECT_EQ(SideShipsLeft[0], 0);
}

TEST_F(ShipLife, TheRulesDecideWhoMayRetreatAndHowOften) {
    world.substitute(ShipId::Flagship, InitTrainer);
    const struct {
        const char* name;
        ActivityCode activity;
        ShipId ship;
        RetreatRule rule;
        // Frames that must pass before a retreat is allowed. Within the 400 frames run below, a
        // wait of 300 leaves time for one retreat, where no wait allows three.
        int wait;
        int retreats;
    } cases[] = {
        {"no rule", ActivityCode::Melee, kTrainer, RetreatRule::None, 0, 0},
        {"once", ActivityCode::Melee, kTrainer, RetreatRule::Once, 0, 1},
        {"unlimited", ActivityCode::Melee, kTrainer, RetreatRule::Unlimited, 0, 3},
        {"after a wait", ActivityCode::Melee, kTrainer, RetreatRule::Unlimited, 300, 1},
        {"before the alliance", ActivityCode::Encounter, kTrainer, RetreatRule::None, 0, 0},
        {"in hyperspace", ActivityCode::Hyperspace, ShipId::Flagship, RetreatRule::Unlimited, 0, 0},
    };
    for (const auto& c : cases) {
        HeadlessBattle battle{{.fleets = {{{c.ship}, {kTrainer}}},
                               .activity = c.activity,
                               .retreat = c.rule,
                               .retreatWait = c.wait,
                               .emptyField = true}};
        battle.hold(0, BattleKey::Escape);
        EXPECT_TRUE(battle.step(400)) << c.name;
        EXPECT_EQ(battle.ship(0).retreatCount, c.retreats) << c.name;
        // A retreat is not a loss, so the side keeps its ship however often it leaves.
        EXPECT_EQ(SideShipsLeft[0], 1) << c.name;
    }
}

// The flagship that gets away from the station is not lost; the game takes it back to the system.
TEST_F(ShipLife, TheFlagshipLeavesTheFinalBattleOnlyUnderTheRetreatRule) {
    world.substitute(ShipId::Flagship, InitTrainer);
    const struct {
        RetreatRule rule;
        int retreats;
        bool battleGoesOn;
    } cases[] = {{RetreatRule::Unlimited, 1, false}, {RetreatRule::None, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.rule));
        HeadlessBattle battle{{.fleets = {{{ShipId::Flagship}, {kTrainer}}},
                               .activity = ActivityCode::FinalBattle,
                               .retreat = c.rule,
                               .emptyField = true}};
        battle.hold(0, BattleKey::Escape);
        EXPECT_EQ(battle.step(400), c.battleGoesOn);
        // The ship is read through its queue because the battle may be over by now; the check
        // guards the use of the head below.
        ASSERT_FALSE(SideShipQueues[0].empty());
        EXPECT_EQ(SideShipQueues[0].head->retreatCount, c.retreats);
        // Getting away ends the battle and brings the side's count to 0, although the ship was not
        // destroyed.
        EXPECT_EQ(SideShipsLeft[0], c.battleGoesOn ? 1 : 0);
    }
}

TEST_F(ShipLife, AShipComesBackFromARetreatAsItLeft) {
    world.substitute(ShipId::Syllox, InitTrainer);
    HeadlessBattle battle{
        {.fleets = {{{ShipId::Syllox}, {kTrainer}}}, .retreat = RetreatRule::Once, .emptyField = true}};
    battle.warpIn();
    battle.step();
    CombatShip& ship = battle.ship(0);
    battle.damage(0, 7);
    // The values are changed in the ship's own descriptor, so the checks after its return show
    // whether that descriptor was kept or built anew.
    ship.descriptor->info.energy = 3;
    ship.descriptor->characteristics.turnWait = 9;
    ship.miscStorage = {10, 10, 10};
    // Two satellites owned by the ship: one not marked solid and one that is, with 6 hit points.
    // Only the second is remembered, so the three stored tens give way to a single 6 followed by
    // zeros.
    AppendElement({.owner = &ship, .life = 999, .hitPoints = 1});
    AppendElement({.owner = &ship, .life = 999, .hitPoints = 6})->solidMark = true;

    battle.tap(0, BattleKey::Escape);
    // The flag stays set while the ship is away, so its clearing marks the return. The reference
    // remains usable throughout because the ship's link stays in the queue.
    ASSERT_TRUE(battle.runUntil([&] { return !ship.retreated; }));
    EXPECT_EQ(battle.crew(0), kTrainerCrew - 7);
    EXPECT_EQ(battle.energy(0), 3);
    EXPECT_EQ(ship.descriptor->characteristics.turnWait, 9);
    EXPECT_EQ(ship.miscStorage, (std::array<std::uint16_t, MISC_STORAGE_SIZE>{6})) << "only living satellites";
    EXPECT_EQ(VictoryShip, nullptr);
}

} // namespace
