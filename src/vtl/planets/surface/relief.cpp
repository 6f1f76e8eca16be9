/*
 * Turns a map of elevations into shading relief, in place. Stretch first centres the cells on zero
 * and widens them to a fixed span; then each cell loses the level of the ground around it, which
 * NormalizeRelief builds from 17 column windows. No copy of the map is kept, so the scan order is
 * part of the result.
 */
#include "vtl/planets/surface/relief.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kReach = 8;
constexpr int kFullWeightReach = 4;
constexpr int kFullWeight = 255;

int WeightAt(int distance) {
    // Past 4 cells the weight falls by fifths: 204 at 5, 153 at 6, 102 at 7 and 51 at 8.
    return distance <= kFullWeightReach ? kFullWeight : (kReach + 1 - distance) * kFullWeight / 5;
}

void Stretch(const ElevationMap& map) {
    const auto [low, high] = std::ranges::minmax(map.cells);
    const int mid = (high + low) / 2;
    const int range = high - mid;
    if (range == 0) {
        if (high != 0)
            std::ranges::fill(map.cells, std::int8_t{0});
        return;
    }
    // Low 10 and high 50 give mid 30 and range 20, so the cells come out between -60 and 60.
    const int scale = range < 10 ? 30 : (range < 30 ? 60 : 100);
    for (std::int8_t& cell : map.cells)
        cell = static_cast<std::int8_t>((cell - mid) * scale / range);
}

} // namespace

ColumnWindow ColumnWindowStats(const ElevationMap& map, int column, int row) {
    // The remainder of a negative column is negative, hence the second one: -3 on a width of 10
    // gives 7.
    const int x = ((column % map.width) + map.width) % map.width;
    ColumnWindow window{.lowest = 127, .highest = -128};
    int weighted = 0;
    int weights = 0;
    int rows = 0;
    for (int y = std::max(row - kReach, 0); y < std::min(row + kReach, map.height); ++y) {
        const int cell = map.at(x, y);
        const int weight = WeightAt(std::abs(y - row));
        window.lowest = std::min(window.lowest, cell);
        window.highest = std::max(window.highest, cell);
        weighted += weight * cell;
        weights += weight;
        ++rows;
    }
    // The average is divided once more by the rows counted; the relief has always been made that way.
    window.average = weighted / weights / rows;
    return window;
}

void NormalizeRelief(const ElevationMap& map) {
    Stretch(map);
    for (int y = 0; y < map.height; ++y) {
        for (int x = 0; x < map.width; ++x) {
            int lowest = 127;
            int highest = -128;
            int weighted = 0;
            int weights = 0;
            for (int dx = -kReach; dx <= kReach; ++dx) {
                const ColumnWindow column = ColumnWindowStats(map, x + dx, y);
                const int weight = WeightAt(std::abs(dx));
                lowest = std::min(lowest, column.lowest);
                highest = std::max(highest, column.highest);
                weighted += weight * column.average;
                weights += weight;
            }
            // Halfway between the weighted average and the middle of the extremes: average 4,
            // lowest -20 and highest 60 give 12.
            const int level = (weighted / weights + (lowest + highest) / 2) / 2;
            std::int8_t& cell = map.at(x, y);
            cell = static_cast<std::int8_t>(cell - level);
        }
    }
}
