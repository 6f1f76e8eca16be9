/*
 * Draws ground and clouds straight into a map that the caller owns. DeltaTopography shifts cells
 * on either side of two random lines and leaves out steps that would overflow, while ellipses,
 * bands and dither add modulo 256; RepairTopographyWrap can afterwards undo such wraps.
 * MakeGasGiantBands combines the others: it roughens each boundary with DeltaTopography, adds the
 * band levels, then calls for storms and dither. All the randomness comes from one shared
 * generator, so reordering calls or changing a loop's draws changes what follows.
 */
#include "vtl/planets/surface/topography.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "support/random.h"

namespace {

constexpr int kLowest = -128;
constexpr int kHighest = 127;
constexpr int kWrapGap = 129; ///< Neighbours this far apart have wrapped.

// Byte 0 is the lowest; the shift binds tighter than the mask, so byte 2 of 0x12345678 is 0x34.
std::uint32_t ByteOf(std::uint32_t value, int byte) {
    return value >> (8 * byte) & 0xFF;
}

/// Plain 8-bit addition, as the maps wrap.
void AddWrapping(std::int8_t& cell, int value) {
    // Going through an unsigned byte reduces the sum modulo 256: 120 + 10 becomes -126.
    cell = static_cast<std::int8_t>(static_cast<std::uint8_t>(cell + value));
}

/// Walks a line's column from one row to the next, so that it reaches its end on the last row.
class LineWalk {
public:
    // Both distances are doubled so that half a step stays whole; rowSpan must therefore be twice
    // the number of steps. From 0 to 3 in two steps, across is 6, down is 4 and error starts at
    // -3; the column goes 0, 1, 3.
    LineWalk(int start, int end, int rowSpan)
        : column(start), sign(end > start ? 1 : (end < start ? -1 : 0)), across(2 * std::abs(end - start)),
          down(rowSpan), error(-(std::max(across, down) / 2)) {}

    [[nodiscard]] int at() const { return column; }

    void step() {
        if (across > down) {
            // The error is negative on entry, because the loop leaves it below `down` and the
            // larger `across` is then taken off. At least one column is thus crossed in each step.
            do {
                column += sign;
                error += down;
            } while (error < 0);
            error -= across;
        } else {
            error += across;
            if (error >= 0) {
                column += sign;
                error -= down;
            }
        }
    }

private:
    int column;
    int sign;
    int across;
    int down;
    int error;
};

void ShiftUnlessOutOfRange(std::int8_t& cell, int step) {
    if (const int shifted = cell + step; shifted >= kLowest && shifted <= kHighest)
        cell = static_cast<std::int8_t>(shifted);
}

/// The half-widths of the ellipse's rows by their distance from the centre row, by the midpoint method.
std::vector<int> EllipseHalfWidths(int a, int b) {
    std::vector<int> half(static_cast<std::size_t>(b) + 1, 0);
    const std::int64_t a2 = static_cast<std::int64_t>(a) * a;
    const std::int64_t b2 = static_cast<std::int64_t>(b) * b;
    std::int64_t x = 0;
    std::int64_t y = b;
    // Several x can fall on one row while the outline is flat, so the widest is kept.
    const auto note = [&] { half[static_cast<std::size_t>(y)] = std::max(half[static_cast<std::size_t>(y)], int(x)); };
    // Decisions in quarters, so that they stay whole.
    std::int64_t d = 4 * b2 - 4 * a2 * b + a2;
    // Along the flat part x moves by one each time and y follows when the decision says so; the
    // steep part below swaps the roles. For a = b = 2 the half-widths come out as 2, 2, 1 from the
    // centre outwards.
    while (2 * b2 * x < 2 * a2 * y) {
        ++x;
        if (d < 0) {
            d += 4 * (2 * b2 * x + b2);
        } else {
            --y;
            d += 4 * (2 * b2 * x - 2 * a2 * y + b2);
        }
        note();
    }
    // The decision is set up afresh for the point half a column right and one row down, again
    // times four.
    d = b2 * (2 * x + 1) * (2 * x + 1) + 4 * a2 * (y - 1) * (y - 1) - 4 * a2 * b2;
    while (y > 0) {
        --y;
        if (d > 0) {
            d += 4 * (a2 - 2 * a2 * y);
        } else {
            ++x;
            d += 4 * (2 * b2 * x - 2 * a2 * y + a2);
        }
        note();
    }
    // The centre row spans the full width even when b is 0 and neither loop runs.
    half[0] = a;
    return half;
}

/// One row of an ellipse: the cells beyond `inside` cells from the centre are its rim.
void EllipseRow(const ElevationMap& map, int row, int centre, int half, int inside, int rim, int inner, bool clear) {
    if (row < 0 || row >= map.height)
        return;
    for (int offset = -half; offset <= half; ++offset) {
        const int column = centre + offset;
        // Ellipses are clipped at the map's sides; they don't wrap around as the delta lines do.
        if (column < 0 || column >= map.width)
            continue;
        std::int8_t& cell = map.at(column, row);
        if (clear)
            cell = 0;
        AddWrapping(cell, std::abs(offset) > inside ? rim : inner);
    }
}

// Rects that merely touch don't overlap: columns 0..3 and a rect starting at column 4 are apart.
bool Overlaps(const Rect& one, const Rect& other) {
    return one.corner.x < other.corner.x + other.extent.width && other.corner.x < one.corner.x + one.extent.width &&
           one.corner.y < other.corner.y + other.extent.height && other.corner.y < one.corner.y + one.extent.height;
}

Rect Shrunk(const Rect& rect) {
    return {{rect.corner.x + 1, rect.corner.y + 1}, {rect.extent.width - 2, rect.extent.height - 2}};
}

/// Drawn from the first of a storm's draws: mostly small, one in eight middling, one in 32 large.
int StormHeight(std::uint32_t draw) {
    // Of the 32 sizes, 0 gives heights 18..35, 1 to 4 give 9..17, and the rest give 5..8, as a 4
    // is turned into 8.
    const std::uint32_t size = draw >> 24 & 0x1F;
    const std::uint32_t level = ByteOf(draw, 2);
    int height = 0;
    if (size == 0)
        height = static_cast<int>(level % 18 + 18);
    else if (size <= 4)
        height = static_cast<int>(level % 9 + 9);
    else
        height = static_cast<int>((draw >> 16 & 3) + 4);
    return height == 4 ? 8 : height;
}

} // namespace

