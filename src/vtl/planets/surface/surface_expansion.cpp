#include "vtl/planets/surface/surface_expansion.h"

#include <array>
#include <cstdlib>
#include <vector>

namespace {

std::uint32_t noiseState = 0x12345678;

/// A line across a cell's 5 x 5 grid of points, from one border point to another.
struct FillSegment {
    int startColumn, startRow, endColumn, endRow, columnStep, rowStep;
};

// Each fills the 3 x 3 points inside a cell; a segment may start from points that an earlier one filled.
constexpr std::array<std::array<FillSegment, 5>, 4> kSurfaceFillPatterns{{
    {{{0, 2, 2, 0, 1, -1}, {0, 3, 3, 0, 1, -1}, {0, 4, 4, 0, 1, -1}, {1, 4, 4, 1, 1, -1}, {2, 4, 4, 2, 1, -1}}},
    {{{0, 2, 2, 4, 1, 1}, {0, 1, 3, 4, 1, 1}, {0, 0, 4, 4, 1, 1}, {1, 0, 4, 3, 1, 1}, {2, 0, 4, 2, 1, 1}}},
    {{{0, 1, 4, 1, 1, 0}, {0, 2, 4, 2, 1, 0}, {0, 3, 4, 3, 1, 0}, {-1, 0, 0, 0, 0, 0}, {-1, 0, 0, 0, 0, 0}}},
    {{{1, 0, 1, 4, 0, 1}, {2, 0, 2, 4, 0, 1}, {3, 0, 3, 4, 0, 1}, {-1, 0, 0, 0, 0, 0}, {-1, 0, 0, 0, 0, 0}}},
}};

constexpr int kGrid = kLargeMapScale + 1;
constexpr int kUnit = 256; ///< Points are kept in 1/256 of an elevation step.

/// How much noise the points between two values get.
class Roughness {
public:
    Roughness(int roughness, int spread) : steepness(spread * kUnit / 250), base(roughness * kUnit) {}

    /// The value `i` steps of `delta` beyond `start`, made uneven.
    [[nodiscard]] std::int32_t between(std::int32_t start, std::int32_t delta, int i) const {
        const std::int32_t amplitude = std::abs(delta) * steepness / kUnit + base;
        std::int32_t noise = 0;
        if (amplitude > 0)
            noise =
                static_cast<std::int32_t>(SurfaceNoiseNext() % static_cast<std::uint32_t>(amplitude)) - amplitude / 2;
        return start + i * delta + noise;
    }

    /// The three points inside an edge from one corner to the next.
    [[nodiscard]] std::array<std::int32_t, 3> edge(std::int32_t from, std::int32_t to) const {
        const std::int32_t delta = (to - from) / 3;
        return {between(from, delta, 1), between(from, delta, 2), between(from, delta, 3)};
    }

private:
    std::int32_t steepness;
    std::int32_t base;
};

using CellGrid = std::array<std::array<std::int32_t, kGrid>, kGrid>; ///< [row][column]

void FillInside(CellGrid& grid, const Roughness& rough) {
    for (const FillSegment& segment : kSurfaceFillPatterns[SurfaceNoiseNext() & 3]) {
        if (segment.startColumn < 0)
            break;
        const std::int32_t start = grid[segment.startRow][segment.startColumn];
        const std::int32_t end = grid[segment.endRow][segment.endColumn];
        const int steps = segment.endColumn != segment.startColumn ? std::abs(segment.endColumn - segment.startColumn)
                                                                   : std::abs(segment.endRow - segment.startRow);
        const std::int32_t delta = (end - start) / steps;
        for (int i = 1; i < steps; ++i)
            grid[segment.startRow + i * segment.rowStep][segment.startColumn + i * segment.columnStep] =
                rough.between(start, delta, i);
    }
}

std::int8_t ToElevation(std::int32_t value) {
    if (value >= 128 * kUnit)
        return 127;
    if (value < -128 * kUnit)
        return -128;
    return static_cast<std::int8_t>(value >> 8);
}

} // namespace

std::uint32_t SurfaceNoiseNext() {
    noiseState = noiseState == 0 ? 987U * 227U : (noiseState >> 4) * 227U;
    return noiseState;
}

void ExpandSurfaceMap(int roughness, int spread, const ElevationMap& source, const ElevationMap& target) {
    const Roughness rough{roughness, spread};
    const int width = source.width;
    const int height = source.height;
    const auto corner = [&](int x, int y) { return static_cast<std::int32_t>(source.at(x % width, y)) * kUnit; };
    // The top edges of the row of cells being filled, and the right corner of the last.
    std::vector<std::int32_t> top(static_cast<std::size_t>(kLargeMapScale * width + 1));
    for (int x = 0; x < width; ++x) {
        const auto inner = rough.edge(corner(x, 0), corner(x + 1, 0));
        top[4 * x] = corner(x, 0);
        std::copy(inner.begin(), inner.end(), top.begin() + 4 * x + 1);
    }
    top[4 * width] = corner(0, 0);
    for (int y = 0; y < height; ++y) {
        const int below = y + 1 < height ? y + 1 : y; // the last row's bottom corners repeat its top corners
        std::array<std::int32_t, 3> left = rough.edge(corner(0, y), corner(0, below));
        for (int x = 0; x < width; ++x) {
            CellGrid grid{};
            const std::int32_t bottomLeft = corner(x, below);
            const std::int32_t bottomRight = corner(x + 1, below);
            const auto bottom = rough.edge(bottomLeft, bottomRight);
            const auto right = rough.edge(top[4 * x + 4], bottomRight);
            for (int i = 0; i < kGrid; ++i)
                grid[0][i] = top[4 * x + i];
            grid[4] = {bottomLeft, bottom[0], bottom[1], bottom[2], bottomRight};
            for (int i = 0; i < 3; ++i) {
                grid[i + 1][0] = left[i];
                grid[i + 1][4] = right[i];
            }
            FillInside(grid, rough);
            for (int v = 0; v < kLargeMapScale; ++v)
                for (int u = 0; u < kLargeMapScale; ++u)
                    target.at(kLargeMapScale * x + u, kLargeMapScale * y + v) = ToElevation(grid[v][u]);
            for (int i = 0; i < kLargeMapScale; ++i)
                top[4 * x + i] = grid[4][i];
            if (x + 1 == width)
                top[4 * width] = bottomRight;
            left = right;
        }
    }
}
