// The star map: its scale, its cursor, the fuel readout, the autopilot's target, the spheres and the name search.
// With VANTREL_PICTURES naming a folder, the chart at each zoom is also written there as a PNG file.

#include "vtl/travel/starmap/star_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/graphics_lock.h"
#include "tests/graphics/fixtures/png_file.h"
#include "tests/vtl/fixtures/screen_test.h"
#include "vtl/game_strings.h"
#include "vtl/screen/screen_drawing.h"
#include "vtl/screen/status_graphics.h"
#include "vtl/state/activity.h"
#include "vtl/state/fleets.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/status/screen_frame.h"
#include "vtl/status/status_line.h"
#include "vtl/travel/starmap/star_search.h"
#include "vtl/travel/stars/star_catalogue.h"

namespace {

constexpr Point kFlagship{1752, 1450};
/// Where the flight field keeps the flagship when it is at kFlagship.
constexpr std::int32_t kFlagshipFieldX = 27987;
constexpr std::int32_t kFlagshipFieldY = 164141;
constexpr Color kFuelGrey{24, 24, 24};
constexpr Color kLineBlue{33, 33, 255};

class StarMap : public ScreenTest {
protected:
    StarMap() {
        InitNewGameState();
        ActivityWord = Activity{ActivityCode::Hyperspace};
        GameState.flagship.x = kFlagshipFieldX;
        GameState.flagship.y = kFlagshipFieldY;
        GameState.flagship.fuel = 2000;
        GameState.global.location.autopilotTarget = kNoLocation;
        MapView = {};
        // No fleet is known unless a test says so, so that opening the map shows no animation first.
        for (RaceListEntry& race : GameState.global.raceList)
            race.knownStrength = 0;
        const MutexGuard graphics{GraphicsMutex};
        DrawScreenFrame();
    }
    ~StarMap() override { FreeStatusGraphics(); }

    static Color WindowPixel(Point at) {
        return ScreenPixel(kSpaceWindow.corner.x + at.x, kSpaceWindow.corner.y + at.y);
    }

    static std::vector<Color> Window() { return ScreenPixels(kSpaceWindow); }

    static void WritePicture(const std::string& name) {
        if (const char* folder = std::getenv("VANTREL_PICTURES")) {
            EXPECT_TRUE(WritePngFile(std::string{folder} + "/" + name + ".png", Picture(), ScreenWidth, 2));
        }
    }

    static RaceListEntry& RaceAt(Race race) { return *GetLinkAt(GameState.global.raceList, static_cast<int>(race)); }

