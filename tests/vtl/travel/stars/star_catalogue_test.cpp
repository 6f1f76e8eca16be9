/*
 * Checks the star table, the search in it and the names built from it against fixed expected
 * values. Small helpers view the table as two spans, hyperspace first and quasispace after one
 * sentinel slot, and hand out references into the table, so tests can compare addresses with what
 * FindStarNear returns. The search is judged against a plain scan of the same span. Tests that
 * need texts, fonts or a new game hold a HeadlessGame. The last test drives the planet generator
 * through the global CurrentStar and the random seed.
 */
#include "vtl/travel/stars/star_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "graphics/context.h"
#include "graphics/display.h"
#include "graphics/font.h"
#include "tests/vtl/fixtures/headless_game.h"
#include "vtl/core_content.h"
#include "vtl/game_strings.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"

namespace {

constexpr int kLastStar = kHyperspaceStarCount - 1;
// Index kHyperspaceStarCount itself holds a sentinel, so with 502 hyperspace stars (0 to 501) the
// quasispace stars begin at 503.
constexpr int kFirstQuasispaceStar = kHyperspaceStarCount + 1;

// The number is an index into the whole catalogue, sentinels included, and is not checked. The
// reference points into the table itself, which the address comparisons below depend on.
const StarRecord& StarAt(int number) {
    return StarCatalogue()[static_cast<size_t>(number)];
}

std::span<const StarRecord> HyperspaceStars() {
    return StarCatalogue().first(kHyperspaceStarCount);
}

std::span<const StarRecord> QuasispaceStars() {
    return StarCatalogue().subspan(kFirstQuasispaceStar, kQuasispaceStarCount);
}

// A star's index in the catalogue with the values expected there. Numbers must not repeat in the
// list, while a special value may, as 42 does.
struct GivenStar {
    int number;
    int x;
    int y;
    int special;
};

// The stars that the story places; the ten of system 42 in the order that its generator counts them.
constexpr GivenStar kGivenStars[] = {
    {82, 1752, 1450, 1},   {16, 2908, 269, 2},    {118, 4221, 1986, 3},  {114, 3345, 1931, 4},  {222, 2416, 3687, 5},
    {293, 4000, 5437, 6},  {63, 9333, 937, 7},    {68, 1559, 993, 8},    {116, 3352, 1940, 9},  {153, 3654, 2587, 10},
    {198, 2354, 3291, 11}, {353, 1578, 6668, 12}, {392, 5875, 7729, 13}, {427, 2582, 8507, 14}, {493, 9159, 9745, 15},
    {316, 1978, 5968, 16}, {133, 742, 2268, 17},  {228, 4125, 3770, 18}, {304, 9645, 5791, 19}, {497, 333, 9812, 20},
    {174, 9469, 2806, 21}, {474, 8500, 9372, 22}, {441, 2776, 8673, 23}, {136, 6395, 2312, 24}, {154, 3721, 2619, 25},
    {234, 5937, 3937, 26}, {409, 562, 8000, 27},  {496, 5704, 9795, 28}, {313, 6200, 5935, 29}, {125, 2104, 2083, 30},
    {129, 6291, 2208, 31}, {157, 6008, 2631, 32}, {124, 6479, 2062, 33}, {166, 6354, 2729, 34}, {42, 522, 525, 35},
    {442, 8630, 8693, 36}, {467, 7414, 9124, 37}, {21, 4923, 294, 38},   {98, 4333, 1687, 39},  {150, 3713, 2537, 40},
    {421, 2535, 8358, 41}, {220, 229, 3666, 43},  {151, 3587, 2566, 44}, {45, 6858, 577, 45},   {62, 4681, 916, 42},
    {187, 6020, 2979, 42}, {274, 7416, 5083, 42}, {364, 8625, 7000, 42}, {381, 395, 7458, 42},  {400, 2836, 7857, 42},
    {418, 5437, 8270, 42}, {440, 7666, 8666, 42}, {445, 8534, 8797, 42}, {462, 9960, 9042, 42},
};

TEST(StarCatalogue, HoldsTheGivenStarsAtTheirNumbersAndMakesUpOnlyOrdinaryOnes) {
    std::set<int> given;
    for (const GivenStar& g : kGivenStars) {
        SCOPED_TRACE(g.number);
        given.insert(g.number);
        EXPECT_EQ(StarAt(g.number).x, g.x);
        EXPECT_EQ(StarAt(g.number).y, g.y);
        EXPECT_EQ(StarAt(g.number).special, g.special);
    }
    // Fails when a number is listed twice, since the set would then be smaller than the list.
    ASSERT_EQ(given.size(), 54U);

    // So the given stars that follow each other, such as 62 and 63 or 440 to 442, keep no made-up star between them.
    int below = 35;
    // Walks the table with the y of the last given star in hand, so a made-up star is held between
    // its nearest given neighbours. Stars 17 to 20, for example, must lie between y 269 of star 16
    // and y 294 of star 21.
    for (int n = 0; n < kHyperspaceStarCount; ++n) {
        if (given.contains(n)) {
            below = StarAt(n).y;
            continue;
        }
        // There is no given star above those after 497, so their limit is 9979, the y of the last
        // star.
        const auto above = given.upper_bound(n);
        EXPECT_EQ(StarAt(n).special, 0) << n;
        EXPECT_GE(StarAt(n).y, below) << n;
        EXPECT_LE(StarAt(n).y, above == given.end() ? 9979 : StarAt(*above).y) << n;
    }
}

TEST(StarCatalogue, IsSortedByYBetweenItsSentinels) {
    // The two spaces are checked apart because y starts again after the first sentinel: 9979,
    // 19998, then 4580. Equal neighbours pass, and a later test needs such a pair.
    EXPECT_TRUE(std::ranges::is_sorted(HyperspaceStars(), {}, &StarRecord::y));
    EXPECT_TRUE(std::ranges::is_sorted(QuasispaceStars(), {}, &StarRecord::y));
    for (const int sentinel : {kHyperspaceStarCount, kCatalogueSize - 1}) {
        const StarRecord& s = StarAt(sentinel);
        // At 19998 a sentinel lies beyond the y of every star in either space.
        EXPECT_EQ(std::tie(s.x, s.y, s.type, s.special, s.prefix, s.name), std::make_tuple(19998, 19998, 0, 0, 0, 0))
            << sentinel;
    }
}

TEST(StarCatalogue, MadeUpStarsKeepToTheWindowsThatTheirNumbersLeave) {
    // Each window follows from given neighbours or an end of the table. Star 115 stands alone
    // between 114 and 116, which leaves it y 1931 to 1940.
    const struct {
        int first;
        int last;
        int low;
        int high;
    } windows[] = {{0, 15, 35, 269}, {498, 501, 9812, 9979}, {115, 115, 1931, 1940}, {152, 152, 2566, 2587}};
    for (const auto& w : windows)
        for (int n = w.first; n <= w.last; ++n) {
            EXPECT_GE(StarAt(n).y, w.low) << n;
            EXPECT_LE(StarAt(n).y, w.high) << n;
        }
    EXPECT_EQ(StarAt(0).y, 35);
    EXPECT_EQ(StarAt(kLastStar).y, 9979);

    // The extremes of y are simply the first and last star, but x is in no order and needs a
    // search.
    const auto [left, right] = std::ranges::minmax(HyperspaceStars(), {}, &StarRecord::x);
    EXPECT_EQ(left.x, 62);
    EXPECT_EQ(right.x, 9960);
    EXPECT_EQ(StarAt(462).x, 9960);
}

TEST(StarCatalogue, ColoursAndSizesComeInTheirNumbers) {
    // There are more slots than values expected, so the trailing zeros prove that no star has
    // those values, and at() throws for one beyond the array.
    std::array<int, 8> colors{};
    std::array<int, 4> sizes{};
    for (const StarRecord& star : HyperspaceStars()) {
        EXPECT_EQ(star.type & 7, 7) << StarNumber(star);
        ++colors.at(static_cast<size_t>(StarColor(star)));
        ++sizes.at(static_cast<size_t>(StarSizeOf(star)));
    }
    // Both lists add up to 502, one entry for each hyperspace star.
    EXPECT_EQ(colors, (std::array{85, 102, 102, 105, 53, 55, 0, 0}));
    EXPECT_EQ(sizes, (std::array{469, 24, 9, 0}));
    EXPECT_NE(StarColor(StarAt(16)), 2) << "its system keeps planets that such a star cannot have";
}

TEST(StarCatalogue, NoTwoStarsShareTheFlagshipsReach) {
    // A pair fails only when x and y are both within 5. Stars 114 and 116 are close but pass,
    // being 7 apart in x and 9 in y.
    for (int a = 0; a < kHyperspaceStarCount; ++a)
        for (int b = a + 1; b < kHyperspaceStarCount; ++b)
            EXPECT_FALSE(std::abs(StarAt(a).x - StarAt(b).x) <= 5 && std::abs(StarAt(a).y - StarAt(b).y) <= 5)
                << a << " and " << b;
    // No star but 82 may lie in this rectangle around its place at 1752, 1450.
    for (const StarRecord& star : HyperspaceStars())
        if (star.x >= 1750 && star.x <= 1765 && star.y >= 1445 && star.y <= 1457) {
            EXPECT_EQ(StarNumber(star), 82);
        }
}

TEST(StarCatalogue, QuasispaceHoldsItsSixteenStarsAndTheWayOutLast) {
    const std::pair<int, int> places[] = {
        {4760, 4580}, {5020, 4600}, {4680, 4640}, {5160, 4660}, {5060, 4740}, {4580, 4920}, {4920, 4920}, {4760, 4960},
        {4480, 5040}, {4660, 5140}, {5200, 5140}, {5300, 5280}, {5440, 5320}, {4880, 5380}, {5200, 5400}, {6134, 5900}};
    for (int i = 0; i < kQuasispaceStarCount; ++i) {
        const StarRecord& star = QuasispaceStars()[i];
        EXPECT_EQ((std::pair<int, int>{star.x, star.y}), places[i]) << i;
        // The last star's type differs from the others in the single bit 0x20.
        EXPECT_EQ(star.type, i == kQuasispaceStarCount - 1 ? 0xA7 : 0x87) << i;
        // All sixteen share name 132, one past the highest name number allowed to a hyperspace
        // star.
        EXPECT_EQ(std::tie(star.special, star.prefix, star.name), std::make_tuple(0, 0, 132)) << i;
    }
}

TEST(StarCatalogue, EveryStarHasAUniqueNameThatFitsTheScreens) {
    const HeadlessGame game;
    std::map<int, int> prefixed;
    std::set<std::pair<int, int>> names;
    for (const StarRecord& star : HyperspaceStars()) {
        EXPECT_LE(star.name, 131) << StarNumber(star);
        EXPECT_LE(star.prefix, 14) << StarNumber(star);
        EXPECT_TRUE(names.emplace(star.name, star.prefix).second) << StarNumber(star);
        // Adding 0 still makes an entry, so clusters without any prefixed star are counted too.
        prefixed[star.name] += star.prefix != 0 ? 1 : 0;
    }
    // Only prefixes 1 to 14 have texts, so a cluster with more than 14 prefixed stars could not
    // name them all differently.
    for (const auto& [name, count] : prefixed)
        EXPECT_LE(count, 14) << name;

    std::set<std::string> clusters;
    for (int n = 0; n <= 131; ++n) {
        const std::string text = GameText(GameString::FirstClusterName, n);
        EXPECT_FALSE(text.empty()) << n;
        EXPECT_TRUE(clusters.insert(text).second) << text << " names two clusters";
    }
    EXPECT_FALSE(clusters.contains(GameText(GameString::QuasispaceStarName)));
    EXPECT_STRNE(GameText(GameString::QuasispaceStarName), "");
    for (int p = 1; p <= 14; ++p)
        EXPECT_STRNE(GameText(GameString::StarPrefixBase, p), "") << p;

    const struct {
        Font* font;
        int width;
    } screens[] = {{TinyFont, 166}, {MicroFont, ScreenWidth - 78}};
    for (const auto& screen : screens) {
        Context_SetFont(screen.font);
        for (const StarRecord& star : HyperspaceStars()) {
            std::array<char, 64> name{};
            BuildStarName(star, name);
            TextRecord text{{}, name.data()};
            Rect bounds;
            // The record's count is read only after this call. A name whose bytes were not all
            // counted fails below.
            Font_TextRect(text, bounds);
            EXPECT_LE(bounds.extent.width, screen.width) << name.data();
            EXPECT_EQ(text.count, static_cast<int>(std::string{name.data()}.size())) << name.data() << " has no glyphs";
        }
    }
}

TEST(StarNames, APrefixComesFirstWithOneBlankAndTheBufferCutsTheName) {
    const HeadlessGame game;
    const std::string cluster = GameText(GameString::FirstClusterName, 5);
    const std::string prefix = GameText(GameString::StarPrefixBase, 3);
    // The third case has room for the prefix and its terminator only, so neither blank nor cluster
    // fits. A size of 1 holds just the terminator.
    const struct {
        int prefix;
        size_t size;
        std::string name;
    } cases[] = {
        {0, 64, cluster},  {3, 64, prefix + " " + cluster}, {3, prefix.size() + 1, prefix}, {3, 1, ""},
        {15, 64, cluster}, // a prefix without a text
    };
    for (const auto& c : cases) {
        const StarRecord star{.x = 1, .y = 1, .type = 7, .prefix = static_cast<std::uint8_t>(c.prefix), .name = 5};
        // Filled with 'x' so that a terminator which BuildStarName fails to write is not supplied
        // by zeroed memory. The vector has exactly the size under test.
        std::vector<char> out(c.size, 'x');
        BuildStarName(star, out);
        EXPECT_EQ(std::string{out.data()}, c.name) << c.prefix << " into " << c.size;
    }
}

/// Every star of the table in use that lies in the box, in table order, as the search should list them.
std::vector<const StarRecord*> StarsInBox(std::span<const StarRecord> table, Point point, int rx, int ry) {
    // Looks at every star and makes no use of the sorting, which keeps it independent of the
    // search it is compared with. Stars on the border of the box count as inside.
    std::vector<const StarRecord*> found;
    for (const StarRecord& star : table)
        if (std::abs(star.x - point.x) <= rx && std::abs(star.y - point.y) <= ry)
            found.push_back(&star);
    return found;
}

// Null starts the search, and each star found is handed back to get the next. The limit stops a
// search that goes round in circles: the list then ends at 601 entries, more than the table has
// stars, and the comparison fails instead of hanging.
std::vector<const StarRecord*> ListBox(Point point, int rx, int ry) {
    std::vector<const StarRecord*> found;
    for (const StarRecord* star = FindStarNear(nullptr, point, rx, ry); star && found.size() <= 600;
         star = FindStarNear(star, point, rx, ry))
        found.push_back(star);
    return found;
}

TEST(FindStarNear, ListsEveryStarOfABoxOnceInTableOrder) {
    const struct {
        Point point;
        int rx;
        int ry;
    } boxes[] = {
        {{1752, 1450}, 0, 0},         {{1755, 1452}, 5, 5},      {{1760, 1450}, 5, 5},     {{3941, 35}, 0, 0},
        {{5000, 0}, 9999, 40},        {{5000, 9999}, 9999, 300}, {{4000, 2000}, 504, 400}, {{9960, 9042}, 75, 75},
        {{5000, 5000}, 32767, 32767}, {{0, 0}, 0, 32767},        {{5000, 1940}, 9999, 9},  {{100, 5000}, 1, 1},
    };
    // The radius 32767 reaches past what a signed 16-bit coordinate can hold: 5000 + 32767 is
    // 37767. That box also covers the sentinel at 19998, yet must list just 502 stars.
    for (const auto& b : boxes) {
        SCOPED_TRACE(testing::Message() << b.point.x << "," << b.point.y << " " << b.rx << "x" << b.ry);
        EXPECT_EQ(ListBox(b.point, b.rx, b.ry), StarsInBox(HyperspaceStars(), b.point, b.rx, b.ry));
    }
    ASSERT_NE(FindStarNear(nullptr, {1752, 1450}, 0, 0), nullptr);
    EXPECT_EQ(FindStarNear(nullptr, {1752, 1450}, 0, 0)->special, 1);
    // The point is 3 and 2 away from the star, within the radius of 5. From x 1760 the distance is
    // 8, so the next search finds nothing.
    EXPECT_EQ(FindStarNear(nullptr, {1755, 1452}, 5, 5), FindStarNear(nullptr, {1752, 1450}, 0, 0));
    EXPECT_EQ(FindStarNear(nullptr, {1760, 1450}, 5, 5), nullptr);
    EXPECT_EQ(ListBox({5000, 5000}, 32767, 32767).size(), 502U) << "never the sentinel";
}

TEST(FindStarNear, ListsStarsOfEqualYInTableOrder) {
    // Takes the first pair of equal y. No star before it shares that y, so it must also head the
    // list found for the row.
    int tie = -1;
    for (int n = 0; n + 1 < kHyperspaceStarCount && tie < 0; ++n)
        if (StarAt(n).y == StarAt(n + 1).y)
            tie = n;
    ASSERT_GE(tie, 0) << "the catalogue has no two stars of one y";
    const Point row{5000, StarAt(tie).y};
    const auto found = ListBox(row, 9999, 0);
    ASSERT_GE(found.size(), 2U);
    EXPECT_EQ(found, StarsInBox(HyperspaceStars(), row, 9999, 0));
    EXPECT_EQ(found[0], &StarAt(tie));
}

TEST(FindStarNear, SearchesOnlyQuasispaceWhileTheFlagshipIsThere) {
    const HeadlessGame game;
    ClearGameState();
    // FindStarNear picks its span by this state: 3 selects the quasispace stars, and 1 below
    // selects hyperspace again.
    SetState(State::SpaceLayer, 3);
    const Point middle{5000, 5000};
    EXPECT_EQ(ListBox(middle, 9999, 9999), StarsInBox(QuasispaceStars(), middle, 9999, 9999));
    EXPECT_EQ(ListBox(middle, 9999, 9999).size(), 16U);
    // Going on from the last star must end the search, not yield the sentinel behind it.
    EXPECT_EQ(FindStarNear(&QuasispaceStars().back(), middle, 9999, 9999), nullptr);
    EXPECT_EQ(FindStarNear(nullptr, {1752, 1450}, 0, 0), nullptr);
    EXPECT_EQ(FindStarNear(&StarAt(82), middle, 9999, 9999), nullptr) << "a star of the other space";
    EXPECT_EQ(FindStarNear(nullptr, {4760, 4580}, 0, 0), &QuasispaceStars().front());

    SetState(State::SpaceLayer, 1);
    EXPECT_EQ(FindStarNear(nullptr, {1752, 1450}, 0, 0), &StarAt(82));
    // The layer is global, and other tests here search without setting it first.
    ClearGameState();
}

TEST(StarCatalogue, ANewGameBeginsAtTheHomeStar) {
    const HeadlessGame game;
    InitNewGameState();
    // Compares addresses: CurrentStar must point into the catalogue, not at a copy of the star.
    EXPECT_EQ(CurrentStar, &StarAt(82));
    FreeGameQueues();
}

} // namespace

