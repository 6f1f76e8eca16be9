/*
 * Tests what happens on the planet's surface frame by frame, without the trip's input loop. Most
 * tests call land(), put creatures, deposits or hazards into ElementQueue and advance them with
 * Step(); the results show in the trip, the Lander record, the elements' flags and the game state.
 * Where chance decides, the test seeds the generator or checks only bounds. Two tests read tables
 * and colours and need no planet, and the last one samples pixels of the lander's panel.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "graphics/frame.h"
#include "support/random.h"
#include "tests/vtl/planets/lander/lander_fixture.h"
#include "vtl/starsystem/system_model.h"
#include "vtl/state/state_bits.h"
#include "vtl/status/flagship_capacities.h"

namespace {

using SurfaceObjects = LanderTest;

constexpr Point kAhead{0, -30}; ///< Where a shot of a lander facing up finds its mark.

// A shot is known by the lander's side, and counts for as long as it has life left and is not
// marked dead.
bool ShotInFlight() {
    for (const Element& element : ElementQueue)
        if (element.side == kLanderSide && !element.flags.has(kDeadObject) && element.life > 0)
            return true;
    return false;
}

TEST(CreatureKinds, TheTableReadsAsTheDesignersWroteIt) {
    // The rows cover all three behaviours and both ends of the range tested, kinds 0 and 25. Kind
    // 24 has a stun value of 0, which the shooting test below relies on for a creature that leaves
    // no canister.
    const struct {
        int kind;
        CreatureBehaviour behaviour;
        int awareness, speedClass, dangerClass, stunValue, hitPoints;
    } cases[] = {
        {0, CreatureBehaviour::Approaches, 5, 0, 0, 1, 1},     {6, CreatureBehaviour::Flees, 10, 1, 0, 8, 5},
        {9, CreatureBehaviour::Approaches, 10, 1, 3, 10, 15},  {14, CreatureBehaviour::Ignores, 5, 2, 3, 9, 12},
        {18, CreatureBehaviour::Flees, 15, 3, 1, 15, 2},       {24, CreatureBehaviour::Ignores, 5, 1, 0, 0, 1},
        {25, CreatureBehaviour::Approaches, 15, 1, 3, 15, 15},
    };
    for (const auto& c : cases) {
        const CreatureKind& kind = CreatureKindTable[static_cast<std::size_t>(c.kind)];
        EXPECT_EQ(kind.behaviour(), c.behaviour) << c.kind;
        EXPECT_EQ(kind.awareness(), c.awareness) << c.kind;
        EXPECT_EQ(kind.speedClass(), c.speedClass) << c.kind;
        EXPECT_EQ(kind.dangerClass(), c.dangerClass) << c.kind;
        EXPECT_EQ(kind.stunValue(), c.stunValue) << c.kind;
        EXPECT_EQ(kind.hitPoints(), c.hitPoints) << c.kind;
    }
}

TEST(FlashColours, AFlashFadesThroughItsColoursBackToWhite) {
    const Color white{255, 255, 255};
    // A first argument above 0 picks a colour directly, from 1, the darkest red, to 6, the palest
    // yellow. With 0 the colour passed in decides which one comes next.
    EXPECT_EQ(FlashColourStep(1, white), (Color{222, 0, 0}));
    EXPECT_EQ(FlashColourStep(6, white), (Color{255, 255, 82}));
    Color colour = white;
    const Color chain[] = {{255, 255, 82}, {255, 231, 0}, {255, 173, 0},  {255, 115, 0},
                           {255, 57, 0},   {222, 0, 0},   {255, 255, 255}};
    // Each result is fed back in, so the seven steps run through the six flash colours and end at
    // white, from where the next call would start over.
    for (const Color expected : chain) {
        colour = FlashColourStep(0, colour);
        EXPECT_EQ(colour, expected);
    }
    EXPECT_EQ(FlashColourStep(0, Color{1, 2, 3}), white) << "any other colour starts again from white";
}

TEST_F(SurfaceObjects, ShotsStunACreatureAfterItsHitsAndItsCanisterGivesItsValue) {
    const struct {
        int kind;
        int shots;
        int value; ///< 0: the first shot destroys it.
    } cases[] = {{9, 15, 10}, {3, 3, 5}, {0, 1, 1}, {24, 1, 0}};
    // Each case has an index of its own, as a node marked retrieved stays so in the surface record
    // after the elements are reset.
    int index = 0;
    for (const auto& c : cases) {
        land(kMaxLanderCrew);
        Element& creature = addCreature(c.kind, index, Lander.position + Vec2{kAhead.x, kAhead.y});
        int shots = 0;
        // The limit of 400 frames turns a shot that never hits into a failed count instead of an
        // endless loop.
        for (int frame = 0; frame < 400 && creature.hitPoints > 0 && !creature.flags.has(kDeadObject); ++frame) {
            // The next shot waits until the last one is spent, so the number fired equals the
            // number of hits needed.
            if (!ShotInFlight()) {
                FireLanderShot(0);
                ++shots;
            }
            // The creature is put back into the line of fire and stopped before each frame, or its
            // own movement could carry it out of the way.
            creature.next.position = Lander.position + Vec2{kAhead.x, kAhead.y};
            creature.velocity = {};
            Step();
        }
        EXPECT_EQ(shots, c.shots) << "kind " << c.kind;
        // A stun value of 0 leaves nothing to collect: the creature is dead and marked retrieved
        // at once, and the hold stays empty.
        if (c.value == 0) {
            EXPECT_TRUE(creature.flags.has(kDeadObject)) << "kind " << c.kind << " is destroyed outright";
            EXPECT_TRUE(IsNodeRetrieved(visit.surface, ScanType::Life, index));
            Step();
            EXPECT_EQ(trip.bioData, 0);
        } else {
            // The byte that held the kind now holds the canister's value: for kind 9 it goes from
            // 9 to 10.
            EXPECT_EQ(creature.massPoints, c.value) << "kind " << c.kind;
            Step(8); // the flash fades, and the canister lies still
            EXPECT_EQ(creature.prim().kind, PrimKind::Stamp);
            EXPECT_EQ(GetVelocityXY(creature.velocity), (Vec2{}));
            // The canister is moved under the lander, and one frame is enough for the pickup.
            creature.next.position = Lander.position;
            Step();
            EXPECT_EQ(trip.bioData, c.value) << "kind " << c.kind;
            EXPECT_TRUE(creature.flags.has(kDeadObject));
            EXPECT_TRUE(IsNodeRetrieved(visit.surface, ScanType::Life, index));
        }
        // Clears the dead creature and any remaining shot, so that ShotInFlight() starts the next
        // case at false.
        ResetElementEngine();
        ++index;
    }
    EXPECT_EQ(GetState(State::ScanMasksChanged), 1);
}

TEST_F(SurfaceObjects, AShotIsSpentOnAHazardWhichItDoesNotHarm) {
    land(kMaxLanderCrew);
    Element* fire = SpawnSurfaceHazard(HazardKind::Fire);
    ASSERT_NE(fire, nullptr);
    const std::uint16_t life = fire->life;
    FireLanderShot(0);
    // The new shot stands at the head of the queue, ahead of the fire spawned before it.
    Element* shot = ElementQueue.head;
    // The loop stops as soon as the shot is marked dead, before another frame could free the
    // element that is still to be read.
    for (int frame = 0; frame < 12 && !shot->flags.has(kDeadObject); ++frame) {
        fire->next.position = Lander.position + Vec2{kAhead.x, kAhead.y};
        // Life is topped up on each frame so that the fire cannot burn out before the shot reaches
        // it.
        fire->life = life;
        Step();
    }
    EXPECT_TRUE(shot->flags.has(kDeadObject));
    EXPECT_FALSE(fire->flags.has(kDeadObject));
}

TEST_F(SurfaceObjects, ShieldsWardOffAllButOneHitInTwentyAndNothingWardsOffTheLastDanger) {
    land(kMaxLanderCrew);
    Random_seed(7);
    const struct {
        int shields;
        Danger danger;
        // One hit in twenty gives about 50 deaths in 1000, so 25 to 80 leaves room for chance.
        // Shields of 15 have all four bits set; taking away 8 leaves 7 and removes the one against
        // fire, so every hit kills again.
        int lowest, highest; ///< Deaths in 1000 hits.
    } cases[] = {
        {0, Danger::Creatures, 1000, 1000}, {15, Danger::Creatures, 25, 80},      {15, Danger::Fire, 25, 80},
        {15 - 8, Danger::Fire, 1000, 1000}, {15, Danger::Unshielded, 1000, 1000},
    };
    for (const auto& c : cases) {
        SetState(State::LanderShields, c.shields);
        int deaths = 0;
        for (int hit = 0; hit < 1000; ++hit) {
            // The crew is filled up before each hit, so it cannot run out and a hit adds either 0
            // or 1 to the deaths.
            Lander.crewAboard = kMaxLanderCrew;
            DeltaLanderCrew(-1, c.danger);
            deaths += kMaxLanderCrew - Lander.crewAboard;
            // The flash is expected after warded hits as well as deadly ones.
            EXPECT_EQ(Lander.hitFlash, 6);
        }
        EXPECT_GE(deaths, c.lowest) << "shields " << c.shields << ", danger " << static_cast<int>(c.danger);
        EXPECT_LE(deaths, c.highest) << "shields " << c.shields << ", danger " << static_cast<int>(c.danger);
    }
}

TEST_F(SurfaceObjects, TheHoldTakesWhatFitsAndRefusesOnceFull) {
    const int storage = StorageCapacity();
    // The cases below subtract from the storage and expect holds of up to 100, so it has to be
    // large enough for them.
    ASSERT_GE(storage, 200);
    const struct {
        int freeStorage;
        bool upgrade;
        int capacity;
    } cases[] = {{storage, false, 50}, {storage, true, 100}, {40, true, 40}, {0, false, 0}};
    for (const auto& c : cases) {
        // The capacity is the smaller of the flagship's free room and the hold's size, 50 or 100
        // with the upgrade. With 40 free, the upgrade makes no difference. Cargo and upgrade are
        // set first because land() works the capacity out.
        GameState.flagship.cargoTotal = static_cast<std::uint16_t>(storage - c.freeStorage);
        SetState(State::LanderCargoUpgrade, c.upgrade ? 1 : 0);
        land(1);
        EXPECT_EQ(trip.mineralCapacity, c.capacity) << c.freeStorage << (c.upgrade ? " with the upgrade" : "");
    }

    GameState.flagship.cargoTotal = static_cast<std::uint16_t>(storage - 40);
    land(1);
    trip.minerals = 35;
    constexpr int kElement = 20;
    Element& deposit = addDeposit(kElement, 15, 0, Lander.position);
    // Of the 15 units, 5 fit between 35 and 40. The pickup counts as done, and both the element's
    // tally and the label show the 5 taken, not the 15 offered.
    EXPECT_TRUE(MineralPickup(15, deposit));
    EXPECT_EQ(trip.minerals, 40);
    EXPECT_EQ(trip.elementAmounts[ElementClassTable[kElement]], 5);
    EXPECT_EQ(std::string{trip.label[0].text}, "5");
    EXPECT_EQ(trip.labelFrames, 32);
    EXPECT_FALSE(MineralPickup(15, deposit)) << "a full hold refuses";
    EXPECT_EQ(trip.minerals, 40);

    EXPECT_TRUE(BioPickup(30));
    // The second 30 goes over the limit and is cut to it, yet it still counts as taken. Once the
    // hold is at the limit, even a single unit is refused.
    EXPECT_TRUE(BioPickup(30));
    EXPECT_EQ(trip.bioData, kMaxLanderBioData);
    EXPECT_FALSE(BioPickup(1));
}

TEST_F(SurfaceObjects, TheLanderPicksUpWhatItTouchesUntilTheHoldIsFull) {
    land(kMaxLanderCrew);
    // Set after land(), which would otherwise replace it with the value worked out from the
    // flagship.
    trip.mineralCapacity = 20;
    Element& first = addDeposit(3, 15, 0, Lander.position);
    Element& second = addDeposit(4, 15, 1, Lander.position);
    Step();
    EXPECT_EQ(trip.minerals, 20);
    EXPECT_TRUE(first.flags.has(kDeadObject));
    // The first deposit brings 15 units and the second fills the last 5. The second goes as a
    // whole, although 10 of its units found no room.
    EXPECT_TRUE(second.flags.has(kDeadObject)) << "the second deposit fills the hold and goes";
    Element& third = addDeposit(5, 15, 2, Lander.position);
    // Several frames under a full lander, to show that the deposit is not taken late either.
    Step(3);
    EXPECT_FALSE(third.flags.has(kDeadObject)) << "a deposit that does not fit stays";
    EXPECT_FALSE(IsNodeRetrieved(visit.surface, ScanType::Mineral, 2));
}

TEST_F(SurfaceObjects, AwareCreaturesComeAtTheLanderOrRunFromIt) {
    const struct {
        int kind;
        Vec2 from;
        bool closer;
    } cases[] = {{13, {60, 0}, true}, {11, {60, 0}, false}, {13, {-60, 20}, true}, {21, {-40, -30}, false}};
    for (const auto& c : cases) {
        land(kMaxLanderCrew);
        Element& creature = addCreature(c.kind, 0, Lander.position + c.from);
        // Squared distances are enough to tell nearer from farther: the first case starts at 60 *
        // 60 = 3600.
        const int before = c.from.lengthSquared();
        for (int frame = 0; frame < 60; ++frame) {
            // The bit is set again before each frame, so that the outcome does not hang on whether
            // the creature notices the lander by itself.
            creature.massPoints |= kCreatureAware;
            Step();
        }
        // The surface wraps sideways, so a plain difference in x could come out as nearly a whole
        // width. Height does not wrap and is simply subtracted.
        const Vec2 now{WrappedSurfaceDx(Lander.position.x, creature.next.position.x),
                       creature.next.position.y - Lander.position.y};
        if (c.closer)
            EXPECT_LT(now.lengthSquared(), before) << "kind " << c.kind;
        else
            EXPECT_GT(now.lengthSquared(), before) << "kind " << c.kind;
        ResetElementEngine();
    }
}

TEST_F(SurfaceObjects, ACreatureRightOnTheLanderStillFindsAWay) {
    land(kMaxLanderCrew);
    // With both at the same point there is no direction towards the lander to steer by, and the
    // creature must still end up with a velocity.
    Element& creature = addCreature(15, 0, Lander.position);
    creature.massPoints |= kCreatureAware;
    Step(24); // it steers as it leaves its fourth picture
    EXPECT_NE(GetVelocityXY(creature.velocity), (Vec2{})) << "it set off in a direction of its own";
}

TEST_F(SurfaceObjects, FireFieldsSpreadAcrossTheSurface) {
    land(kMaxLanderCrew);
    Random_seed(3);
    ASSERT_NE(SpawnSurfaceHazard(HazardKind::Fire), nullptr);
    int framesBurning = 0;
    for (int frame = 0; frame < 30; ++frame) {
        Step();
        // Counts the frames on which at least one object of the trip exists, however many there
        // are.
        framesBurning += CountTripObjects() > 0 ? 1 : 0;
    }
    EXPECT_GT(framesBurning, 8) << "a field burns for seven frames; only those it lit keep the fire going";
}

TEST_F(SurfaceObjects, LightningOfFewFramesStillFlickers) {
    land(kMaxLanderCrew);
    Frame* oldBolt = LanderGraphics.lightning;
    // Seven small frames stand in for the real bolt pictures, so a flicker that counted on more of
    // them would step past the end.
    FrameSet* fewFrames = FrameSet_New(FrameSetFlags{FrameSetFlag::Pixmap}, 4, 4, 7);
    LanderGraphics.lightning = FrameSet_FirstFrame(fewFrames);
    // Twenty bolts at once give chance many starting points among the few frames.
    for (int i = 0; i < 20; ++i)
        ASSERT_NE(SpawnLightning(), nullptr);
    Step(12);
    EXPECT_GT(CountTripObjects(), 0);
    // The bolts may still show frames of the temporary set, so they go first, then the old picture
    // returns, and the set is deleted last.
    ResetElementEngine();
    LanderGraphics.lightning = oldBolt;
    FrameSet_Delete(fewFrames);
}

TEST_F(SurfaceObjects, EveryHazardKindComesByItsChance) {
    // The rows sit on both sides of the steps: 99 degrees gives no fire and 100 gives 3, while 799
    // gives 72 and 800 gives 144. Tectonics and weather likewise rise unevenly, such as 24 for
    // tectonics of 5 but 96 for 7.
    const struct {
        int tectonics, weather, temperature;
        int quake, lightning, fire;
    } cases[] = {
        {0, 0, 99, 0, 0, 0},     {7, 7, 800, 96, 72, 144}, {2, 4, 100, 3, 9, 3},
        {5, 6, 799, 24, 36, 72}, {4, 5, 549, 12, 18, 36},
    };
    for (const auto& c : cases) {
        visit.surface.tectonics = static_cast<std::uint16_t>(c.tectonics);
        visit.surface.weather = static_cast<std::uint16_t>(c.weather);
        visit.surface.temperature = static_cast<std::int16_t>(c.temperature);
        // The chances are worked out as the trip is prepared, so the surface values have to be in
        // place before this call.
        land(1);
        EXPECT_EQ(trip.quakeChance, c.quake) << c.tectonics;
        EXPECT_EQ(trip.lightningChance, c.lightning) << c.weather;
        EXPECT_EQ(trip.fireChance, c.fire) << c.temperature;
    }
}

TEST_F(SurfaceObjects, TheSurfaceWrapsSidewaysAndItsTopAndBottomStopTheLander) {
    const struct {
        Point from;
        Vec2 step;
        Point to;
        bool stopped;
    } cases[] = {
        {{kSurfaceWidth - 1, 100}, {3, 0}, {2, 100}, false},
        {{1, 100}, {-3, 2}, {kSurfaceWidth - 2, 102}, false},
        {{50, 1}, {4, -3}, {50, 0}, true},
        {{50, kSurfaceHeight - 2}, {-4, 5}, {50, kSurfaceHeight - 1}, true},
    };
    for (const auto& c : cases) {
        land(kMaxLanderCrew);
        Lander.position = c.from;
        // A velocity other than zero lets the check below tell a stopped lander from one that
        // keeps going.
        SetVelocityXY(GameState.global.flagshipVelocity, {40, 40});
        MovePlanetSideView(c.step, 0);
        EXPECT_EQ(Lander.position, c.to) << c.from.x << ", " << c.from.y;
        EXPECT_EQ(GameState.global.flagshipVelocity == Velocity{}, c.stopped) << c.from.x << ", " << c.from.y;
    }
}

TEST_F(SurfaceObjects, HazardsBreakOutInSightOfTheLander) {
    land(kMaxLanderCrew);
    Random_seed(11);
    for (int i = 0; i < 15; ++i) {
        ASSERT_NE(SpawnSurfaceHazard(HazardKind::Quake), nullptr);
        ASSERT_NE(SpawnSurfaceHazard(HazardKind::Fire), nullptr);
        ASSERT_NE(SpawnLightning(), nullptr);
    }
    // The screen positions read below are taken after one frame has run, which places the hazards
    // in the view.
    Step();
    WritePicture("hazards_around_the_lander");
    for (const Element& hazard : ElementQueue) {
        const Point at = hazard.prim().point;
        // For a hazard, massPoints holds its HazardKind. The queue contains nothing but what this
        // test spawned, so the other branch deals with the lightning.
        if (static_cast<HazardKind>(hazard.massPoints) == HazardKind::Quake ||
            static_cast<HazardKind>(hazard.massPoints) == HazardKind::Fire) {
            // Quakes and fires must lie within 91 across and 56 down of the view's centre, where
            // the player can see them; lightning need only fall inside the map's view.
            EXPECT_LE(std::abs(at.x - kLanderViewCentre.x), 91);
            EXPECT_LE(std::abs(at.y - kLanderViewCentre.y), 56);
        } else {
            EXPECT_GE(at.x, 0);
            EXPECT_LT(at.x, kMapWidth);
            EXPECT_GE(at.y, 0);
            EXPECT_LT(at.y, kOrbitViewClip.extent.height);
        }
    }
}

TEST_F(SurfaceObjects, ThePanelShowsTheShieldsAndBlacksOutTheRoomTheFlagshipLacks) {
    // Takes coordinates from the corner of the panel, which lies 60 pixels from the right and 56
    // from the bottom of the screen.
    const auto pixel = [](int x, int y) { return ScreenPixel(ScreenWidth - 60 + x, ScreenHeight - 56 + y); };
    constexpr Point kMineralBarHigh{2, 10};
    // Two samples in the same column of the mineral bar. Missing room is blacked out from the top,
    // so with 20 units free the high one turns black while the low one keeps its colour.
    constexpr Point kMineralBarLow{2, 45};
    constexpr Point kCreatureShield{10, 5};
    const int storage = StorageCapacity();

    GameState.flagship.cargoTotal = 0;
    SetState(State::LanderShields, 0);
    DrawLanderPanel(0);
    EXPECT_NE(pixel(kMineralBarHigh.x, kMineralBarHigh.y), kBlack);
    // Sampled while no shield is set, so that the later drawing can be compared with it without
    // naming a colour.
    const Color unshielded = pixel(kCreatureShield.x, kCreatureShield.y);

    GameState.flagship.cargoTotal = static_cast<std::uint16_t>(storage - 20);
    SetState(State::LanderShields, 1);
    DrawLanderPanel(0);
    WritePicture("lander_panel");
    EXPECT_EQ(pixel(kMineralBarHigh.x, kMineralBarHigh.y), kBlack) << "only 20 more units fit";
    EXPECT_NE(pixel(kMineralBarLow.x, kMineralBarLow.y), kBlack);
    EXPECT_NE(pixel(kCreatureShield.x, kCreatureShield.y), unshielded) << "the shield against creatures";

    GameState.flagship.landers = 0;
    DrawLanderPanel(0);
    EXPECT_EQ(pixel(28, 30), kBlack) << "no lander is carried";
    // The preview flag draws a lander although the flagship carries none, with the shields passed
    // in the same argument.
    DrawLanderPanel(kLanderPreview | LanderPreview::ShieldsMask);
    EXPECT_NE(pixel(28, 30), kBlack) << "a saved game's lander";
}

} // namespace
