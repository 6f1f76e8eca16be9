#include "vtl/starsystem/system_geometry.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <vector>

#include "graphics/frame.h"
#include "vtl/planets/planet_type_table.h"
#include "vtl/starsystem/system_visit.h"

namespace {

constexpr int kSmall = 0;
constexpr int kGasGiant = 2;

/// Three planet types: a small world, a medium one and a gas giant.
constexpr std::array<PlanetTypeRow, 3> kTypes{{{.kind = kSmall}, {.kind = 1}, {.kind = kGasGiant}}};

/// Frame sets of the sizes that the content has, so that frames can be told apart by their index.
struct ViewArt {
    FrameSet* planets = FrameSet_Alloc(kPlanetSizeRows * kPlanetLightings);
    FrameSet* background = FrameSet_Alloc(22);
    FrameSet* suns = FrameSet_Alloc(5);
    ~ViewArt() {
        FrameSet_Delete(planets);
        FrameSet_Delete(background);
        FrameSet_Delete(suns);
    }
    BodyArt art() const {
        return {.types = kTypes,
                .planets = FrameSet_FirstFrame(planets),
                .background = FrameSet_FirstFrame(background),
                .suns = FrameSet_FirstFrame(suns)};
    }
};

/// A visit of one star with the planets given as (radius, x, y, type).
struct PlanetSpec {
    std::uint16_t radius;
    std::int16_t x;
    std::int16_t y;
    std::uint8_t type;
};

SystemVisit VisitWith(std::initializer_list<PlanetSpec> planets, int scale) {
    SystemVisit visit;
    visit.star.orbitRadius = static_cast<std::uint16_t>(scale);
    visit.listShown = visit.planets.data();
    for (const PlanetSpec& spec : planets) {
        PlanetRecord& planet = visit.planets[visit.star.moonCount++];
        planet = {.type = spec.type, .orbitRadius = spec.radius, .x = spec.x, .y = spec.y, .parent = &visit.star};
        planet.displayPosition = {spec.x, spec.y};
    }
    return visit;
}

TEST(SystemGeometry, OrbitAndDisplayPointsConvertAroundTheViewCentre) {
    EXPECT_EQ(kSystemViewCentre, (Point{121, 113}));
    EXPECT_EQ(kUnitRadius, 56);
    EXPECT_EQ(kSystemViewSize, 113);
    // A fresh entry: the bottom centre of the window lies at the edge of the whole system.
    EXPECT_EQ(DisplayToOrbitPoint({121, kSystemViewHeight - 2}, kWholeSystemScale), (Point{0, 16384}));
    EXPECT_EQ(OrbitToDisplayPoint({0, 16384}, kWholeSystemScale), (Point{121, 225}));
    // Divisions truncate towards zero on both sides of the centre.
    EXPECT_EQ(OrbitToDisplayPoint({-100, 100}, kWholeSystemScale), (Point{121, 113}));
    EXPECT_EQ(DisplayToOrbitPoint({120, 114}, 1024), (Point{-18, 18}));
}

TEST(SystemGeometry, ThePointInRectTestExcludesTheFarEdges) {
    const struct {
        Point point;
        bool inside;
    } cases[] = {{{65, 99}, true}, {{177, 154}, true}, {{178, 120}, false}, {{100, 155}, false}, {{64, 120}, false}};
    for (const auto& c : cases)
        EXPECT_EQ(PointInRect({65, 99}, {113, 56}, c.point), c.inside) << c.point.x << "," << c.point.y;
}

TEST(SystemGeometry, ThePlanetAtRadius1024IsPlacedOnItsOrbit) {
    ViewArt frames;
    SystemVisit visit = VisitWith({{1024, 0, -1024, 1}}, kWholeSystemScale);
    EXPECT_EQ(OrbitRect(visit.planets[0], kSystemViewSize, kSystemViewSize / 4, kWholeSystemScale),
              (Rect{{107, 110}, {28, 14}}));
    PlaceOuterBodies(visit, frames.art());
    EXPECT_EQ(visit.planets[0].displayPosition, (Point{121, 110}));
    EXPECT_EQ(visit.star.displayPosition, kSystemViewCentre);
}

TEST(SystemGeometry, TheInnerViewsOwnOrbitRunsThroughTheCentre) {
    SystemVisit visit = VisitWith({{2000, 0, -2000, 1}}, kWholeSystemScale);
    const PlanetRecord& planet = visit.planets[0];
    EXPECT_EQ(OrbitRect(planet, 4 * kSystemViewSize, kSystemViewSize, planet.orbitRadius),
              (Rect{{-331, 113}, {904, 452}}));
}

TEST(SystemGeometry, TheZoomBoxIsTheSameAboveTheClosestScaleAndEmptyAtIt) {
    const struct {
        Point orbit;
        int start;
        int scale;
        Rect box;
    } cases[] = {
        {{0, 16384}, kWiderThanSystem, 8192, {{65, 99}, {113, 56}}},
        {{0, 4000}, kWiderThanSystem, 4096, {{65, 99}, {113, 56}}},
        {{3000, 0}, kWiderThanSystem, 2048, {{65, 99}, {113, 56}}},
        {{0, 0}, kWiderThanSystem, 1024, {{121, 113}, {0, 0}}},
        // In flight the search starts from the current scale.
        {{0, 16384}, 4096, 2048, {{65, 99}, {113, 56}}},
    };
    for (const auto& c : cases) {
        Rect box;
        EXPECT_EQ(ComputeViewScale(c.orbit, c.start, box), c.scale) << c.orbit.x << "," << c.orbit.y;
        EXPECT_EQ(box, c.box) << c.orbit.x << "," << c.orbit.y;
    }
}

TEST(SystemGeometry, AFrameRowGrowsWithTheViewAndAColumnFacesTheStar) {
    SystemVisit visit = VisitWith({{1024, 0, -1024, 0}, {3000, 3000, 0, 2}}, kWholeSystemScale);
    PlanetRecord& small = visit.planets[0];
    PlanetRecord& giant = visit.planets[1];
    PlanetRecord moon{.x = -35, .y = 0, .parent = &giant};
    const struct {
        const PlanetRecord* body;
        std::uint8_t kind;
        int scale;
        int size;
        int index;
    } cases[] = {
        {&small, kSmall, 8192, kSystemViewSize, 0},
        {&small, kSmall, 4096, kSystemViewSize, 0},
        {&small, kSmall, 2048, kSystemViewSize, 16},
        {&small, kSmall, 1024, kSystemViewSize, 32},
        {&giant, kGasGiant, 8192, kSystemViewSize, 2 * 16 + 4},
        {&giant, kGasGiant, 1024, kSystemViewSize, 4 * 16 + 4},
        {&giant, kGasGiant, 3000, 4 * kSystemViewSize, 5 * 16 + 4},
        // A moon is lit as its planet is, whatever its own place.
        {&moon, kSmall, 2, 2, 2 * 16 + 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlanetFrameIndex(*c.body, c.kind, c.scale, c.size), c.index) << c.scale << " " << c.size;
}

TEST(SystemGeometry, ArtificialBodiesTakeTheirOwnFramesAndTheStarItsScalesFrame) {
    ViewArt frames;
    SystemVisit visit = VisitWith({{1024, 0, -1024, 255}, {2048, 0, 2048, 254}, {4096, 0, 4096, 200}}, 2048);
    visit.star.type = 2;
    Frame* kept = Frame_AtIndex(frames.art().planets, 7);
    visit.planets[2].frame = kept;
    PlaceOuterBodies(visit, frames.art());
    EXPECT_EQ(Frame_Index(visit.planets[0].frame), kArtificialBodyFrame);
    EXPECT_EQ(Frame_GetFrameSet(visit.planets[0].frame), frames.background);
    EXPECT_EQ(Frame_Index(visit.planets[1].frame), kArtificialBodyWithDataFrame);
    EXPECT_EQ(visit.planets[2].frame, kept);
    EXPECT_EQ(Frame_Index(visit.star.frame), 4);

    const struct {
        int scale;
        int offset;
    } suns[] = {{8192, 0}, {4096, 1}, {2048, 2}, {1024, 2}};
    for (const auto& c : suns)
        EXPECT_EQ(SunFrameIndex(1, c.scale), 1 + c.offset) << c.scale;
}

TEST(SystemGeometry, MoonsCircleTheMiddleOfTheInnerView) {
    ViewArt frames;
    SystemVisit visit = VisitWith({{3000, 3000, 0, 2}}, kWholeSystemScale);
    PlanetRecord& planet = visit.planets[0];
    planet.moonCount = 2;
    visit.moons[0] = {.type = 0, .orbitRadius = 35, .x = 0, .y = -35, .parent = &planet};
    visit.moons[1] = {.type = 1, .orbitRadius = 95, .x = 95, .y = 0, .parent = &planet};
    visit.currentBody = &planet;
    planet.displayPosition = {7, 7};
    PlaceInnerBodies(visit, frames.art());
    EXPECT_EQ(planet.displayPosition, (Point{7, 7})) << "the big planet is drawn in the middle, not moved";
    EXPECT_EQ(Frame_Index(planet.frame), 5 * 16 + 4);
    EXPECT_EQ(visit.moons[0].displayPosition, (Point{121, 113 - 17}));
    EXPECT_EQ(visit.moons[1].displayPosition, (Point{121 + 95, 113}));
    EXPECT_EQ(Frame_Index(visit.moons[1].frame), 3 * 16 + 4);
}

TEST(SystemGeometry, TheDrawingChainRunsFromTheTopOfTheViewDown) {
    SystemVisit visit =
        VisitWith({{1000, 0, 500, 0}, {2000, 0, -2000, 0}, {3000, 3000, 0, 0}, {4000, 0, -100, 0}}, kWholeSystemScale);
    SortDrawOrder(visit);
    std::vector<int> chain{visit.firstInDrawOrder};
    for (int index = visit.firstInDrawOrder; index != visit.lastInDrawOrder;) {
        index = index < 0 ? visit.star.nextInDrawOrder : visit.planets[static_cast<std::size_t>(index)].nextInDrawOrder;
        chain.push_back(index);
        ASSERT_LE(chain.size(), 5U);
    }
    // The star's y is 0, as is that of planet 2: equal ys are not exchanged with each other.
    EXPECT_EQ(chain, (std::vector<int>{1, 3, -1, 2, 0}));
}

} // namespace
