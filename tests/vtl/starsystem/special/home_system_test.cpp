/*
 * Checks the generator chosen for the home star: its nine fixed planets, the moons of two of them,
 * the data shown in orbit and the nodes on the second moon. The fixture points the global star and
 * system at its own visit, which the generator fills in steps. Planets must be made before moons,
 * because moons are seeded from their planet, and moons before the flagship can be put in orbit of
 * one. A probe stands in for the orbit view and counts entries, so a test can tell docking from
 * orbiting.
 */
#include <gtest/gtest.h>

#include <array>

#include "support/random.h"
#include "tests/vtl/fixtures/plain_races.h"
#include "tests/vtl/starsystem/special/orbit_probe.h"
#include "vtl/planets/orbit_entry.h"
#include "vtl/starsystem/special/special_systems.h"
#include "vtl/starsystem/system_generators.h"
#include "vtl/starsystem/system_visit.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/travel/stars/star_catalogue.h"

namespace {

// Falls back to the first star of the catalogue, so the reference returned is valid even when no
// star is marked 1.
const StarRecord& HomeStar() {
    for (const StarRecord& star : StarCatalogue())
        if (star.special == 1)
            return star;
    return StarCatalogue()[0];
}

struct HomeSystem : testing::Test {
    SystemVisit visit{};

    void SetUp() override {
        CurrentStar = &HomeStar();
        CurrentSystem = &visit;
        visit.generator = &SelectSystemGenerator(1);
        visit.listShown = visit.planets.data();
        for (PlanetRecord& planet : visit.planets)
            planet.parent = &visit.star;
        GameState.bits.fill(0);
        Orbits = {};
    }
    // The globals point into the fixture, so they are cleared before it is destroyed.
    void TearDown() override {
        CurrentSystem = nullptr;
        CurrentStar = nullptr;
        ActivityWord = Activity{};
        GameState.bits.fill(0);
    }

