/*
 * Runs the last battle of the game without a display, with a human-controlled ship on side 0
 * against the station on side 1. The fixture methods set the scene: one starts the battle, one
 * puts the player's ship next to the station and one kills the generators. The tests then step the
 * battle and read crew, shots and elements. Starting always comes first, because the other methods
 * act on elements of the running battle.
 */
#include <algorithm>

#include "tests/vtl/fixtures/ship_test.h"
#include "vtl/state/state_bits.h"

namespace {

class Ovenduul : public ShipTest {
protected:
    void startFinalBattle() {
        opt_reticles = false;
        battle.emplace(BattleSetup{.fleets = {{{ShipId::Nexari}, {ShipId::Ovenduul}}},
                                   .controls = {kHumanControl, kBestComputerControl},
                                   .activity = ActivityCode::FinalBattle});
        battle->step(20);
    }

    /// At rest, that far to the right of the station, facing it.
    static void putShipBeside(int distance) {
        HeadlessBattle::place(0, DirectDelta(kArenaCentre, element(1).current.position) + Vec2{distance, 0}, 12);
    }

    static void destroyGenerators() {
        for (Element* generator : specials(1))
            generator->life = generator->hitPoints = 0;
    }

    // Both ends of the range count, so (24, 24) picks a single frame. The frame index is what
    // tells one kind of hunter from the other among side 1's shots.
    static int huntersOfFrames(int first, int last) {
        return static_cast<int>(std::ranges::count_if(shots(1), [&](const Element* hunter) {
            return hunter->current.frameIndex() >= first && hunter->current.frameIndex() <= last;
        }));
    }
};

TEST_F(Ovenduul, KeepsThreeSentinelsAndFourCometsOut) {
    startFinalBattle();
    EXPECT_EQ(specials(1).size(), 8U);
    // The player's ship has to last 1200 frames unhit. The next test shows that hunters kill a
    // ship that merely waits.
    element().flags.set(ElementFlag::NonSolid);
    int mostComets = 0;
    int mostSentinels = 0;
    // Keeps the peak of each kind over the run. Comparing the peaks for equality checks both that
    // the limit is reached and that it is never passed.
    battle->observer = [&] {
        mostComets = std::max(mostComets, huntersOfFrames(0, 5));
        mostSentinels = std::max(mostSentinels, huntersOfFrames(24, 24));
    };
    battle->step(1200);
    EXPECT_EQ(mostComets, 4);
    EXPECT_EQ(mostSentinels, 3);
}

TEST_F(Ovenduul, ItsHuntersDestroyAShipThatWaits) {
    startFinalBattle();
    EXPECT_TRUE(battle->runUntil([] { return crew() == 0; }));
}

TEST_F(Ovenduul, WithoutGeneratorsItSendsNothing) {
    startFinalBattle();
    destroyGenerators();
    battle->step(300);
    EXPECT_TRUE(shots(1).empty());
    EXPECT_EQ(battle->count([](const Element& e) { return e.next.images == &descriptor(1).specialFrames; }), 0);
}

TEST_F(Ovenduul, OnlyTheBombEndsItAndOnlyWithTheGeneratorsGone) {
    const struct {
        bool generators, bomb, ends;
    } cases[] = {{true, true, false}, {false, false, false}, {false, true, true}};
    for (const auto& c : cases) {
        // Set in both directions, so that no case inherits the bomb of the one before it.
        SetState(State::BombArmed, c.bomb);
        startFinalBattle();
        if (!c.generators)
            destroyGenerators();
        putShipBeside(500);
        // Facing 12 is to the left, so the ship drifts towards the station from 500 to its right.
        SetVelocityByFacing(element().velocity, 20, 12);
        battle->step(20);
        ASSERT_EQ(battle->over(), c.ends);
        // With generators standing the ship must lose crew, and with them gone and no bomb it must
        // lose none. In the third case the battle has ended, so the left side is false without
        // looking at the crew.
        EXPECT_EQ(!c.ends && crewLost(0) > 0, c.generators);
    }
}

} // namespace