void DeltaTopography(int lines, const ElevationMap& map, const Rect& rect, int step) {
    const int width = rect.extent.width;
    const int height = rect.extent.height;
    // The second line's offset is taken modulo width - 1, so a width of 1 would divide by zero.
    // Returning here also uses up no draws.
    if (width < 2 || height < 1)
        return;
    const int rowSpan = 2 * height - 2;
    int signedStep = step;
    for (int line = 0; line < lines; ++line) {
        // The coin turns the sign left by the line before; it doesn't choose a sign outright.
        if ((Random_next() & 1) == 0)
            signedStep = -signedStep;
        const std::uint32_t ends = Random_next();
        const int a0 = static_cast<int>(ByteOf(ends, 0) % static_cast<std::uint32_t>(width));
        const int a1 = static_cast<int>(ByteOf(ends, 1) % static_cast<std::uint32_t>(width));
        // Line B ends 1 to width - 1 columns right of line A. With width 10, a0 = 9 and a byte of
        // 20, b0 is 12, and the first row raises columns 9, 0 and 1.
        const int b0 = a0 + 1 + static_cast<int>(ByteOf(ends, 2) % static_cast<std::uint32_t>(width - 1));
        const int b1 = a1 + 1 + static_cast<int>(ByteOf(ends, 3) % static_cast<std::uint32_t>(width - 1));
        LineWalk lineA{a0, a1, rowSpan};
        LineWalk lineB{b0, b1, rowSpan};
        for (int row = 0; row < height; ++row) {
            // Line B may lie up to a whole width beyond line A, so columns are taken around the width.
            const int raised = std::clamp(lineB.at() - lineA.at(), 0, width);
            for (int i = 0; i < width; ++i) {
                const int column = rect.corner.x + (lineA.at() + i) % width;
                ShiftUnlessOutOfRange(map.at(column, rect.corner.y + row), i < raised ? signedStep : -signedStep);
            }
            // No step follows the last row. At height 1 rowSpan is 0, and a step between different
            // columns would never end.
            if (row + 1 < height) {
                lineA.step();
                lineB.step();
            }
        }
    }
}

void DeltaEllipse(const Rect& rect, const ElevationMap& map, int rim, int inner, bool clear) {
    if (rect.extent.width <= 0 || rect.extent.height <= 0)
        return;
    const int a = rect.extent.width / 2;
    const int b = rect.extent.height / 2;
    const int centreColumn = rect.corner.x + a;
    const int centreRow = rect.corner.y + b;
    const std::vector<int> half = EllipseHalfWidths(a, b);
    int previous = -1; // the top and bottom rows are all rim
    for (int distance = b; distance >= 0; --distance) {
        const int width = half[static_cast<std::size_t>(distance)];
        // The rim covers what sticks out beyond the next row outwards, and at least the outermost
        // cell on each side.
        const int inside = std::min(previous, width - 1);
        EllipseRow(map, centreRow - distance, centreColumn, width, inside, rim, inner, clear);
        // The centre row is its own mirror image; drawing it twice would add the values twice when
        // nothing is cleared.
        if (distance != 0)
            EllipseRow(map, centreRow + distance, centreColumn, width, inside, rim, inner, clear);
        previous = width;
    }
}

void DitherTopography(const ElevationMap& map) {
    std::uint32_t draw = 0;
    // A last group of fewer than four cells still costs a whole draw: 10 cells take 3.
    for (std::size_t i = 0; i < map.cells.size(); ++i) {
        if (i % 4 == 0)
            draw = Random_next();
        AddWrapping(map.cells[i], 4 - static_cast<int>(ByteOf(draw, static_cast<int>(i % 4)) & 7));
    }
}

