/*
 * Runs whole lander trips, from boarding to the return, and checks crew, cargo, landers and
 * leftover objects afterwards. RunLanderTrip blocks until the trip is over, so a test looks inside
 * by way of EachPass, which the input loop calls on each pass through a frame hook. The lambdas
 * record values, move objects under the lander or hold keys down, while the scripted player
 * supplies timed key presses. One test enters through the scan screen instead, and the last one
 * measures the element names against the pickup label.
 */
#include <gtest/gtest.h>

#include <functional>

#include "graphics/context.h"
#include "graphics/font.h"
#include "graphics/gfx_resources.h"
#include "support/options.h"
#include "tests/vtl/planets/lander/lander_fixture.h"
#include "vtl/controls.h"
#include "vtl/core_content.h"
#include "vtl/game_strings.h"
#include "vtl/input_loop.h"
#include "vtl/planets/planet_type_table.h"
#include "vtl/planets/scan/scan_context.h"
#include "vtl/planets/scan/scan_screen.h"
#include "vtl/planets/scan/surface_node_objects.h"
#include "vtl/starsystem/system_model.h"
#include "vtl/state/activity.h"
#include "vtl/state/state_bits.h"
#include "vtl/status/flagship_capacities.h"

namespace {

/// What a test does on each pass of the trip's input loop.
std::function<void()> EachPass;

// The hook is a plain function, which cannot capture anything, so the test's lambda sits in a
// global. Calling an empty std::function would throw, hence the check.
void CallEachPass() {
    if (EachPass)
        EachPass();
}

class LanderTrip : public LanderTest {
protected:
    LanderTrip() { previousHook = SetFrameHook(CallEachPass); }
    ~LanderTrip() override {
        // The lambda refers to locals of the test body, which are gone by now, so it must not be
        // called or kept any longer.
        SetFrameHook(previousHook);
        EachPass = nullptr;
    }

    // CurrentLander is null while no trip runs, so it is tested before leaving is read.
    static bool OnTheGround() { return CurrentLander && !CurrentLander->leaving; }