    static std::string FuelText() {
        std::array<char, 64> text{};
        FormatFuelToCursor(text);
        return text.data();
    }
};

TEST_F(StarMap, TheWholeUniverseFillsTheWindowAtTheWidestZoom) {
    EXPECT_EQ(FlagshipUniversePoint(), kFlagship);
    const struct {
        int universe;
        int x;
        int y;
    } cases[] = {{0, 0, 226}, {9999, 241, 0}, {4999, 120, 113}};
    for (const auto& c : cases) {
        EXPECT_EQ(MapUniverseToScreenX(c.universe), c.x) << c.universe;
        EXPECT_EQ(MapUniverseToScreenY(c.universe), c.y) << c.universe;
    }
    // Back from a pixel lands on a point that is drawn on that same pixel, at every zoom.
    for (int zoom = 0; zoom <= kMostMapZoom; ++zoom) {
        MapView = {.zoom = zoom, .centre = {3000, 7000}};
        for (const int pixel : {0, 17, 120, 200, 226})
            EXPECT_EQ(MapUniverseToScreenY(MapScreenToUniverseY(pixel)), pixel) << zoom;
        for (const int pixel : {0, 17, 120, 241})
            EXPECT_EQ(MapUniverseToScreenX(MapScreenToUniverseX(pixel)), pixel) << zoom;
    }
}

TEST_F(StarMap, TheFuelReadoutIsTheDistanceInHundredsToATenth) {
    const struct {
        Point cursor;
        const char* text;
    } cases[] = {{{1760, 1456}, "Fuel: 0.1"},
                 {kFlagship, "Fuel: 0.0"},
                 {{1752, 2450}, "Fuel: 10.0"},
                 {{9999, 9999}, "Fuel: 118.8"}};
    for (const auto& c : cases) {
        MapView.cursor = c.cursor;
        EXPECT_EQ(FuelText(), c.text) << c.cursor.x << "," << c.cursor.y;
    }
    SetState(State::SpaceLayer, 2);
    MapView.cursor = {1760, 1456};
    EXPECT_EQ(FuelText(), "Fuel: 0.0");
}

TEST_F(StarMap, ZoomStopsAtItsEndsAndZoomingOutToTheWholeMapRecentres) {
    MapView.cursor = {1000, 2000};
    ZoomStarMap(-1);
    EXPECT_EQ(MapView.zoom, 0);
    for (int i = 0; i < 6; ++i)
        ZoomStarMap(1);
    EXPECT_EQ(MapView.zoom, kMostMapZoom);
    EXPECT_EQ(MapView.centre, (Point{1000, 2000}));
    MapView.cursor = {1200, 2100};
    ZoomStarMap(-1);
    EXPECT_EQ(MapView.zoom, 3);
    EXPECT_EQ(MapView.centre, (Point{1200, 2100}));
    MapView.zoom = 1;
    ZoomStarMap(-1);
    EXPECT_EQ(MapView.centre, kWholeMapCentre);
}

TEST_F(StarMap, TheCursorStepsOnePixelStopsAtTheEdgesAndDragsTheChartAlong) {
    DrawStarMap(kNoHighlight);
    MapView.cursor = {0, 0};
    MoveMapCursor(nullptr, -1, 1);
    EXPECT_EQ(MapView.cursor, (Point{0, 0}));
    MoveMapCursor(nullptr, 1, -1);
    EXPECT_EQ(MapScreenPoint(MapView.cursor), (Point{1, 225}));

    MapView = {.zoom = 4, .centre = {5000, 5000}, .cursor = {5000, 5000}};
    while (MapScreenPoint(MapView.cursor).x < kMapWidth - 1)
        MoveMapCursor(nullptr, 1, 0);
    EXPECT_EQ(MapView.centre, (Point{5000, 5000}));
    MoveMapCursor(nullptr, 1, 0);
    EXPECT_EQ(MapView.centre, MapView.cursor);
    EXPECT_GT(MapView.cursor.x, 5000);
}

TEST_F(StarMap, TheLineToTheTargetIsDottedFromOneStepAway) {
    std::vector<Point> pixels;
    const Point from = MapScreenPoint(kFlagship);
    MapView.cursor = {};
    const Point target{MapScreenToUniverseX(from.x + 10), kFlagship.y};
    ASSERT_EQ(MapScreenPoint(target), (Point{from.x + 10, from.y}));
    PlotAutopilotLine(
        target, [](Point pixel, void* out) { static_cast<std::vector<Point>*>(out)->push_back(pixel); }, &pixels);
    const std::vector<Point> expected{
        {from.x + 1, from.y}, {from.x + 3, from.y}, {from.x + 5, from.y}, {from.x + 7, from.y}, {from.x + 9, from.y}};
    EXPECT_EQ(pixels, expected);
}

TEST_F(StarMap, TheFuelRangeIsACircleOfTheFuelsUnitsAndMayHoldTheWholeWindow) {
    DrawStarMap(kNoHighlight);
    const Point flagship = MapScreenPoint(kFlagship);
    const int radius = MapUniverseToScreenX(kFlagship.x + 2000) - flagship.x;
    EXPECT_EQ(WindowPixel({flagship.x + radius - 2, flagship.y + 3}), kFuelGrey);
    EXPECT_NE(WindowPixel({flagship.x + radius + 2, flagship.y + 3}), kFuelGrey);

    // A full load of the largest tanks, seen at the closest zoom, is far wider than 16 bits can say.
    GameState.flagship.fuel = 161000;
    MapView = {.zoom = kMostMapZoom, .centre = {9000, 9000}};
    DrawStarMap(kChartOnly);
    DrawStarMap(kNoHighlight);
    EXPECT_EQ(WindowPixel({1, 1}), kFuelGrey);
    EXPECT_EQ(WindowPixel({kMapWidth - 2, kMapHeight - 2}), kFuelGrey);
}

TEST_F(StarMap, AKeyCutsTheSpheresAnimationShortAndTheFleetsStillEndUpTrue) {
    RaceListEntry& race = RaceAt(Race::Kapreth);
    race.knownStrength = 1;
    race.knownPosition = {1000, 1000};
    race.position = {9000, 9000};
    race.strength = 900;
    player.wait(50).tap(SDLK_SPACE);
    const Ticks spent = TicksOf([] { AnimateKnownFleets(); });
    EXPECT_EQ(race.knownPosition, race.position);
    EXPECT_EQ(race.knownStrength, 900);
    EXPECT_LT(spent, 10 * kTicksPerSecond);
}

TEST_F(StarMap, QuasispaceShowsItsOwnStarsWithoutSpheresOrFuel) {
    SetState(State::SpaceLayer, 2);
    player.wait(2000).then([] {
        const std::vector<Color> window = Window();
        EXPECT_NE(std::ranges::count(window, Color{0, 66, 0}), 0);
        EXPECT_EQ(std::ranges::count(window, kFuelGrey), 0);
        WritePicture("star-map-quasispace");
    });
    player.wait(3000).tap(SDLK_ESCAPE);
    PlayOnGameThread([] { EXPECT_FALSE(RunStarMap()); });
}

TEST_F(StarMap, SelectOnTheFlagshipsOwnPointClearsTheTargetAndElsewhereSetsIt) {
    const struct {
        int stepsRight;
        bool targetSet;
    } cases[] = {{0, false}, {6, true}};
    for (const auto& c : cases) {
        GameState.global.location.autopilotTarget = kNoLocation;
        Point chosen{};
        bool played = false;
        player.wait(500).tap(SDLK_RIGHT, c.stepsRight).wait(300).tap(SDLK_RETURN).then([&] {
            chosen = MapView.cursor;
        });
        player.wait(500).then([&] { played = true; }).tap(SDLK_ESCAPE);
        PlayOnGameThread([&] { EXPECT_EQ(RunStarMap(), c.targetSet) << c.stepsRight; });
        EXPECT_TRUE(played);
        const Point expected = c.targetSet ? chosen : kNoLocation;
        EXPECT_EQ(GameState.global.location.autopilotTarget, expected) << c.stepsRight;
        if (c.targetSet) {
            EXPECT_GT(chosen.x, kFlagship.x);
        }
    }
}

TEST_F(StarMap, TheCursorSnapsToTheLargestStarOrThePortalUnderIt) {
    DrawStarMap(kNoHighlight);
    std::array<char, 256> shown{};
    const StarRecord& star = StarCatalogue()[40];
    MapView.cursor = {static_cast<std::int16_t>(star.x + 1), star.y};
    ASSERT_EQ(MapScreenPoint(MapView.cursor), MapScreenPoint({star.x, star.y}));
    UpdateCursorStarName(shown);
    const StarRecord* under = nullptr;
    for (const StarRecord* near = FindStarNear(nullptr, {star.x, star.y}, 75, 75); near != nullptr;
         near = FindStarNear(near, {star.x, star.y}, 75, 75))
        if (MapScreenPoint({near->x, near->y}) == MapScreenPoint({star.x, star.y}) &&
            (under == nullptr || StarSizeOf(*near) >= StarSizeOf(*under)))
            under = near;
    ASSERT_NE(under, nullptr);
    EXPECT_EQ(MapView.cursor, (Point{under->x, under->y}));
    std::array<char, kStarNameSize> name{};
    BuildStarName(*under, name);
    EXPECT_STREQ(shown.data(), name.data());

    // Nothing under the cursor: it keeps to its pixel.
    MapView.cursor = {1, 9998};
    UpdateCursorStarName(shown);
    EXPECT_EQ(MapScreenPoint(MapView.cursor), MapScreenPoint({1, 9998}));

    SetState(State::PortalOpen, 1);
    MapView.cursor = {440, 6370};
    UpdateCursorStarName(shown);
    EXPECT_EQ(MapView.cursor, (Point{438, 6372}));
    EXPECT_STREQ(shown.data(), GameText(GameString::QuasispaceStarName));
}

TEST_F(StarMap, TheZoomKeysStepThroughEveryScale) {
    SetState(State::PortalOpen, 1);
    GameState.global.location.autopilotTarget = {2400, 1900};
    RaceAt(Race::Kapreth).knownStrength = RaceAt(Race::Kapreth).strength;
    RaceAt(Race::Kapreth).knownPosition = RaceAt(Race::Kapreth).position;
    std::vector<int> zooms;
    std::vector<Point> centres;
    for (int i = 0; i <= kMostMapZoom; ++i) {
        player.wait(600).then([&, i] {
            zooms.push_back(MapView.zoom);
            centres.push_back(MapView.centre);
            WritePicture("star-map-zoom-" + std::to_string(i));
        });
        player.tap(SDLK_EQUALS);
    }
    for (int i = 0; i <= kMostMapZoom; ++i)
        player.wait(600).then([&] { zooms.push_back(MapView.zoom); }).tap(SDLK_MINUS);
    player.wait(600).then([&] {
        zooms.push_back(MapView.zoom);
        centres.push_back(MapView.centre);
    });
    player.tap(SDLK_ESCAPE);
    PlayOnGameThread([] { EXPECT_TRUE(RunStarMap()); });
    const std::vector<int> expected{0, 1, 2, 3, 4, 4, 3, 2, 1, 0, 0};
    EXPECT_EQ(zooms, expected);
    ASSERT_EQ(centres.size(), 6u);
    EXPECT_EQ(centres[0], kWholeMapCentre);
    // Zooming in centres on the cursor, which starts on the target and snaps to the star there.
    EXPECT_LT(std::abs(centres[1].x - 2400) + std::abs(centres[1].y - 1900), 150);
    EXPECT_EQ(centres[5], kWholeMapCentre);
}

TEST_F(StarMap, OpeningAnimatesTheKnownSpheresToTheirTrueFleets) {
    RaceListEntry& race = RaceAt(Race::Kapreth);
    race.knownStrength = 1;
    race.knownPosition = {race.position.x - 300, race.position.y + 200};
    const int strength = race.strength;
    ASSERT_GT(strength, 0);
    bool played = false;
    player.wait(60'000).then([&] {
        played = true;
        EXPECT_EQ(race.knownPosition, race.position);
        EXPECT_EQ(race.knownStrength, strength);
        const std::vector<Color> window = Window();
        EXPECT_GT(std::ranges::count(window, SphereColor(static_cast<int>(Race::Kapreth))), 40);
        WritePicture("star-map-opening");
    });
    player.tap(SDLK_ESCAPE);
    Ticks spent = 0;
    PlayOnGameThread([&] { spent = TicksOf([] { RunStarMap(); }); });
    EXPECT_TRUE(played);
    // Each step of the walk is drawn: the animation takes a while but it does end.
    EXPECT_GT(spent, kTicksPerSecond / 2);
}