    // A failed ASSERT ends only this helper; the calling test runs on.
    void makePlanets() { ASSERT_TRUE(visit.generator->makePlanets(visit)); }
    void makeMoonsOf(int planet) {
        PlanetRecord& record = visit.planets[static_cast<std::size_t>(planet)];
        // Every moon is emptied, so nothing of the planet made before it remains.
        for (PlanetRecord& moon : visit.moons)
            moon = {.parent = &record};
        // Seeding from the planet makes its moons independent of the draws made earlier in the
        // test.
        Random_seed(record.seed);
        ASSERT_TRUE(visit.generator->makeMoons(visit, record));
        visit.listShown = visit.moons.data();
        visit.currentBody = &record;
    }
};

TEST_F(HomeSystem, IsChosenForTheHomeStarAndTheTradersForTheirs) {
    EXPECT_EQ(&SelectSystemGenerator(1), &SpecialSystem1);
    for (const int trader : {7, 11, 15})
        EXPECT_EQ(&SelectSystemGenerator(static_cast<std::uint8_t>(trader)), &SpecialSystem7) << trader;
    EXPECT_EQ(&SelectSystemGenerator(46), &DefaultSystemGenerator);
}

TEST_F(HomeSystem, HasTheSameNinePlanetsInEveryGame) {
    makePlanets();
    const auto first = visit.planets;
    // A different seed and an extra draw come before the second making; seeds and places must
    // still equal the first.
    Random_seed(77);
    Random_next();
    makePlanets();
    ASSERT_EQ(visit.star.moonCount, 9);

    const std::array<std::uint8_t, 9> types{6, 38, 42 | kShieldedBody, 23, 56, 54, 52, 50, 22};
    const std::array<std::uint16_t, 9> radii{199, 368, 512, 778, 2560, 3840, 5120, 6400, 7936};
    const std::array<std::uint8_t, 9> moons{0, 0, 2, 0, 4, 1, 0, 1, 0};
    for (std::size_t i = 0; i < 9; ++i) {
        const PlanetRecord& planet = visit.planets[i];
        EXPECT_EQ(planet.type, types[i]) << i;
        EXPECT_EQ(planet.orbitRadius, radii[i]) << i;
        EXPECT_EQ(planet.moonCount, moons[i]) << i;
        EXPECT_EQ(planet.seed, first[i].seed) << i;
        EXPECT_EQ((Point{planet.x, planet.y}), (Point{first[i].x, first[i].y})) << i;
    }
    // Both offsets are 5612, a distance of about 7936 from the star, which is the orbit radius in
    // the table.
    EXPECT_EQ((Point{visit.planets[8].x, visit.planets[8].y}), (Point{-5612, -5612}));
}

TEST_F(HomeSystem, TheStarbaseCirclesTheHomeWorldAsItsFirstMoon) {
    makePlanets();
    makeMoonsOf(2);
    const PlanetRecord& starbase = visit.moons[0];
    EXPECT_EQ(starbase.type, kArtificialBody);
    EXPECT_EQ(starbase.orbitRadius, 35);
    EXPECT_EQ((Point{starbase.x, starbase.y}), (Point{-35, 0}));
    EXPECT_EQ(visit.moons[1].type, 27);
    EXPECT_EQ(visit.moons[1].orbitRadius, 95);

    makeMoonsOf(4);
    const std::array<std::uint8_t, 4> giantsMoons{7, 12, 9, 22};
    for (std::size_t i = 0; i < giantsMoons.size(); ++i)
        EXPECT_EQ(visit.moons[i].type, giantsMoons[i]) << i;
}

TEST_F(HomeSystem, DockingAtTheStarbaseOpensNoOrbitView) {
    PlainRaces races;
    makePlanets();
    makeMoonsOf(2);
    // makeMoonsOf left the planet as the current body.
    visit.currentBody = &visit.moons[0];
    ASSERT_TRUE(visit.generator->orbitContents(visit, visit.moons[0]));
    EXPECT_EQ(Orbits.entered, 0);
    EXPECT_TRUE(ActivityWord.has(ActivityFlag::StartEncounter));
    EXPECT_EQ(GetSignedState(State::TalkSite), -1);
}

TEST_F(HomeSystem, TheHomeWorldAndItsMoonHaveTheirOwnData) {
    makePlanets();
    visit.currentBody = &visit.planets[2];
    ASSERT_TRUE(visit.generator->orbitContents(visit, visit.planets[2]));
    EXPECT_EQ(Orbits.entered, 1);
    const SurfaceInfo& earth = visit.surface;
    EXPECT_EQ(earth.atmosphere, 50);
    EXPECT_EQ(earth.radius, 100);
    EXPECT_EQ(earth.gravity, 100);
    EXPECT_EQ(earth.temperature, 22);
    EXPECT_EQ(earth.dayLength, 240);

    makeMoonsOf(2);
    visit.currentBody = &visit.moons[1];
    ASSERT_TRUE(visit.generator->orbitContents(visit, visit.moons[1]));
    const SurfaceInfo& moon = visit.surface;
    EXPECT_EQ(moon.atmosphere, 0);
    EXPECT_EQ(moon.weather, 0);
    EXPECT_EQ(moon.axialTilt, 0);
    // 60 * 25 / 100 is 15 in whole numbers.
    EXPECT_EQ(moon.gravity, 60 * 25 / 100);
    EXPECT_EQ(moon.temperature, -18);
    EXPECT_EQ(visit.generator->lifeNodes(visit, visit.moons[1], kAllNodes), 10);
    EXPECT_EQ(visit.generator->energyNodes(visit, visit.moons[1], kAllNodes), 1);
    SetState(State::MoonbaseTaken, 1);
    EXPECT_EQ(visit.generator->energyNodes(visit, visit.moons[1], kAllNodes), 0);
}

} // namespace