void RepairTopographyWrap(const ElevationMap& map) {
    if (map.cells.empty())
        return;
    // The first row tells which side of the wrap most of the ground lies on.
    std::array<int, 2> counted{};
    std::array<int, 2> first{};
    int group = 0;
    for (int x = 0; x < map.width - 1; ++x) {
        if (x > 0 && std::abs(map.at(x, 0) - map.at(x - 1, 0)) >= kWrapGap)
            group ^= 1;
        if (counted[group]++ == 0)
            first[group] = map.at(x, 0);
    }
    // The scan starts from the first value seen on the larger side, so a row that begins with
    // wrapped cells gets those repaired too; a tie goes to the second side.
    int reference = counted[0] > counted[1] ? first[0] : first[1];
    for (std::int8_t& cell : map.cells) {
        if (std::abs(cell - reference) >= kWrapGap)
            cell = static_cast<std::int8_t>(reference);
        // The repaired value becomes the reference, so a whole wrapped run is pulled back: 120,
        // -126, -125, 118 becomes 120, 120, 120, 118.
        reference = cell;
    }
}

void MakeGasGiantBands(int bands, const ElevationMap& map, const Rect& rect, int step) {
    constexpr int kMostBands = 25;
    constexpr int kStripRows = 5;
    constexpr int kLines = 50;
    bands = std::clamp(bands, 1, kMostBands);
    const int rows = rect.extent.height;
    const int bandRows = rows / bands;
    const int spare = rows % bands;
    // Spreads the spare rows evenly. With 75 rows and 10 bands, a band has 7 rows and 5 are spare:
    // the nominal ends run 7, 15, 22, 30 and so on up to 75.
    int share = bands / 2;
    int level = 32 + 64 * static_cast<int>(Random_next() & 3);
    int boundary = 0;
    int top = 0;
    for (int band = 1; band <= bands; ++band) {
        const std::uint32_t draw = Random_next();
        top += bandRows;
        share -= spare;
        if (share < 0) {
            ++top;
            share += bands;
        }
        int end = rows;
        if (band < bands) {
            // The boundary strays around its nominal end; for bands of 7 rows it lies from 3 above
            // to 1 below. The modulus needs bands of at least 3 rows.
            end = top + bandRows / 2 - static_cast<int>(ByteOf(draw, 2) % static_cast<std::uint32_t>(bandRows - 2)) - 2;
            DeltaTopography(kLines, map, {{rect.corner.x, rect.corner.y + end - 2}, {rect.extent.width, kStripRows}},
                            step);
        }
        for (int y = boundary; y < end; ++y)
            for (int x = 0; x < rect.extent.width; ++x)
                AddWrapping(map.at(rect.corner.x + x, rect.corner.y + y), level);
        // Modulo 256 this moves a quarter of the range down or up: 32 becomes 224 or 96, so
        // neighbouring bands never share a level.
        level = (level - 64 - 128 * static_cast<int>(draw & 1)) & 0xFF;
        boundary = end;
    }
    // Storms clear the ovals they draw, so dither has to come after them to reach those cells.
    MakeStormSpots(5 + static_cast<int>(Random_next() & 3), map);
    DitherTopography(map);
}

void MakeStormSpots(int count, const ElevationMap& map) {
    constexpr int kApart = 4;
    constexpr int kSwirl = 6;
    std::vector<Rect> placed;
    for (int spot = count - 1; spot >= 0; --spot) {
        Rect rect;
        std::uint32_t shape = 0;
        bool clear = false;
        while (!clear) {
            const int height = StormHeight(Random_next());
            shape = Random_next();
            // Width runs from height to 2 * height - 1, at most 69 by 35, and the map must be
            // larger than that both ways for the remainders below. The same bytes serve again for
            // the position and the eye's level.
            const int width = height + static_cast<int>(ByteOf(shape, 0) % static_cast<std::uint32_t>(height));
            rect = {{static_cast<int>(ByteOf(shape, 1) % static_cast<std::uint32_t>(map.width - width)),
                     static_cast<int>(ByteOf(shape, 0) % static_cast<std::uint32_t>(map.height - height))},
                    {width, height}};
            const Rect around{{rect.corner.x - kApart, rect.corner.y - kApart},
                              {width + 2 * kApart, height + 2 * kApart}};
            clear = std::ranges::none_of(placed, [&](const Rect& other) { return Overlaps(around, other); });
        }
        // Kept at full size, before the shrinking below, since later storms are measured against
        // it.
        placed.push_back(rect);
        DeltaEllipse(rect, map, kSwirl, kSwirl, false);
        const int eye = static_cast<int>(ByteOf(shape, 1) & 0xD4);
        rect = Shrunk(rect);
        DeltaEllipse(rect, map, eye, eye, true);
        rect = Shrunk(rect);
        for (const int rise : {2, 4}) {
            // More than 2 cells each way leaves at least one after shrinking, so the last,
            // brightest level always has somewhere to go.
            if (rect.extent.width > 2 && rect.extent.height > 2) {
                DeltaEllipse(rect, map, eye + rise, eye + rise, true);
                rect = Shrunk(rect);
            }
        }
        DeltaEllipse(rect, map, eye + 8, eye + 8, true);
    }
}