class StarNames : public StarMap {
protected:
    StarNames() { SortStarsByName(search); }

    void type(const char* text) {
        std::ranges::fill(search.typed, '\0');
        std::copy(text, text + std::strlen(text), search.typed.begin());
        FindNextStarMatch(search, true);
    }
    std::string matchName() const {
        const StarRecord* star = MatchedStar(search);
        if (star == nullptr)
            return "";
        std::array<char, kStarNameSize> name{};
        BuildStarName(*star, name);
        return name.data();
    }
    std::vector<std::string> nextNames(int count) {
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) {
            FindNextStarMatch(search, false);
            names.push_back(matchName());
        }
        return names;
    }

    StarSearch search;
};

TEST_F(StarNames, AUniqueStartFindsTheClusterThenNextCyclesThroughItsStars) {
    type("halv");
    EXPECT_EQ(matchName(), "Ara Halvenne");
    EXPECT_EQ(search.nameLength, 4);
    const std::vector<std::string> names = nextNames(3);
    EXPECT_TRUE(search.cycleCluster);
    EXPECT_EQ(names[0], "Ara Halvenne"); // the pass that finds no second cluster wraps to the first match
    EXPECT_EQ(names[1], "Belo Halvenne");
    EXPECT_EQ(names[2], "Cyra Halvenne");
}

