// Compares each pixel with its eight neighbours, and lets the pattern of differences choose how each of the four
// output pixels is interpolated.

#include <bit>

#include "graphics/sdl/scalers/source_window.h"

namespace {

constexpr int kMargin = 1;

/// Y, U and V in fields of ten bits, wide enough to compare all three with one subtraction.
constexpr std::uint32_t Spread(const Triple<int>& yuv) {
    return static_cast<std::uint32_t>(yuv[0] << 20 | yuv[1] << 10 | yuv[2]);
}

struct HqMetrics {
    SDL_PixelFormat format;

    std::uint32_t yuv(Pixel32 pixel) const { return Spread(YuvComponents(YuvOf(pixel, format))); }
};

using Window = SourceWindow<HqMetrics>;

constexpr bool Scale_Hq_Differs(std::uint32_t a, std::uint32_t b) {
    // A field keeps its guard bit unless its difference is below minus its limit.
    constexpr std::uint32_t kGuards = Spread({512, 512, 512});
    constexpr std::uint32_t kGuardedLimits = kGuards + Spread({64, 18, 12});
    return ((kGuardedLimits + a - b) & (kGuardedLimits + b - a) & kGuards) != kGuards;
}

/// The neighbours, clockwise: each corner's diagonal lies between its two edges.
enum Neighbour : std::uint8_t { West, NorthWest, North, NorthEast, East, SouthEast, South, SouthWest };
constexpr int kNeighbours = 8;
constexpr int kCorners = 4;
constexpr std::array<Offset, kNeighbours> kOffsets{
    {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}}};

constexpr Neighbour Clockwise(int from, int steps) {
    return static_cast<Neighbour>((from + steps + kNeighbours) % kNeighbours);
}

constexpr Neighbour DiagonalOf(int corner) {
    return Clockwise(NorthWest, 2 * corner);
}

/// A bit for each neighbour that differs from the centre, then one for each corner whose two edges differ.
using Pattern = std::uint32_t;
constexpr Pattern kPatterns = 1 << (kNeighbours + kCorners);
constexpr Pattern kEdgeBits = 1 << West | 1 << North | 1 << East | 1 << South;

constexpr bool HasBit(Pattern pattern, int bit) {
    return (pattern >> bit & 1) != 0;
}

/// Named for the weights of the centre and of one or two neighbours.
enum class Kernel : std::uint8_t { Centre, Mix31, Mix211, Mix521, Mix611, Mix233, Mix1411 };

struct Mix {
    Kernel kernel = Kernel::Centre;
    Neighbour first = West;
    Neighbour second = West;
};

constexpr Pixel32 Scale_Hq_Interp(Kernel kernel, Pixel32 p, Pixel32 q, Pixel32 r) {
    switch (kernel) {
    case Kernel::Centre:
        break;
    case Kernel::Mix31:
        return Half(p) + Quarter(p) + Quarter(q);
    case Kernel::Mix211:
        return Half(p) + Quarter(q) + Quarter(r);
    case Kernel::Mix521:
        return Half(p) + Eighth(p) + Quarter(q) + Eighth(r) + EachByte(2);
    case Kernel::Mix611:
        return Half(p) + Quarter(p) + Eighth(q) + Eighth(r) + EachByte(2);
    case Kernel::Mix233:
        return Quarter(p) + Quarter(q) + Eighth(q) + Quarter(r) + Eighth(r) + EachByte(2);
    case Kernel::Mix1411:
        return Half(p) + Quarter(p) + Eighth(p) + Sixteenth(q) + Sixteenth(r) + EachByte(3);
    }
    return p;
}

/// The mix of one corner, seen on its own.
Mix CornerMix(Pattern pattern, int corner) {
    const Neighbour diagonal = DiagonalOf(corner);
    const Neighbour before = Clockwise(diagonal, -1);
    const Neighbour after = Clockwise(diagonal, 1);
    const bool diagonalDiffers = HasBit(pattern, diagonal);

    if (HasBit(pattern, before) != HasBit(pattern, after)) {
        const Neighbour alike = HasBit(pattern, before) ? after : before;
        return diagonalDiffers ? Mix{Kernel::Mix31, alike} : Mix{Kernel::Mix211, diagonal, alike};
    }
    if (!HasBit(pattern, before))
        return {Kernel::Mix211, before, after};
    if (HasBit(pattern, kNeighbours + corner))
        return diagonalDiffers ? Mix{Kernel::Centre} : Mix{Kernel::Mix31, diagonal};

    // An edge cuts off this corner: softly when the pixel sticks out, at a slant when the edge runs on to one side.
    const bool sideBefore = HasBit(pattern, Clockwise(diagonal, -2));
    const bool sideAfter = HasBit(pattern, Clockwise(diagonal, 2));
    if (std::popcount(pattern & kEdgeBits) > 2 || (sideBefore && sideAfter))
        return {diagonalDiffers ? Kernel::Mix1411 : Kernel::Mix611, before, after};
    return {sideBefore || sideAfter ? Kernel::Mix233 : Kernel::Mix211, before, after};
}