#include <cstdio>

#include "support/log.h"
#include "support/random.h"
#include "vtl/starsystem/default_bodies.h"
#include "vtl/starsystem/system_visit.h"

namespace {

TEST(StarCatalogue, EveryStarPlacesItsPlanetsWithoutCrowding) {
    // The fallback is noticed by what it logs, so the log goes to a temporary file that must stay
    // empty.
    std::FILE* log = std::tmpfile();
    ASSERT_NE(log, nullptr);
    std::FILE* previous = LogSetOutput(log);
    for (const StarRecord& star : HyperspaceStars()) {
        SystemVisit visit{};
        CurrentStar = &star;
        visit.star.type = static_cast<std::uint8_t>(StarSizeOf(star));
        // The seed has y in its upper 16 bits and x in the lower, so star 82 gives 0x05AA06D8. The
        // old seed comes back and is restored after the planets are placed.
        const auto caller = Random_seed(static_cast<std::uint32_t>(star.y & 0xFFFF) << 16 | (star.x & 0xFFFF));
        // One number is drawn and dropped before the planets are placed. Without this step they
        // would be made from a different part of the sequence.
        Random_next();
        DefaultPlanets(visit);
        Random_seed(caller);
    }
    CurrentStar = nullptr;
    // The former output must be back before the file is closed, or later messages would go to a
    // closed stream.
    LogSetOutput(previous);
    EXPECT_EQ(std::ftell(log), 0) << "a star needed the crowded-system fallback";
    std::fclose(log);
}

} // namespace
