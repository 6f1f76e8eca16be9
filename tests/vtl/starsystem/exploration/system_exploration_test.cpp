#include "vtl/starsystem/system_exploration.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "support/options.h"
#include "support/utf8.h"
#include "tests/vtl/fixtures/screen_test.h"
#include "vtl/saves/save_slots.h"
#include "vtl/saves/save_summary.h"
#include "vtl/screen/screen_drawing.h"
#include "vtl/starsystem/system_generators.h"
#include "vtl/starsystem/system_model.h"
#include "vtl/starsystem/system_view.h"
#include "vtl/starsystem/system_visit.h"
#include "vtl/starsystem/view_geometry.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/state/state_files.h"
#include "vtl/travel/clock/calendar.h"
#include "vtl/travel/groups/ship_groups.h"
#include "vtl/travel/hyperspace/hyperspace_coords.h"
#include "vtl/travel/stars/star_catalogue.h"

namespace {

/// The home star, and an ordinary one whose bodies have no names of their own.
constexpr int kStar = 82;
constexpr int kOrdinaryStar = 0;

/// A new game that has just arrived at an ordinary star, with the flight keys and menus of a player.
class Exploration : public ScreenTest {
protected:
    Exploration() {
        InitNewGameState();
        CreateCalendar();
        // Text menus: the icons' flash would need a task, and so the threads of a whole game.
        opt_textmenu = PresentationStyle::Pc;
        CurrentStar = &StarCatalogue()[kStar];
        ActivityWord = Activity{ActivityCode::SolarSystem};
        // A test that ends play with a load still pending must not hand it to the next.
        PreviousActivity = Activity{};
    }
    ~Exploration() override {
        UnloadSystemGraphics();
        CurrentStar = nullptr;
        DestroyCalendar();
        FreeGameQueues();
    }

