/*
 * Checks how a star system is filled with worlds, from the star down to single nodes on a surface:
 * temperatures and other characteristics, the type tables, the placement of planets and moons, and
 * mineral, life and fixed nodes. Around sets up a star with one planet and points the global
 * CurrentStar at it, and Surface puts an editable type row on top. All random results come from
 * one shared generator, so the tests compare its state as well as the values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "support/random.h"
#include "vtl/planets/body_placement.h"
#include "vtl/planets/planet_characteristics.h"
#include "vtl/planets/planet_type_table.h"
#include "vtl/planets/surface_nodes.h"
#include "vtl/starsystem/default_bodies.h"
#include "vtl/starsystem/system_visit.h"
#include "vtl/travel/stars/star_catalogue.h"

namespace {

/// A visit around a star of that colour and size, with one planet of the type at the radius.
struct Around {
    StarRecord star{};
    SystemVisit visit{};

    Around(int color, int size) {
        // Packs colour, size and a fixed 7 into one byte: colour 2 and size 1 give 64 | 8 | 7 =
        // 79. The star body of the visit carries the size alone.
        star.type = static_cast<std::uint8_t>(color << 5 | size << 3 | 7);
        CurrentStar = &star;
        visit.star.type = static_cast<std::uint8_t>(size);
    }
    // The global points into this object, so it must be cleared before the object goes.
    ~Around() { CurrentStar = nullptr; }
    // A copy would leave CurrentStar on the star of the first object, and the destructor of either
    // would clear it for both.
    Around(const Around&) = delete;
    Around& operator=(const Around&) = delete;

    // Reuses planets[0] on each call, so a reference from an earlier call then shows the new
    // planet. The parent is set last because the assignment resets the whole record.
    PlanetRecord& Planet(int type, int radius, std::uint32_t seed = 1234) {
        PlanetRecord& planet = visit.planets[0];
        planet = {
            .seed = seed, .type = static_cast<std::uint8_t>(type), .orbitRadius = static_cast<std::uint16_t>(radius)};
        planet.parent = &visit.star;
        return planet;
    }
};

constexpr int kQuasidegenerate = 2; // no atmosphere
constexpr int kOolite = 0;          // atmosphere class 2
constexpr int kBlueGas = 50;

TEST(PlanetData, TemperatureFallsWithTheSquareRootOfTheOrbit) {
    // Counted from -273 degrees the two temperatures are 415 and 294. Their ratio is about 1.41,
    // the square root of the doubled radius.
    const struct {
        int radius;
        int temperature;
    } cases[] = {{512, 142}, {1024, 21}};
    for (const auto& c : cases) {
        Around system{0, 0};
        SurfaceInfo scratch;
        ComputePlanetCharacteristics(system.visit, scratch, system.Planet(kQuasidegenerate, c.radius));
        EXPECT_EQ(scratch.starIntensity, 5);
        EXPECT_EQ(scratch.temperature, c.temperature) << c.radius;
    }
}

TEST(PlanetData, GasGiantsAreStormyAndDense) {
    Around system{2, 1};
    // The drawn values depend on the seed, so 199 seeds probe the ends of their ranges; weather
    // and atmosphere must not vary at all.
    for (std::uint32_t seed = 1; seed < 200; ++seed) {
        SurfaceInfo info;
        ComputePlanetCharacteristics(system.visit, info, system.Planet(kBlueGas, 3000, seed * 7919));
        EXPECT_EQ(info.weather, 7);
        EXPECT_EQ(info.atmosphere, 65535);
        EXPECT_GE(info.dayLength, 80);
        EXPECT_LE(info.dayLength, 159);
        EXPECT_GE(info.radius, 300);
        EXPECT_LE(info.radius, 1499);
        EXPECT_TRUE(info.density == 20 || info.density == 21) << info.density;
        EXPECT_GE(info.axialTilt, -90);
        EXPECT_LE(info.axialTilt, 90);
    }
}

TEST(PlanetData, RepeatsAndLeavesTheCallersSequenceAlone) {
    Around system{3, 0};
    const PlanetRecord& planet = system.Planet(kOolite, 900, 0x00400123);
    Random_seed(777);
    // This is the draw that follows seed 777 when nothing comes between. Getting it again after
    // two computations shows that they put the generator back.
    const auto expectedNext = Random_next();
    Random_seed(777);
    SurfaceInfo first;
    SurfaceInfo second;
    const auto firstSeed = ComputePlanetCharacteristics(system.visit, first, planet);
    const auto secondSeed = ComputePlanetCharacteristics(system.visit, second, planet);
    EXPECT_EQ(Random_next(), expectedNext);
    EXPECT_EQ(firstSeed, secondSeed);
    EXPECT_EQ(first.temperature, second.temperature);
    EXPECT_EQ(first.atmosphere, second.atmosphere);
    EXPECT_EQ(first.dayLength, second.dayLength);
    EXPECT_EQ(first.axialTilt, second.axialTilt);

    // The orbit's own record adds the greenhouse draw, so its life seed is a step further on.
    const auto orbitSeed = ComputePlanetCharacteristics(system.visit, system.visit.surface, planet);
    EXPECT_NE(orbitSeed, firstSeed);
    EXPECT_GE(system.visit.surface.temperature, first.temperature);
    // Type 255 yields the seed 0. The call to Planet overwrites the record that planet refers to,
    // so this check has to come last.
    EXPECT_EQ(ComputePlanetCharacteristics(system.visit, system.visit.surface, system.Planet(255, 900)), 0U);
}

TEST(PlanetData, AirlessWorldsMakeNoGreenhouseDraw) {
    Around system{3, 0};
    const PlanetRecord& planet = system.Planet(kQuasidegenerate, 900, 99);
    SurfaceInfo scratch;
    const auto scratchSeed = ComputePlanetCharacteristics(system.visit, scratch, planet);
    // Without air there is no extra draw, so the orbit's own record and the scratch record end on
    // the same seed.
    EXPECT_EQ(ComputePlanetCharacteristics(system.visit, system.visit.surface, planet), scratchSeed);
    EXPECT_EQ(system.visit.surface.atmosphere, 0);
    EXPECT_EQ(system.visit.surface.weather, 0);
}

TEST(PlanetData, TypeTableKeepsItsRows) {
    EXPECT_EQ(PlanetTypeTable[0].deposits[7].element, 76);
    EXPECT_EQ(PlanetTypeTable[1].deposits[2].element, kNoDeposit);
    EXPECT_EQ(AtmosphereClassOf(PlanetTypeTable[2]), kNoAtmosphere);
    EXPECT_EQ(PlanetTypeTable[33].tectonicsBase, 200);
    EXPECT_EQ(PlanetTypeTable[34].topography[0], 80);
    EXPECT_EQ(PlanetTypeTable[40].deposits[5].qualityAndCount, 0x01);
    // Comparing two truth values tests both directions: gas giants begin at kFirstGasGiantType,
    // and no type before it is one.
    for (int type = 0; type < kPlanetTypeCount; ++type)
        EXPECT_EQ(SizeClass(PlanetTypeTable[static_cast<std::size_t>(type)]) == PlanetSize::GasGiant,
                  type >= kFirstGasGiantType)
            << type;
    EXPECT_EQ(ElementClassTable[42], 6);
    EXPECT_EQ(ElementClassTable[70], 4);
    EXPECT_EQ(ElementClassTable[130], 7);
    EXPECT_EQ(ElementClassTable[132], 0);
}

TEST(Placement, SeedsPackTheOrbitPositionWithAFloorShift) {
    // The low half of the seed is x and the high half y, each cut to 16 bits. -35 becomes 0xFFDD,
    // and (181, 181) gives 181 * 65536 + 181 = 11862197.
    EXPECT_EQ(PackBodySeed(-35, 0), 0x0000FFDDU);
    EXPECT_EQ(PackBodySeed(181, 181), 11862197U);
    // On the diagonal both parts measure 215 * 0.7071, about 152.03. Rounding down leaves 152 on y
    // but takes x to -153.
    const Point far = OrbitPosition(215, 40);
    EXPECT_EQ(far.x, -153);
    EXPECT_EQ(far.y, 152);
    EXPECT_EQ(PackBodySeed(far.x, far.y), 10026855U);
    EXPECT_EQ(OrbitPosition(100, 0).y, -100); // facing 0 is straight up
}

struct PlacedSystem {
    int count = 0;
    std::vector<PlanetRecord> planets;
    std::vector<std::vector<PlanetRecord>> moons;
};

// Places all planets and moons of a star from its coordinates alone, then puts the caller's random
// state back, so two calls for one star can be compared.
PlacedSystem PlaceStar(const StarRecord& star) {
    PlacedSystem placed;
    SystemVisit visit{};
    CurrentStar = &star;
    visit.star.type = static_cast<std::uint8_t>(StarSizeOf(star));
    // The coordinates pack like a body seed, y above x. The state that Random_seed returns is the
    // caller's and is restored at the end.
    const auto callerState = Random_seed(static_cast<std::uint32_t>(star.y & 0xFFFF) << 16 | (star.x & 0xFFFF));
    Random_next();
    DefaultPlanets(visit);
    // For the star body, moonCount holds the number of its planets.
    placed.count = visit.star.moonCount;
    placed.planets.assign(visit.planets.begin(), visit.planets.begin() + placed.count);
    for (PlanetRecord& planet : placed.planets) {
        // The moons of a planet follow from the planet's own seed and not from the draws made
        // before. They are copied out at once because the next planet uses the same array.
        Random_seed(planet.seed);
        DefaultMoons(visit, planet);
        placed.moons.emplace_back(visit.moons.begin(), visit.moons.begin() + planet.moonCount);
    }
    Random_seed(callerState);
    CurrentStar = nullptr;
    return placed;
}

TEST(Placement, EveryStarOfTheCatalogueGetsTheSameSpacedBodies) {
    for (int number = 0; number < kHyperspaceStarCount; ++number) {
        const StarRecord& star = StarCatalogue()[static_cast<std::size_t>(number)];
        const PlacedSystem first = PlaceStar(star);
        // Moves the generator on by one to seven draws, so that a placement which depended on the
        // caller's state would differ the second time.
        for (int draw = 0; draw < number % 7 + 1; ++draw)
            Random_next();
        const PlacedSystem second = PlaceStar(star);
        ASSERT_GE(first.count, 1) << number;
        ASSERT_LE(first.count, 9) << number;
        ASSERT_EQ(first.count, second.count) << number;
        for (std::size_t p = 0; p < first.planets.size(); ++p) {
            const PlanetRecord& planet = first.planets[p];
            EXPECT_EQ(planet.seed, second.planets[p].seed) << number;
            EXPECT_EQ(planet.type, second.planets[p].type) << number;
            EXPECT_NE(planet.type, 32) << number;
            EXPECT_NE(planet.type, 33) << number;
            EXPECT_EQ(planet.seed, PackBodySeed(planet.x, planet.y)) << number;
            EXPECT_LE(planet.moonCount, kMaxMoons);
            if (p > 0) {
                const int inner = first.planets[p - 1].orbitRadius;
                EXPECT_LT(inner, planet.orbitRadius) << number;
                // Radii fall into bands of 5 * 64 = 320, and any two planets must be more than one
                // band apart. A planet at 1024 is in band 3, so the next one out is in band 5 or
                // beyond, from 1600 on.
                for (std::size_t q = 0; q < p; ++q)
                    EXPECT_GT(std::abs((first.planets[q].orbitRadius >> 6) / 5 - (planet.orbitRadius >> 6) / 5), 1)
                        << number;
            }
            std::vector<int> radii;
            for (std::size_t m = 0; m < first.moons[p].size(); ++m) {
                const PlanetRecord& moon = first.moons[p][m];
                EXPECT_EQ(moon.seed, second.moons[p][m].seed) << number;
                EXPECT_LT(moon.type, 29);
                EXPECT_EQ(moon.moonCount, 0);
                radii.push_back(moon.orbitRadius);
            }
            // Sorting brings equal radii together, so the search for equal neighbours finds any
            // two moons that share an orbit.
            std::ranges::sort(radii);
            EXPECT_EQ(std::ranges::adjacent_find(radii), radii.end()) << number;
            for (const int radius : radii)
                EXPECT_TRUE(radius == 35 || radius == 55 || radius == 75 || radius == 95) << radius;
        }
    }
}

TEST(Placement, KeptTypesStayAndTakeOneDrawEach) {
    Around system{3, 2};
    system.visit.planets[0].type = 42;
    system.visit.planets[1].type = 53;
    Random_seed(4242);
    // The final true keeps the types that were set before the call. The planets may come back in
    // another order, which is why the types are sorted before they are compared.
    PlaceSystemBodies(system.visit, 2, system.visit.planets.data(), true);
    std::vector<int> types{system.visit.planets[0].type, system.visit.planets[1].type};
    std::ranges::sort(types);
    EXPECT_EQ(types, (std::vector<int>{42, 53}));
    for (int p = 0; p < 2; ++p) {
        const PlanetRecord& planet = system.visit.planets[static_cast<std::size_t>(p)];
        // Type 53 has to stay further out than type 42, with 2112 as its nearest radius.
        EXPECT_GE(planet.orbitRadius, planet.type == 53 ? 2112 : 1024);
    }
}

TEST(Placement, ACrowdedSupergiantStillPlacesItsPlanets) {
    // Sixteen gas giants round a supergiant cannot all keep two bands apart.
    Around system{2, 2};
    for (PlanetRecord& planet : system.visit.planets)
        planet.type = kBlueGas;
    Random_seed(31337);
    PlaceSystemBodies(system.visit, kMaxPlanets, system.visit.planets.data(), true);
    for (const PlanetRecord& planet : system.visit.planets) {
        // Radii from 2112 to below 7936 cover bands 6 to 24. At two bands apart only ten planets
        // fit there, so the spacing must give way for sixteen while the limits still hold.
        EXPECT_GE(planet.orbitRadius, 2112);
        EXPECT_LT(planet.orbitRadius, 7936);
    }
}

/// A body in orbit with its seeds set, of a type whose deposits a test chooses.
struct Surface {
    // The row is a copy, so a test can change deposits without touching the shared table. Mineral
    // nodes are drawn from the first of the scan seeds.
    Around system{1, 0};
    PlanetTypeRow row{};

    Surface() {
        row = PlanetTypeTable[kOolite];
        system.visit.surface.typeRow = &row;
        system.visit.surface.scanSeeds = {1111, 2222, 3333};
    }
};

TEST(SurfaceNodes, AskingPastTheLastNodeGivesTheCountAndTheLastNode) {
    Surface body;
    body.row.deposits.fill({kNoDeposit, 0});
    body.row.deposits[0] = {7, 0x20}; // at most 0 deposits
    body.row.deposits[3] = {9, 0x23};
    SystemVisit& visit = body.system.visit;
    std::uint16_t total = 0;
    // Some seeds yield no node at all, so seeds are tried until there is one to ask for.
    for (std::uint32_t seed = 1; total == 0; ++seed) {
        visit.surface.scanSeeds[0] = seed;
        total = MakeMineralNodes(visit, kAllNodes).count;
    }
    ASSERT_LE(total, 3);
    // Copied because the calls below write visit.node again.
    const NodeRecord last = visit.node;
    // Total is at most 3, so there is no node 5: the call runs to the end, returns the count and
    // leaves the last node in place.
    EXPECT_EQ(MakeMineralNodes(visit, 5).count, total);
    EXPECT_EQ(visit.node.x, last.x);
    EXPECT_EQ(visit.node.kind, 9);
    EXPECT_EQ(MakeMineralNodes(visit, 0).count, 0);
    EXPECT_GE(visit.node.x, 8);
    EXPECT_LT(visit.node.x, 242 - 8);
    EXPECT_GE(visit.node.y, 8);
    EXPECT_LE(visit.node.y, 66);
}

TEST(SurfaceNodes, EmptyDepositsStillDrawEightTimes) {
    Surface body;
    body.row.deposits.fill({kNoDeposit, 0});
    const NodeRun run = MakeMineralNodes(body.system.visit, kAllNodes);
    EXPECT_EQ(run.count, 0);
    // 1111 is the mineral seed of the fixture. Eight draws from it must reach the end state of the
    // run, although no slot holds a deposit.
    Random_seed(1111);
    for (int draw = 0; draw < 8; ++draw)
        Random_next();
    EXPECT_EQ(Random_seed(1), run.endState);
}

TEST(SurfaceNodes, LifeChanceFollowsTemperatureAndAir) {
    const struct {
        int temperature;
        int atmosphere;
        int chance;
    } cases[] = {{-152, 0, -940}, {20, 50, 960}, {-100, 10, 360}, {600, 3000, -540}};
    for (const auto& c : cases) {
        Surface body;
        body.system.visit.surface.temperature = static_cast<std::int16_t>(c.temperature);
        body.system.visit.surface.atmosphere = static_cast<std::uint16_t>(c.atmosphere);
        const auto first = MakeLifeNodesSeeded(body.system.visit, kAllNodes);
        EXPECT_EQ(body.system.visit.surface.lifeChance, c.chance) << c.temperature;
        // The run starts from the seed kept in the surface, so a second one gives the same count
        // and ends in the same state.
        const auto again = MakeLifeNodesSeeded(body.system.visit, kAllNodes);
        EXPECT_EQ(first.count, again.count);
        EXPECT_EQ(first.endState, again.endState);
    }
    // A gas giant has no life nodes, and its chance is set to -1 and not computed from the air and
    // temperature.
    Surface giant;
    giant.row = PlanetTypeTable[kBlueGas];
    EXPECT_EQ(MakeLifeNodesSeeded(giant.system.visit, kAllNodes).count, 0);
    EXPECT_EQ(giant.system.visit.surface.lifeChance, -1);
}

TEST(SurfaceNodes, FixedNodesStopAtTheNodeAskedFor) {
    Surface body;
    // Asking for all nodes returns how many there are, while asking for node 3 stops there and
    // returns 3, with that node left in visit.node.
    EXPECT_EQ(AddFixedNodes(body.system.visit, ScanType::Energy, 16, 0, kAllNodes), 16);
    EXPECT_EQ(AddFixedNodes(body.system.visit, ScanType::Energy, 16, 0, 3), 3);
    EXPECT_EQ(body.system.visit.node.info, 0);
}

} // namespace
