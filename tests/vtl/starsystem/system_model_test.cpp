#include <gtest/gtest.h>

#include <cstring>

#include "support/random.h"
#include "vtl/content_handles.h"
#include "vtl/planets/orbit/orbit_view.h"
#include "vtl/planets/orbit_entry.h"
#include "vtl/planets/planet_characteristics.h"
#include "vtl/planets/planet_type_table.h"
#include "vtl/planets/surface_nodes.h"
#include "vtl/starsystem/default_bodies.h"
#include "vtl/starsystem/system_generators.h"
#include "vtl/starsystem/system_model.h"
#include "vtl/starsystem/view_geometry.h"
#include "vtl/state/state_files.h"
#include "vtl/travel/groups/system_layout.h"
#include "vtl/travel/stars/star_catalogue.h"

namespace {
int OrbitsEntered = 0;
Frame* LastPreparedSurface = reinterpret_cast<Frame*>(1);
} // namespace

// The orbit view stands in for the real one: these tests only need to see that orbit is entered. Like the real one
// it frees the report and the pictures that a special site loaded for the body.
void EnterPlanetOrbit(Frame* preparedSurface) {
    ++OrbitsEntered;
    LastPreparedSurface = preparedSurface;
    if (!CurrentSystem)
        return;
    FreeStrings(CurrentSystem->report);
    FreeReportFont(*CurrentSystem);
    for (Frame*& frames : CurrentSystem->surfaceObjects)
        FreeFrames(frames);
}

namespace {

/// A visit that is the CurrentSystem, at a star of the catalogue, with two planets and the moons of the first.
struct Visit : testing::Test {
    SystemVisit visit{};

