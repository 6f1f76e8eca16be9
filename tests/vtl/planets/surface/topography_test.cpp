/*
 * Runs the steps that shape an elevation map one at a time: fault lines, ellipses, wrap repair,
 * dither, storms, bands and the final levelling of relief. A test fills a TestMap with one value,
 * seeds the shared generator if the step draws from it, and then inspects the cells. Cells are
 * signed bytes, so several tests start near 127 to see whether a step wraps or holds back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "support/random.h"
#include "vtl/planets/surface/relief.h"
#include "vtl/planets/surface/topography.h"

namespace {

/// A map of its own, filled with one value.
struct TestMap {
    explicit TestMap(std::int8_t value = 0, int width = kSurfaceMapWidth, int height = kSurfaceMapHeight)
        : cells(static_cast<std::size_t>(width * height), value), map{cells, width, height} {}
    // Has to stay ahead of map, which is a view of this vector: members are constructed in the
    // order of their declaration.
    std::vector<std::int8_t> cells;
    ElevationMap map;
};

TEST(Topography, EachFaultLineRaisesOneWrappingBandOfEveryRowAndLowersTheRest) {
    Random_seed(4242);
    TestMap test;
    DeltaTopography(1, test.map, {{}, {kSurfaceMapWidth, kSurfaceMapHeight}}, 3);
    for (int y = 0; y < kSurfaceMapHeight; ++y) {
        // Counting round the row, one band gives two changes and a row all at one height gives
        // none. More than two would mean a second band.
        int changes = 0; // between raised and lowered, around the row
        for (int x = 0; x < kSurfaceMapWidth; ++x) {
            const int cell = test.map.at(x, y);
            ASSERT_TRUE(cell == 3 || cell == -3) << x << ", " << y;
            changes += cell != test.map.at((x + 1) % kSurfaceMapWidth, y) ? 1 : 0;
        }
        EXPECT_LE(changes, 2) << "row " << y;
    }
}

// Worked out by hand from two draws of seed 2: a step of -3 (the first draw is even), and line A from column 2 to 5
// and line B from 7 to 11 over the four rows, B walking faster. Each row lowers the cells from A up to B, round the
// right edge, and raises the rest.
TEST(Topography, ASmallMapTakesItsOneFaultLineAsDrawn) {
    Random_seed(2);
    TestMap test{0, 8, 4};
    DeltaTopography(1, test.map, {{}, {8, 4}}, 3);
    // In the first row A is at 2 and B at 7, so columns 2 to 6 are lowered. In the last row A is
    // at 5 and B at 11, which is column 3 of eight, so 5, 6, 7, 0, 1 and 2 are lowered.
    const std::vector<std::int8_t> expected{
        3,  3,  -3, -3, -3, -3, -3, 3,  //
        3,  3,  3,  -3, -3, -3, -3, -3, //
        -3, 3,  3,  3,  -3, -3, -3, -3, //
        -3, -3, -3, 3,  3,  -3, -3, -3, //
    };
    EXPECT_EQ(test.cells, expected);
}

TEST(Topography, FaultLinesNeverWrap) {
    Random_seed(7);
    // A single raise by 5 would take 126 to 131, which wraps to -125. Forty honest lowerings reach
    // only -74, so a wrapped cell falls below the bound.
    TestMap test{126};
    DeltaTopography(40, test.map, {{}, {kSurfaceMapWidth, kSurfaceMapHeight}}, 5);
    EXPECT_TRUE(std::ranges::all_of(test.cells, [](std::int8_t v) { return v >= 126 - 5 * 40; }));
    EXPECT_TRUE(std::ranges::any_of(test.cells, [](std::int8_t v) { return v != 126; }));
}

TEST(Topography, AnEllipseHasARimAroundItsInsideAndStaysInItsRect) {
    const struct {
        Rect rect;
    } cases[] = {{{{10, 10}, {18, 18}}}, {{{3, 4}, {9, 9}}}, {{{50, 20}, {31, 12}}}, {{{0, 0}, {5, 5}}}};
    for (const auto& c : cases) {
        TestMap test;
        // Rim cells get 1 and inner cells 100. They are added, which on a map of zeros leaves just
        // these values.
        DeltaEllipse(c.rect, test.map, 1, 100, false);
        // The halves are rounded down and the ellipse reaches that far on both sides of its
        // centre. An extent of 18 at column 10 gives a half of 9 and centre 19, so columns 10 to
        // 28; an extent of 9 at column 3 gives 3 to 11.
        const int a = c.rect.extent.width / 2;
        const int b = c.rect.extent.height / 2;
        const int cx = c.rect.corner.x + a;
        const int cy = c.rect.corner.y + b;
        for (int y = 0; y < kSurfaceMapHeight; ++y) {
            std::vector<int> row;
            for (int x = 0; x < kSurfaceMapWidth; ++x) {
                if (test.map.at(x, y) != 0) {
                    ASSERT_LE(std::abs(x - cx), a) << x << ", " << y;
                    row.push_back(x);
                }
                // Rows mirror about the centre row.
                if (const int mirror = 2 * cy - y; mirror >= 0 && mirror < kSurfaceMapHeight) {
                    ASSERT_EQ(test.map.at(x, y), test.map.at(x, mirror)) << x << ", " << y;
                }
            }
            const bool inside = y >= c.rect.corner.y && y <= c.rect.corner.y + 2 * b;
            ASSERT_EQ(!row.empty(), inside) << "row " << y;
            if (row.empty())
                continue;
            // The distance from first to last column equals the number of cells only if the row
            // has no gap.
            EXPECT_EQ(row.back() - row.front() + 1, static_cast<int>(row.size())) << "one span in row " << y;
            EXPECT_EQ(test.map.at(row.front(), y), 1);
            EXPECT_EQ(test.map.at(row.back(), y), 1);
            EXPECT_EQ(row.front() + row.back(), 2 * cx);
        }
        EXPECT_EQ(test.map.at(cx - a, cy), 1);
        EXPECT_EQ(test.map.at(cx, cy), 100) << "the centre is inside";
        EXPECT_EQ(test.map.at(cx, c.rect.corner.y), 1) << "the top row is rim";
    }
}

TEST(Topography, ClearingSetsTheEllipseAndAdditionsWrap) {
    TestMap test{50};
    // With the last argument true the old 50 is replaced: 9 inside, 7 on the rim, and the cell
    // just left of the ellipse keeps its value.
    DeltaEllipse({{20, 20}, {11, 11}}, test.map, 7, 9, true);
    EXPECT_EQ(test.map.at(25, 25), 9);
    EXPECT_EQ(test.map.at(20, 25), 7);
    EXPECT_EQ(test.map.at(19, 25), 50);
    TestMap high{120};
    // 120 + 16 is 136, which as a signed byte is 136 - 256 = -120.
    DeltaEllipse({{20, 20}, {11, 11}}, high.map, 16, 16, false);
    EXPECT_EQ(high.map.at(25, 25), -120);
}

TEST(Topography, CellsThatWrappedAreRepairedToTheGroundAroundThem) {
    TestMap test{120};
    // -125 is what 131 becomes in a signed byte. Ten such cells are a minority of the first row,
    // so 120 still counts as the ground.
    for (int x = 30; x < 40; ++x)
        test.map.at(x, 0) = -125; // a rim pushed past 127
    test.map.at(5, 40) = -126;
    test.map.at(6, 40) = -127;
    RepairTopographyWrap(test.map);
    EXPECT_TRUE(std::ranges::all_of(test.cells, [](std::int8_t v) { return v == 120; }));

    // When most of the first row lies beyond the wrap, that side is the ground.
    TestMap wrapped{-120};
    for (int x = 0; x < 20; ++x)
        wrapped.map.at(x, 0) = 120;
    RepairTopographyWrap(wrapped.map);
    EXPECT_TRUE(std::ranges::all_of(wrapped.cells, [](std::int8_t v) { return v == -120; }));
}

TEST(Topography, DitherAddsMinusThreeToFourWithOneDrawForFourCells) {
    Random_seed(99);
    TestMap test;
    DitherTopography(test.map);
    // Random_seed returns the state it replaces, so this line reads where the dither stopped and
    // also goes back to its start.
    const std::uint32_t after = Random_seed(99);
    // Rounded up, since a last group of fewer than four cells still costs a draw.
    for (int i = 0; i < (kSurfaceMapCells + 3) / 4; ++i)
        Random_next();
    EXPECT_EQ(Random_seed(1), after);
    EXPECT_EQ(*std::ranges::min_element(test.cells), -3);
    EXPECT_EQ(*std::ranges::max_element(test.cells), 4);
}

/// Cells of 4-connected regions that differ from `ground`.
int CountRegions(const TestMap& test, std::int8_t ground) {
    std::vector<bool> seen(test.cells.size());
    int regions = 0;
    // Each unvisited cell off the ground starts a region, and the inner loop floods all that
    // belongs to it. Cells are marked when they are pushed, so none is pushed twice. The map's
    // edges do not join here.
    for (int start = 0; start < kSurfaceMapCells; ++start) {
        if (seen[start] || test.cells[start] == ground)
            continue;
        ++regions;
        std::vector<int> open{start};
        seen[start] = true;
        while (!open.empty()) {
            const int cell = open.back();
            open.pop_back();
            const int x = cell % kSurfaceMapWidth;
            const int y = cell / kSurfaceMapWidth;
            for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int nx = x + dx;
                const int ny = y + dy;
                const int next = ny * kSurfaceMapWidth + nx;
                // The bounds come first, so that seen is not read outside the map. Without the
                // test of nx, a step past the right edge would land on the first cell of the next
                // row.
                if (nx < 0 || ny < 0 || nx >= kSurfaceMapWidth || ny >= kSurfaceMapHeight || seen[next] ||
                    test.cells[next] == ground)
                    continue;
                seen[next] = true;
                open.push_back(next);
            }
        }
    }
    return regions;
}

TEST(Topography, StormsAreSeparateSpots) {
    for (const std::uint32_t seed : {1U, 77U, 123456U, 0x7654321U}) {
        for (const int count : {5, 8}) {
            Random_seed(seed);
            TestMap test{1}; // no level of a storm is odd
            MakeStormSpots(count, test.map);
            // Two storms that touched along an edge would flood into one region and bring the
            // count down.
            EXPECT_EQ(CountRegions(test, 1), count) << seed;
        }
    }
}

TEST(Topography, GasGiantBandsCoverEveryRowInFourLevels) {
    Random_seed(2024);
    TestMap test;
    MakeGasGiantBands(10, test.map, {{}, {kSurfaceMapWidth, kSurfaceMapHeight}}, 2);
    std::vector<int> levels(4);
    // Dividing the unsigned byte by 64 sorts the cells into four bins, 0 to 3. A bin counts as a
    // band when it holds more than a twentieth of the map.
    for (const std::int8_t cell : test.cells)
        ++levels[static_cast<std::uint8_t>(cell) / 64];
    const int bands = static_cast<int>(std::ranges::count_if(levels, [](int n) { return n > kSurfaceMapCells / 20; }));
    EXPECT_GE(bands, 2);
}

TEST(Relief, TheColumnAverageIsDividedOnceMoreByItsRows) {
    // The true average of such a map is 16, and it is divided again by the rows in the window: 16
    // rows give 1, the 8 rows at the top give 2, and 9 rows give 16 / 9 = 1. Column -1 lies off
    // the left edge and must still find cells.
    TestMap test{16};
    const struct {
        int row;
        int average;
        int rows;
    } cases[] = {{37, 1, 16}, {0, 2, 8}, {74, 1, 9}};
    for (const auto& c : cases) {
        const ColumnWindow window = ColumnWindowStats(test.map, -1, c.row);
        EXPECT_EQ(window.average, 16 / c.rows) << c.row;
        EXPECT_EQ(window.lowest, 16);
        EXPECT_EQ(window.highest, 16);
    }
}

TEST(Relief, AFlatMapLosesItsLevel) {
    for (const std::int8_t level : {std::int8_t{-40}, std::int8_t{40}}) {
        TestMap test{level};
        NormalizeRelief(test.map);
        EXPECT_TRUE(std::ranges::all_of(test.cells, [](std::int8_t v) { return v == 0; })) << int{level};
    }
}

TEST(Relief, AHillStandsAboveTheGroundAroundIt) {
    TestMap test;
    for (int y = 30; y < 40; ++y)
        for (int x = 100; x < 110; ++x)
            test.map.at(x, y) = 50;
    // The hill raises the average that is taken off, so the plain, which was at 0, ends below it.
    NormalizeRelief(test.map);
    EXPECT_GT(test.map.at(105, 35), 30);
    EXPECT_LT(test.map.at(10, 35), 0) << "the plain lies low";
}

} // namespace