    InputLoopHook previousHook = nullptr;
};

constexpr LandingPoint kLandingPoint{300, 150};

TEST_F(LanderTrip, TwelveOfThirtyBoardAndBringTheirCargoBack) {
    FlagshipRecord& flagship = GameState.flagship;
    flagship.crew = 30;
    const std::uint16_t cargoBefore = flagship.cargoTotal;
    constexpr int kElement = 7;
    const auto mineralClass = ElementClassTable[kElement];
    const std::uint16_t mineralsBefore = flagship.minerals[mineralClass];
    // Both objects wait at the corner, since the exact landing spot is not known until the lander
    // is down. The first pass on the ground moves them.
    Element& deposit = addDeposit(kElement, 12, 0, {0, 0});
    Element& creature = addCreature(5, 1, {0, 0});

    int crewOnTheWay = -1;
    int flagshipCrewMeanwhile = -1;
    int groundPasses = 0;
    Point touchedDownAt{};
    Point lastOnTheGround{};
    EachPass = [&] {
        if (!OnTheGround())
            return;
        lastOnTheGround = Lander.position;
        // The count goes up after the comparison, so this block runs once, on the first pass on
        // the ground.
        if (groundPasses++ == 0) {
            crewOnTheWay = Lander.crewAboard;
            flagshipCrewMeanwhile = flagship.crew;
            touchedDownAt = Lander.position;
            deposit.next.position = Lander.position;
            // Forty units above the lander, in the way it may fly, while the deposit lies right
            // under it.
            creature.next.position = Lander.position + Vec2{0, -40};
        }
        if (groundPasses == 20)
            WritePicture("lander_on_the_surface");
    };
    // The lander lands, moves on for a second and a half, and takes off.
    player.wait(9000).press(SDLK_UP).wait(1500).release(SDLK_UP).tap(SDLK_BACKSPACE);
    RunLanderTrip(PackLandingPoint(kLandingPoint));

    EXPECT_EQ(crewOnTheWay, kMaxLanderCrew);
    // Twelve of the thirty are aboard, and they are taken off the flagship's count for the length
    // of the trip.
    EXPECT_EQ(flagshipCrewMeanwhile, 18);
    EXPECT_GT(groundPasses, 35) << "it flew under the player's keys";
    // The lander may come down some way off the chosen point, so the test allows 64 units to
    // either side.
    EXPECT_LE(std::abs(touchedDownAt.x - kLandingPoint.x), 64);
    EXPECT_LE(std::abs(touchedDownAt.y - kLandingPoint.y), 64);
    EXPECT_NE(lastOnTheGround, touchedDownAt) << "the thrust moved it";
    EXPECT_EQ(flagship.crew, 30) << "the crew came back";
    EXPECT_EQ(flagship.minerals[mineralClass], mineralsBefore + 12);
    EXPECT_EQ(flagship.cargoTotal, cargoBefore + 12);
    // The deposit was added with index 0, and that is the node marked as taken.
    EXPECT_TRUE(IsNodeRetrieved(visit.surface, ScanType::Mineral, 0));
    EXPECT_EQ(GetState(State::LanderTouchedDown), 1);
    EXPECT_EQ(CountTripObjects(), 0);
    EXPECT_EQ(GameState.global.flagshipVelocity, Velocity{});
    EXPECT_EQ(CurrentLander, nullptr);
    EXPECT_FALSE(creature.flags.has(kDeadObject)) << "the creature lives on with the orbit view";
}

TEST_F(LanderTrip, TheLanderTurnsEveryThirdFrameAndMovesOnlyUnderThrust) {
    GameState.flagship.crew = 2;
    // Writing the held keys directly ties the input to exact frames, which a script timed in
    // milliseconds cannot do.
    FlightKeyStates& keys = HeldKeys.flight[static_cast<std::size_t>(SideKeyTemplate[0])];
    int pass = 0;
    int facingBefore = 0;
    int facingAfter = 0;
    Point standing{};
    Point afterThrust{};
    EachPass = [&] {
        if (!OnTheGround())
            return;
        // The first pass sets the lander up; each later one is a frame of flight.
        ++pass;
        // Keys are cleared on each pass and set again below, so a key is held for exactly the
        // passes that name it.
        keys = {};
        if (pass == 1) {
            facingBefore = Lander.facing;
            standing = Lander.position;
        } else if (pass <= 31) {
            // Passes 2 to 31 hold Right for thirty frames. What a frame did can be read on the
            // pass after it, so the facing is taken on pass 32.
            keys.down[static_cast<std::size_t>(FlightKey::Right)] = true;
        } else if (pass == 32) {
            facingAfter = Lander.facing;
            EXPECT_EQ(Lander.position, standing) << "it turned where it stood";
        } else if (pass <= 42) {
            // Ten frames of thrust, passes 33 to 42; the position is read on pass 43.
            keys.down[static_cast<std::size_t>(FlightKey::Up)] = true;
        } else if (pass == 43) {
            afterThrust = Lander.position;
        } else {
            keys.down[static_cast<std::size_t>(FlightKey::Escape)] = true;
        }
    };
    RunLanderTrip(PackLandingPoint(kLandingPoint));
    // One turn in three frames makes ten turns in thirty, and the remainder covers running past
    // the last facing back to the first.
    EXPECT_EQ(facingAfter, (facingBefore + 10) % kFacingCount) << "thirty frames, ten turns";
    EXPECT_NE(afterThrust, standing);
    // Passes are counted only on the ground, so the count stands still from the one that pressed
    // Escape.
    EXPECT_EQ(pass, 44) << "the escape key takes it off";
}

TEST_F(LanderTrip, ALostLanderTakesItsCrewAndItsCargo) {
    FlagshipRecord& flagship = GameState.flagship;
    flagship.crew = 5;
    const std::uint8_t landers = flagship.landers;
    Element& deposit = addDeposit(2, 10, 0, {0, 0});
    int passesAfterLoss = -1;
    bool crewRemained = true;
    EachPass = [&] {
        // -1 means that the lander is not lost yet. The count starts from 0 on the pass that loses
        // it and goes on while it explodes, when OnTheGround() may no longer hold.
        if (passesAfterLoss >= 0) {
            if (++passesAfterLoss == 20)
                WritePicture("lander_exploding");
            return;
        }
        if (!OnTheGround())
            return;
        // The deposit is kept under the lander until some of it is aboard, so that there is cargo
        // to lose.
        deposit.next.position = Lander.position;
        if (CurrentLander->minerals > 0) {
            // A special site's guardian.
            crewRemained = LoseLanderCrew(8, 42);
            passesAfterLoss = 0;
        }
    };
    RunLanderTrip(PackLandingPoint(kLandingPoint));

    EXPECT_FALSE(crewRemained);
    EXPECT_EQ(flagship.landers, landers - 1);
    EXPECT_EQ(flagship.crew, 0) << "all five boarded and none came back";
    EXPECT_EQ(flagship.cargoTotal, 0);
    // Six frames of the hit, then the explosion, after whose hundredth frame the trip ends.
    EXPECT_EQ(passesAfterLoss, 106);
    EXPECT_EQ(CountTripObjects(), 0);
    EXPECT_EQ(CurrentLander, nullptr);
}

TEST_F(LanderTrip, EndingTheTripFromASiteLiftsTheLanderOff) {
    GameState.flagship.crew = 3;
    bool ended = false;
    EachPass = [&] {
        if (OnTheGround() && !ended) {
            // Called until it returns the running lander, and then no more, so that a single call
            // has to be enough to lift off.
            ended = EndLanderTrip() == CurrentLander;
        }
    };
    EXPECT_EQ(EndLanderTrip(), nullptr) << "no trip runs";
    RunLanderTrip(PackLandingPoint(kLandingPoint));
    EXPECT_TRUE(ended);
    EXPECT_EQ(GameState.flagship.crew, 3);
    EXPECT_FALSE(LoseLanderCrew(1, 0)) << "no crew are aboard once the lander is back";
}

TEST_F(LanderTrip, FromTheScanScreenTheLanderGoesDownAndComesBack) {
    // Text menus: the icons' flash would need a task, and so the threads of a whole game.
    opt_textmenu = PresentationStyle::Pc;
    visit.surface.gravity = 100;
    visit.surface.scanSeeds = {11, 12, 13};
    MakeSurfaceNodes();
    // A world without creatures, and so without danger at this temperature: the whole crew comes back.
    for (Element* node = ElementQueue.head; node;) {
        // Taken before the node is removed, since its own link must not be followed afterwards.
        Element* const following = node->succ;
        if (NodeKindOf(*node) == NodeKind::Life)
            RemoveElement(*node);
        node = following;
    }
    // Nodes other than life must be left, or the scan would have nothing to show.
    ASSERT_FALSE(ElementQueue.empty());
    const std::uint32_t fuel = GameState.flagship.fuel;
    // Worked out before the trip, to be compared with the fuel that is gone afterwards: one
    // landing is charged once.
    const std::uint32_t cost = LanderFuelCost();
    const std::uint8_t landers = GameState.flagship.landers;
    const std::uint16_t crew = GameState.flagship.crew;
    bool landed = false;
    // From auto scan to sending the lander, the spot where the cursor stands, a while on the ground, and back.
    player.tap(SDLK_DOWN).tap(SDLK_RETURN).wait(500).tap(SDLK_RETURN).wait(9000).then([&landed] {
        // Read from inside the script, nine seconds after the landing spot was confirmed, because
        // CurrentLander is null again once RunScanScreen returns.
        landed = CurrentLander && !CurrentLander->leaving;
        WritePicture("lander_from_the_scan_screen");
    });
    bool leftByThePlayer = false;
    // The flag is set by the script just before Escape. If the scan screen closed by itself after
    // the trip, the script would stop short and the flag would stay false.
    player.tap(SDLK_BACKSPACE).wait(12000).then([&leftByThePlayer] { leftByThePlayer = true; }).tap(SDLK_ESCAPE);
    RunScanScreen();

    EXPECT_TRUE(leftByThePlayer) << "the scan screen stayed until it was left";
    EXPECT_TRUE(landed);
    EXPECT_EQ(GameState.flagship.fuel, fuel - cost);
    EXPECT_EQ(GameState.flagship.landers, landers);
    EXPECT_EQ(GameState.flagship.crew, crew);
    EXPECT_EQ(GetState(State::LanderTouchedDown), 1);
    EXPECT_EQ(CountTripObjects(), 0);
}

} // namespace

TEST_F(LanderTrip, EveryElementNameFitsThePickupLabelOnTwoLines) {
    // Fonts are set and text is measured in the current context, so one has to be in place first.
    const ContextScope screen{ScreenContext};
    Font* const landerFont = LoadFontResource("font.lander");
    for (Font* font : {TinyFont, landerFont}) {
        ASSERT_NE(font, nullptr);
        Font* const old = Context_SetFont(font);
        for (int id = 0; id < kElementCount; ++id) {
            const std::string_view name = GameText(GameString::FirstElementName, id);
            EXPECT_FALSE(name.empty()) << id;
            // A name is split into its lines first, and each line has to fit by itself.
            for (const std::string_view line : NameLines(name)) {
                TextRecord record{{}, line};
                Rect bounds{};
                Font_TextRect(record, bounds);
                EXPECT_LE(bounds.extent.width, 41) << id << " " << line;
            }
        }
        // The old font goes back before the next one is tried, so the context no longer holds
        // landerFont when it is destroyed below. TinyFont was not loaded here and is left alone.
        Context_SetFont(old);
    }
    Font_Destroy(landerFont);
}