    void SetUp() override {
        CurrentStar = &StarCatalogue()[0];
        CurrentSystem = &visit;
        visit.generator = &DefaultSystemGenerator;
        visit.listShown = visit.planets.data();
        visit.star.moonCount = 2;
        for (PlanetRecord& planet : visit.planets)
            planet.parent = &visit.star;
        visit.planets[0] = {.seed = 0x00200040, .type = 3, .moonCount = 2, .orbitRadius = 600, .parent = &visit.star};
        visit.planets[1] = {.seed = 0x01000200, .type = 52, .orbitRadius = 2000, .parent = &visit.star};
        for (PlanetRecord& moon : visit.moons)
            moon.parent = &visit.planets[0];
    }
    void TearDown() override {
        CurrentSystem = nullptr;
        CurrentStar = nullptr;
        WithdrawSystemLayout();
    }
};

TEST_F(Visit, SpecialIndicesWithoutAGeneratorAreOrdinaryStars) {
    for (const int index : {0, 46, 255})
        EXPECT_EQ(&SelectSystemGenerator(static_cast<std::uint8_t>(index)), &DefaultSystemGenerator) << index;
    EXPECT_EQ(&SelectSystemGenerator(28), &SelectSystemGenerator(3));
    EXPECT_EQ(&SelectSystemGenerator(39), &SelectSystemGenerator(3));
}

/// A seed whose next draw has that low byte.
std::uint32_t SeedDrawing(unsigned lowByte) {
    for (std::uint32_t seed = 1;; ++seed) {
        Random_seed(seed);
        if ((Random_next() & 0xFF) == lowByte)
            return seed;
    }
}

TEST_F(Visit, MoonCountsFollowThePlanetsSize) {
    const struct {
        int type;
        unsigned draw;
        int moons;
    } cases[] = {{52, 62, 4}, {52, 63, 3}, {52, 190, 2}, {52, 228, 1}, {52, 229, 0},
                 {40, 11, 2}, {40, 12, 1}, {40, 63, 0},  {3, 0, 0}};
    for (const auto& c : cases) {
        visit.star.moonCount = 1;
        visit.planets[0].type = static_cast<std::uint8_t>(c.type);
        Random_seed(SeedDrawing(c.draw));
        RandomMoonCounts(visit);
        EXPECT_EQ(visit.planets[0].moonCount, c.moons) << c.type << " " << c.draw;
    }
}

TEST_F(Visit, BodiesAreKnownByTheirPlaces) {
    PlanetRecord& moon = visit.moons[1];
    EXPECT_TRUE(IsPlanetRecord(visit, visit.planets[1]));
    EXPECT_TRUE(IsMoonRecord(visit, moon));
    EXPECT_EQ(BodyPlanetIndex(visit, visit.planets[1]), 1);
    EXPECT_EQ(BodyPlanetIndex(visit, moon), 0);
    EXPECT_EQ(MoonIndex(visit, moon), 1);
    EXPECT_TRUE(MatchesBody(visit, moon, 0, 1));
    EXPECT_FALSE(MatchesBody(visit, moon, 0, kPlanetItself));
    EXPECT_TRUE(MatchesBody(visit, visit.planets[0], 0, kPlanetItself));
    EXPECT_FALSE(MatchesBody(visit, visit.planets[0], 0, 0));

    EXPECT_TRUE(IsInSystem());
    EXPECT_FALSE(IsInInnerView());
    EXPECT_FALSE(IsOrbitingBody());
    visit.listShown = visit.moons.data();
    EXPECT_TRUE(IsInInnerView());
    visit.orbitRequested = 1;
    EXPECT_TRUE(IsOrbitingBody());
    CurrentSystem = nullptr;
    EXPECT_FALSE(IsInSystem());
    EXPECT_FALSE(IsOrbitingBody());
}

TEST_F(Visit, NodeCallsOfNoKindDoNothing) {
    EXPECT_EQ(InvokeNodeGenerator(visit, visit.planets[0], kAllNodes, 3), 0);
    EXPECT_FALSE(InvokeNodePickup(visit, visit.planets[0], 0, 3));
    EXPECT_TRUE(InvokeNodePickup(visit, visit.planets[0], 0, 0));
    EXPECT_FALSE(InvokeNodePickup(visit, visit.planets[0], 0, 1));
    EXPECT_TRUE(InvokeNodePickup(visit, visit.planets[0], 0, 2));
    EXPECT_EQ(InvokeNodeGenerator(visit, visit.planets[0], kAllNodes, 1), 0);
}

TEST_F(Visit, RetrievedMasksCountTheirBits) {
    SurfaceInfo& info = visit.surface;
    MarkNodeRetrieved(info, ScanType::Life, 0);
    MarkNodeRetrieved(info, ScanType::Life, 31);
    MarkNodeRetrieved(info, ScanType::Life, 32); // no such node
    EXPECT_TRUE(IsNodeRetrieved(info, ScanType::Life, 31));
    EXPECT_FALSE(IsNodeRetrieved(info, ScanType::Mineral, 0));
    EXPECT_EQ(CountNodesRetrieved(info, ScanType::Life), 2);
    EXPECT_EQ(info.retrievedMasks[0], 0U);
}

TEST_F(Visit, OrbitSeedsTheNodesFromTheBodysLife) {
    OrbitsEntered = 0;
    PlanetRecord& planet = visit.planets[0];
    SurfaceInfo scratch;
    DefaultOrbitContents(visit, planet);
    EXPECT_EQ(OrbitsEntered, 1);
    EXPECT_EQ(LastPreparedSurface, nullptr);
    const auto& seeds = visit.surface.scanSeeds;
    EXPECT_EQ(seeds[2], ComputePlanetCharacteristics(visit, visit.surface, planet));
    EXPECT_EQ(seeds[0], seeds[1]);
    EXPECT_EQ(seeds[0], MakeLifeNodesSeeded(visit, kAllNodes).endState);
    const std::uint16_t minerals = InvokeNodeGenerator(visit, planet, kAllNodes, 0);
    EXPECT_EQ(InvokeNodeGenerator(visit, planet, kAllNodes, 0), minerals);
}

TEST_F(Visit, OnlyALookedAtBodyHasASpecialName) {
    EXPECT_EQ(SpecialBodyName(), nullptr);
    visit.currentBody = &visit.planets[0];
    EXPECT_EQ(SpecialBodyName(), nullptr); // the outer view
    visit.listShown = visit.moons.data();
    EXPECT_EQ(SpecialBodyName(), nullptr); // an ordinary star has no names
}

TEST_F(Visit, MasksOfTheBodyInOrbitGoToTheStateFile) {
    InitStarScanFile();
    visit.currentBody = &visit.moons[1];
    visit.surface.retrievedMasks = {1, 2, 4};
    PutPlanetScanMasks();
    visit.surface.retrievedMasks = {};
    GetPlanetScanMasks();
    EXPECT_EQ(visit.surface.retrievedMasks, (ScanMasks{1, 2, 4}));
    visit.currentBody = &visit.planets[1];
    GetPlanetScanMasks();
    EXPECT_EQ(visit.surface.retrievedMasks, (ScanMasks{0, 0, 0}));
    const std::array<std::uint8_t, 2> moonCounts{2, 0};
    const ScanBody moon{.star = 0, .moonCounts = moonCounts, .planet = 0, .moon = 2};
    EXPECT_EQ(GetPlanetScanMasks(moon), (ScanMasks{1, 2, 4}));
    ClearStarScanFile();
}

TEST_F(Visit, GroupsSeeThePlanetsWhereTheViewShowsThem) {
    EXPECT_EQ(CurrentSystemLayout.planetCount, nullptr);
    PublishSystemLayout();
    visit.star.orbitRadius = 8192;
    visit.planets[0].displayPosition = {121, 110};
    ASSERT_NE(CurrentSystemLayout.planetCount, nullptr);
    EXPECT_EQ(CurrentSystemLayout.planetCount(), 2);
    const Point orbit = CurrentSystemLayout.planetOrbitPoint(0);
    EXPECT_EQ(orbit.x, 0);
    EXPECT_EQ(orbit.y, -3 * 8192 / 56);
    EXPECT_EQ(OrbitToDisplayPoint({0, 16384}, 8192).y, 113 + 112);
    WithdrawSystemLayout();
    EXPECT_EQ(CurrentSystemLayout.planetOrbitPoint, nullptr);
}

} // namespace