TEST_F(StarNames, APrefixWordNarrowsTheMatchAndBlanksBelongToTheName) {
    type("Gesh  Halv");
    EXPECT_EQ(matchName(), "Gesh Halvenne");
    EXPECT_EQ(search.nameOffset, 6);
    type("Halvenne ");
    EXPECT_EQ(search.currentMatch, -1);
    type("   ");
    EXPECT_EQ(search.currentMatch, -1);
    type("Zz Halv");
    EXPECT_EQ(search.currentMatch, -1);
}

TEST_F(StarNames, SeveralMatchingClustersTakeTurnsAndWrap) {
    type("ha");
    EXPECT_EQ(matchName(), "Ara Halvenne");
    const std::vector<std::string> names = nextNames(3);
    EXPECT_FALSE(search.cycleCluster);
    const std::vector<std::string> expected{"Ara Harrowell", "Ara Halvenne", "Ara Harrowell"};
    EXPECT_EQ(names, expected);
}

TEST_F(StarMap, ATypedNameMovesTheCursorAndAbandoningItPutsTheCursorBack) {
    const Point target = GameState.global.location.autopilotTarget = {5000, 5000};
    Point start{};
    Point found{};
    player.wait(1000).then([&] { start = MapView.cursor; }).tap(SDLK_F3).wait(300).type(u"halv").wait(300).then([&] {
        found = MapView.cursor;
        WritePicture("star-map-search");
    });
    bool played = false;
    player.tap(SDLK_ESCAPE).wait(300).then([&] {
        played = true;
        EXPECT_EQ(MapView.cursor, start);
    });
    player.wait(300).tap(SDLK_ESCAPE);
    PlayOnGameThread([] { EXPECT_TRUE(RunStarMap()); });
    EXPECT_TRUE(played);
    StarSearch search;
    SortStarsByName(search);
    std::ranges::copy(std::string_view{"halv"}, search.typed.begin());
    FindNextStarMatch(search, true);
    const StarRecord* star = MatchedStar(search);
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(found, (Point{star->x, star->y}));
    EXPECT_NE(found, start);
    EXPECT_EQ(GameState.global.location.autopilotTarget, target);
}

} // namespace