    static FlagshipLocation& Location() { return GameState.global.location; }
    static int Scale() { return CurrentSystem ? CurrentSystem->star.orbitRadius : 0; }
    static bool InInnerView() { return CurrentSystem && CurrentSystem->listShown != CurrentSystem->planets.data(); }
};

TEST_F(Exploration, TheFlagshipZoomsInTowardsTheStarAndLeavesByTheWholeSystemsEdge) {
    int closest = 0;
    player.then([] {
        ASSERT_NE(CurrentSystem, nullptr);
        EXPECT_EQ(Scale(), 8192);
        EXPECT_EQ(Location().displayPosition, (Point{121, 225}));
        EXPECT_EQ(Location().systemPosition, (Point{0, 16384}));
    });
    player.press(SDLK_UP).wait(12000).then([&closest] { closest = Scale(); });
    player.release(SDLK_UP).press(SDLK_LEFT).wait(2500).release(SDLK_LEFT).press(SDLK_UP).wait(60000);
    ExploreSolarSys();

    EXPECT_LE(closest, 2048) << "the view zooms in as the flagship nears the star";
    EXPECT_FALSE(ActivityWord.hasAny(ActivityFlag::Abort, ActivityFlag::EnterSolarSystem))
        << "the flagship flew out of the system and the request was taken";
    EXPECT_EQ(CurrentSystem, nullptr);
    EXPECT_EQ(Location().savedFacing, Location().frameIndex + 1) << "the place is recorded as the view closes";
}

// The view's prepared frame is freed as orbit is entered; back from orbit it must be made anew, not stamped freed.
TEST_F(Exploration, APlanetReachedShowsItsMoonsItsOrbitAndTheViewComesBack) {
    int planet = -1;
    player.wait(200).then([&planet] {
        ASSERT_NE(CurrentSystem, nullptr);
        ASSERT_GT(CurrentSystem->star.moonCount, 0);
        planet = CurrentSystem->star.moonCount - 1;
        // Put the flagship on the outermost planet: the next frame touches it.
        Location().systemPosition = PlanetOrbitPoint(planet);
    });
    player.wait(500).then([&planet] {
        ASSERT_TRUE(InInnerView());
        EXPECT_EQ(CurrentSystem->currentBody, &CurrentSystem->planets[static_cast<std::size_t>(planet)]);
        // Off the planet first, then onto it in the middle of its inner view: the frame after reaches it.
        Location().systemPosition = DisplayToOrbitPoint(kSystemViewCentre + Point{0, 60}, kWholeSystemScale);
    });
    player.wait(300).then(
        [] { Location().systemPosition = DisplayToOrbitPoint(kSystemViewCentre, kWholeSystemScale); });
    player.wait(3000).then([] {
        ASSERT_NE(CurrentSystem, nullptr);
        EXPECT_EQ(CurrentSystem->orbitRequested, 1U);
        EXPECT_NE(CurrentSystem->orbit.mapImage, nullptr) << "the orbit menu waits over the planet's view";
    });
    // Scan, star map, ship, game menu, navigate.
    player.tap(SDLK_DOWN, 4).tap(SDLK_RETURN).wait(2000).then([&planet] {
        ASSERT_NE(CurrentSystem, nullptr);
        EXPECT_EQ(Location().savedPlanet, planet + 1) << "orbit was entered from the planet's inner view";
        EXPECT_EQ(CurrentSystem->orbitRequested, 0U);
        EXPECT_EQ(CurrentSystem->orbit.mapImage, nullptr) << "leaving orbit frees its view";
        EXPECT_TRUE(HasPreparedViewFrame());
    });
    player.then([] { ActivityWord.set(ActivityFlag::Abort); });
    ExploreSolarSys();
    EXPECT_FALSE(HasPreparedViewFrame());
    EXPECT_TRUE(player.finished());
}

TEST_F(Exploration, TheMenuHoldsTheFlightUntilNavigateOrTheStarMapIsChosen) {
    Point atMenu{};
    const auto openMenu = [&] {
        player.tap(SDLK_ESCAPE).wait(300).then([&] { atMenu = Location().displayPosition; });
        player.wait(1500).then([&] { EXPECT_EQ(Location().displayPosition, atMenu) << "the menu holds the flight"; });
    };
    player.press(SDLK_UP).wait(3000).release(SDLK_UP);
    openMenu();
    // The star map opens over the view and is left again without a course: the menu ends with it.
    player.tap(SDLK_RETURN).wait(1500).tap(SDLK_ESCAPE).wait(1500).then([&] {
        EXPECT_NE(Location().displayPosition, atMenu) << "the flagship drifts on";
        EXPECT_TRUE(HasPreparedViewFrame()) << "the view is drawn again";
    });
    openMenu();
    player.tap(SDLK_DOWN, 3).tap(SDLK_RETURN).wait(2000).then([&atMenu] {
        EXPECT_NE(Location().displayPosition, atMenu);
        ActivityWord.set(ActivityFlag::Abort);
    });
    ExploreSolarSys();
    EXPECT_TRUE(player.finished());
}

TEST_F(Exploration, WithIconMenusTheWayBackToTheFlightIsOfferedAfterTheCargo) {
    opt_textmenu = PresentationStyle::ThreeDo;
    Point atMenu{};
    player.press(SDLK_UP).wait(3000).release(SDLK_UP).tap(SDLK_ESCAPE).wait(300).then([&] {
        atMenu = Location().displayPosition;
    });
    // From the star map down to the cargo, shown and left again.
    player.tap(SDLK_DOWN, 2).tap(SDLK_RETURN).wait(1000).tap(SDLK_ESCAPE).wait(1000).then([&] {
        EXPECT_EQ(Location().displayPosition, atMenu) << "the menu still holds the flight";
    });
    player.tap(SDLK_RETURN).wait(1500).then([&] {
        EXPECT_NE(Location().displayPosition, atMenu) << "select took the navigate icon";
        ActivityWord.set(ActivityFlag::Abort);
    });
    PlayOnGameThread([] { ExploreSolarSys(); });
    EXPECT_TRUE(player.finished());
}

// The game saved while the orbit menu of the Moon waits, and loaded again, starts in orbit of the Moon.
TEST_F(Exploration, AGameSavedInOrbitOfAMoonLoadsIntoThatOrbit) {
    constexpr int kEarth = 2;
    constexpr std::size_t kMoon = 1;
    constexpr int kSlot = 7;
    // The view zooms in as the flagship nears the sun, and Earth is drawn anew at each scale: follow it there.
    for (int step = 0; step < 8; ++step)
        player.wait(200).then([] {
            if (!InInnerView())
                Location().systemPosition = PlanetOrbitPoint(kEarth);
        });
    player.wait(500).then([] {
        ASSERT_TRUE(InInnerView());
        Location().systemPosition = DisplayToOrbitPoint(kSystemViewCentre + Point{0, 60}, kWholeSystemScale);
    });
    player.wait(300).then([] {
        const Point moon = CurrentSystem->moons[kMoon].displayPosition;
        Location().systemPosition = DisplayToOrbitPoint(moon, kWholeSystemScale);
    });
    player.wait(3000).then([] {
        ASSERT_NE(CurrentSystem, nullptr);
        ASSERT_EQ(CurrentSystem->currentBody, &CurrentSystem->moons[kMoon]);
        ASSERT_NE(CurrentSystem->orbit.mapImage, nullptr) << "the orbit menu waits over the Moon";
        SaveSummary summary;
        ASSERT_TRUE(WriteSaveSlot(kSlot, summary));
        ActivityWord.set(ActivityFlag::Abort);
    });
    ExploreSolarSys();
    ASSERT_TRUE(player.finished());

    InitNewGameState();
    ASSERT_TRUE(ReadSaveSlot(kSlot, nullptr));
    ASSERT_EQ(PendingActivity.code(), ActivityCode::SolarSystem);
    // As the activity loop takes up a game loaded from the game menu: the flags of the way in are spent, and the
    // activity before it ended with the load.
    PreviousActivity = Activity{ActivityCode::SolarSystem}.with(ActivityFlag::LoadPending);
    ActivityWord = Activity{ActivityCode::SolarSystem};
    EXPECT_EQ(Location().savedPlanet, kEarth + 1) << "the view of the Moon's planet";
    bool inOrbit = false;
    player.wait(1000).then([&inOrbit] {
        ASSERT_NE(CurrentSystem, nullptr);
        EXPECT_TRUE(InInnerView());
        EXPECT_EQ(CurrentSystem->currentBody, &CurrentSystem->moons[kMoon]);
        inOrbit = CurrentSystem->orbit.mapImage != nullptr;
        ActivityWord.set(ActivityFlag::Abort);
    });
    ExploreSolarSys();
    EXPECT_TRUE(inOrbit) << "the loaded game enters orbit of the Moon at once";
}

// A flagship set down by a story event, with no star of its own, enters the star it stands within a unit of, and is
// put on that star's exact place.
TEST_F(Exploration, AFlagshipWithNoStarEntersTheOneItStandsOn) {
    const StarRecord& home = StarCatalogue()[kStar];
    const DisplayPoint exact = UniverseToDisplay({home.x, home.y});
    const DisplayPoint near = UniverseToDisplay({home.x + 1, home.y - 1});
    GameState.flagship.x = near.x;
    GameState.flagship.y = near.y;
    CurrentStar = nullptr;
    player.wait(200).then([] { ActivityWord.set(ActivityFlag::Abort); });
    ExploreSolarSys();
    EXPECT_EQ(CurrentStar, &home);
    EXPECT_EQ(GameState.flagship.x, exact.x);
    EXPECT_EQ(GameState.flagship.y, exact.y);
}

// A game loaded from the main menu into a system opens the load screen at once; leaving it without a game ends play.
TEST_F(Exploration, APendingLoadOpensTheLoadScreenAndLeavingItEndsPlay) {
    PreviousActivity = Activity{ActivityFlag::LoadPending};
    bool gaveUp = false;
    player.wait(1000).then([] {
        EXPECT_EQ(Location().displayPosition, (Point{121, 225})) << "nothing flies while the load screen is open";
    });
    player.tap(SDLK_ESCAPE).wait(5000).then([&gaveUp] {
        gaveUp = true;
        ActivityWord.set(ActivityFlag::Abort);
    });
    ExploreSolarSys();
    EXPECT_FALSE(gaveUp) << "cancel leaves the load screen";
    EXPECT_TRUE(ActivityWord.has(ActivityFlag::Abort));
}

// A group that engages the flagship in the outer view fights at the planet nearest to it.
TEST_F(Exploration, AnEncounterTakesThePlaceOfTheNearestPlanet) {
    CurrentStar = &StarCatalogue()[kOrdinaryStar]; // whose planets take the names and types of every star
    std::uint8_t expectedType = 0;
    player.wait(200).then([&expectedType] {
        const SystemVisit& visit = *CurrentSystem;
        ASSERT_GE(visit.star.moonCount, 2);
        ASSERT_NE(visit.planets[0].type, visit.planets[1].type) << "the planets must be told apart";
        expectedType = visit.planets[1].type;
        const Point planet = visit.planets[1].displayPosition;
        Location().systemPosition = DisplayToOrbitPoint({planet.x, planet.y + 12}, Scale());
    });
    player.wait(200).then([] {
        ASSERT_FALSE(InInnerView());
        PendingEngagement = 1;
        ActivityWord.set(ActivityFlag::StartEncounter);
    });
    ExploreSolarSys();
    EXPECT_EQ(GetState(State::BodyType), expectedType);
    EXPECT_EQ(Location().savedPlanet, 0);
    PendingEngagement = 0;
    EngagedGroupSlot = 0;
}

TEST_F(Exploration, ASavedOrbitIsEnteredOnlyWhereTheBodyIsThere) {
    // Earth, the third planet, has the starbase and the Moon.
    const struct {
        int savedPlanet;
        int savedOrbit;
        int planet; ///< Of the body entered: -1 for none.
        int moon;   ///< -1 for the planet itself.
    } cases[] = {
        {3, 1, 2, -1}, {3, 2, 2, 0}, {3, 3, 2, 1}, {3, 4, -1, -1}, {3, 255, -1, -1}, {0, 1, -1, -1}, {0, 2, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "saved inner view " << c.savedPlanet << ", orbit " << c.savedOrbit);
        SystemVisit visit;
        CurrentSystem = &visit;
        visit.generator = &SelectSystemGenerator(CurrentStar->special);
        Location() = {.savedFacing = 3,
                      .savedPlanet = static_cast<std::uint16_t>(c.savedPlanet),
                      .savedOrbit = static_cast<std::uint16_t>(c.savedOrbit)};
        const PlanetRecord* entered = SetUpSystem(visit);
        CurrentSystem = nullptr;
        ASSERT_EQ(visit.planets[2].moonCount, 2);
        const PlanetRecord* expected = nullptr;
        if (c.planet >= 0)
            expected = c.moon < 0 ? &visit.planets[2] : &visit.moons[static_cast<std::size_t>(c.moon)];
        EXPECT_EQ(entered, expected);
        if (expected) {
            EXPECT_EQ(Location().savedOrbit, 0);
        } else {
            EXPECT_EQ(Location().frameIndex, 2) << "without an orbit the flagship faces as it was saved";
        }
    }
}

/// A visit in orbit of the second moon of the first planet.
class InOrbit : public testing::Test {
protected:
    InOrbit() {
        CurrentStar = &StarCatalogue()[kOrdinaryStar];
        CurrentSystem = &visit;
        InitStarScanFile();
        visit.star.moonCount = 1;
        visit.planets[0] = {.moonCount = 2, .parent = &visit.star};
        visit.moons[1].parent = &visit.planets[0];
        visit.listShown = visit.moons.data();
        visit.currentBody = &visit.moons[1];
        visit.orbitRequested = 1;
        Utf8_Copy(GameState.flagship.locationName, "Tarsel III");
    }
    ~InOrbit() override {
        SetState(State::ScanMasksChanged, 0);
        ClearStarScanFile();
        CurrentSystem = nullptr;
        CurrentStar = nullptr;
    }
    SystemVisit visit{};
};

TEST_F(InOrbit, RecordingTheOrbitStoresTheNodesTakenSinceTheLastTime) {
    visit.surface.retrievedMasks = {1, 0, 8};
    SetState(State::ScanMasksChanged, 1);
    RecordSystemPosition();
    EXPECT_EQ(GameState.global.location.savedOrbit, 1 + 2);
    EXPECT_EQ(GetState(State::ScanMasksChanged), 0);
    visit.surface.retrievedMasks = {};
    GetPlanetScanMasks();
    EXPECT_EQ(visit.surface.retrievedMasks, (ScanMasks{1, 0, 8}));
}

TEST_F(InOrbit, AMoonsNameTakesItsLetterWhenThereIsRoom) {
    const struct {
        std::size_t size;
        const char* name;
    } cases[] = {{32, "Tarsel III-B"}, {13, "Tarsel III-B"}, {12, "Tarsel III"}, {5, "Tars"}};
    for (const auto& c : cases) {
        std::array<char, 32> buffer{};
        FormatBodyName(std::span{buffer}.first(c.size));
        EXPECT_EQ(std::string{buffer.data()}, c.name) << c.size;
    }
    visit.currentBody = &visit.planets[0];
    std::array<char, 32> buffer{};
    FormatBodyName(buffer);
    EXPECT_EQ(std::string{buffer.data()}, "Tarsel III");
}

} // namespace