/// The mixes of the four corners, clockwise from the top left.
using Rule = std::array<Mix, kCorners>;

Rule RuleFor(Pattern pattern) {
    Rule rule;
    for (int corner = 0; corner < kCorners; ++corner)
        rule[corner] = CornerMix(pattern, corner);

    // A slanted edge also takes a little of the corner that it runs towards.
    for (int corner = 0; corner < kCorners; ++corner) {
        if (rule[corner].kernel != Kernel::Mix233)
            continue;
        const Neighbour diagonal = DiagonalOf(corner);
        const int turn = HasBit(pattern, Clockwise(diagonal, 2)) ? 1 : -1;
        rule[(corner + turn + kCorners) % kCorners] = {Kernel::Mix521, Clockwise(diagonal, turn),
                                                       Clockwise(diagonal, 3 * turn)};
    }
    return rule;
}

const std::array<Rule, kPatterns>& RuleTable() {
    static const auto table = [] {
        std::array<Rule, kPatterns> rules;
        for (Pattern pattern = 0; pattern < kPatterns; ++pattern)
            rules[pattern] = RuleFor(pattern);
        return rules;
    }();
    return table;
}

Sample NeighbourAt(const Window& window, std::ptrdiff_t column, int neighbour) {
    return window.at(column + kOffsets[neighbour].dx, kOffsets[neighbour].dy);
}

Pattern PatternAt(const Window& window, std::ptrdiff_t column) {
    const auto yuv = [&](int neighbour) { return NeighbourAt(window, column, neighbour).yuv; };
    Pattern pattern = 0;
    for (int neighbour = 0; neighbour < kNeighbours; ++neighbour)
        pattern |= Scale_Hq_Differs(window.at(column, 0).yuv, yuv(neighbour)) ? 1U << neighbour : 0;
    for (int corner = 0; corner < kCorners; ++corner) {
        const bool differ =
            Scale_Hq_Differs(yuv(Clockwise(DiagonalOf(corner), -1)), yuv(Clockwise(DiagonalOf(corner), 1)));
        pattern |= differ ? 1U << (kNeighbours + corner) : 0;
    }
    return pattern;
}

Block Interpolate(const Window& window, std::ptrdiff_t column, const Rule& rule) {
    const Pixel32 centre = window.at(column, 0).pixel;
    std::array<Pixel32, kNeighbours> around{};
    for (int neighbour = 0; neighbour < kNeighbours; ++neighbour)
        around[neighbour] = NeighbourAt(window, column, neighbour).pixel;
    const auto mixed = [&](const Mix& mix) {
        return Scale_Hq_Interp(mix.kernel, centre, around[mix.first], around[mix.second]);
    };
    const auto& [topLeft, topRight, bottomRight, bottomLeft] = rule;
    return {mixed(topLeft), mixed(topRight), mixed(bottomLeft), mixed(bottomRight)};
}

} // namespace

[[gnu::flatten]] void Scale_Hq(const SDL_Surface& source, SDL_Surface& target, SDL_Rect& rect) {
    const auto& rules = RuleTable();
    ForEachRow(source, rect, kMargin, HqMetrics{*source.format}, [&](const Window& window, int y) {
        // The patterns get a pass of their own, without branches, which the compiler runs on several pixels at once.
        std::array<Pattern, ScreenWidth> patterns;
        for (std::ptrdiff_t column = 0, width = rect.w; column < width; ++column)
            patterns[column] = PatternAt(window, column);
        WriteBlockRow(target, rect, y,
                      [&](std::ptrdiff_t column) { return Interpolate(window, column, rules[patterns[column]]); });
    });
}
