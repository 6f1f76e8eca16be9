#pragma once

// The walk over the source that the filtering scalers share. Each of them only says how one pixel becomes four.

#include <algorithm>
#include <array>

#include "graphics/sdl/scalers/color_metrics.h"
#include "graphics/sdl/scalers/scalers.h"
#include "graphics/sdl/surface.h"

/// The four output pixels of one source pixel.
struct Block {
    Pixel32 topLeft;
    Pixel32 topRight;
    Pixel32 bottomLeft;
    Pixel32 bottomRight;
};

constexpr Block FlatBlock(Pixel32 p) {
    return {p, p, p, p};
}

/// For the scalers that compare no colours by eye.
struct NoMetrics {
    static std::uint32_t yuv(Pixel32 /*pixel*/) { return 0; }
};

/// The source rows from one above the current row to two below it, and as far to the left and right of a rect. Beyond
/// the source's edges the nearest pixel is repeated, and the unused fourth byte, which blits leave in any state, is
/// cleared; so scalers need neither bounds checks nor masks. The source is no wider than the screen.
template <typename Metrics>
class SourceWindow {
public:
    /// The first advance() moves the window onto the rect's top row.
    SourceWindow(const SDL_Surface& source, const SDL_Rect& rect, const Metrics& metrics)
        : source_(source), rect_(rect), metrics_(metrics), nextRow_(rect.y - kBefore) {
        for (int row = 0; row < kRows; ++row)
            rows_[row] = &storage_[row];
        for (int row = 1; row < kRows; ++row)
            advance();
    }

    SourceWindow(const SourceWindow&) = delete;
    SourceWindow& operator=(const SourceWindow&) = delete;

    void advance() {
        std::rotate(rows_.begin(), rows_.begin() + 1, rows_.end());
        load(*rows_.back(), std::clamp(nextRow_++, 0, source_.h - 1));
    }

    /// Columns count from the rect's left edge, rows from the current one.
    Sample at(std::ptrdiff_t column, int row) const {
        const Row& samples = *rows_[row + kBefore];
        return {samples.pixels[column + kBefore], samples.yuv[column + kBefore]};
    }

private:
    static constexpr int kBefore = 1;
    static constexpr int kAfter = 2;
    static constexpr int kRows = kBefore + 1 + kAfter;
    static constexpr int kColumns = kBefore + ScreenWidth + kAfter;

    struct Row {
        std::array<Pixel32, kColumns> pixels;
        std::array<std::uint32_t, kColumns> yuv;
    };

    void load(Row& row, int y) const {
        const Pixel32 colorBits = source_.format->Rmask | source_.format->Gmask | source_.format->Bmask;
        const int left = rect_.x - kBefore;
        const int count = kBefore + rect_.w + kAfter;
        const int first = std::max(-left, 0);
        const int end = std::min(count, source_.w - left);
        const Pixel32* line = RowOf<Pixel32>(source_, y);
        Pixel32* pixels = row.pixels.data();

        std::transform(line + (left + first), line + (left + end), pixels + first,
                       [colorBits](Pixel32 p) { return p & colorBits; });
        std::fill(pixels, pixels + first, pixels[first]);
        std::fill(pixels + end, pixels + count, pixels[end - 1]);
        std::transform(pixels, pixels + count, row.yuv.data(),
                       [metrics = metrics_](Pixel32 p) { return metrics.yuv(p); });
    }

    const SDL_Surface& source_;
    SDL_Rect rect_;
    Metrics metrics_;
    int nextRow_;
    std::array<Row, kRows> storage_{};
    std::array<Row*, kRows> rows_{};
};

/// One source pixel and its surroundings; `near(dx, dy)` reaches from -1 to 2 on each axis.
template <typename Metrics>
struct Neighbourhood {
    const SourceWindow<Metrics>& window;
    std::ptrdiff_t column;
    int x;
    int y;

    Sample operator()(int dx, int dy) const { return window.at(column + dx, dy); }
};

/// Widens the rect within the source; false when nothing is left of it.
inline bool WidenWithin(const SDL_Surface& source, SDL_Rect& rect, int margin) {
    Scale_ExpandRect(rect, margin,
                     {0, 0, static_cast<Uint16>(std::min(source.w, ScreenWidth)), static_cast<Uint16>(source.h)});
    return rect.w != 0 && rect.h != 0;
}

/// Writes `blockAt(column)` for every column of the rect in source row y.
template <typename BlockAt>
void WriteBlockRow(SDL_Surface& target, SDL_Rect rect, int y, BlockAt blockAt) {
    const std::ptrdiff_t left = rect.x;
    Pixel32* top = RowOf<Pixel32>(target, 2 * y) + 2 * left;
    Pixel32* bottom = RowOf<Pixel32>(target, 2 * y + 1) + 2 * left;
    for (std::ptrdiff_t column = 0; column < rect.w; ++column) {
        const Block block = blockAt(column);
        top[2 * column] = block.topLeft;
        top[2 * column + 1] = block.topRight;
        bottom[2 * column] = block.bottomLeft;
        bottom[2 * column + 1] = block.bottomRight;
    }
}

/// Widens the rect and calls `scaleRow(window, y)` for each of its rows.
template <typename Metrics, typename ScaleRow>
void ForEachRow(const SDL_Surface& source, SDL_Rect& rect, int margin, const Metrics& metrics, ScaleRow scaleRow) {
    if (!WidenWithin(source, rect, margin))
        return;
    SourceWindow<Metrics> window{source, rect, metrics};
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
        window.advance();
        scaleRow(window, y);
    }
}

/// Widens the rect and writes `rule(neighbourhood)` for each of its pixels.
template <typename Metrics, typename Rule>
void ScaleByRule(const SDL_Surface& source, SDL_Surface& target, SDL_Rect& rect, int margin, const Metrics& metrics,
                 Rule rule) {
    ForEachRow(source, rect, margin, metrics, [&](const SourceWindow<Metrics>& window, int y) {
        WriteBlockRow(target, rect, y, [&window, rule, left = rect.x, y](std::ptrdiff_t column) {
            return rule(Neighbourhood<Metrics>{window, column, left + static_cast<int>(column), y});
        });
    });
}

/// Where two diagonals cross, the colour that is rarer around them is the thin line, and is continued. `lead` is by
/// how many the first colour outnumbers the second.
constexpr Pixel32 RarerColor(Pixel32 first, Pixel32 second, int lead) {
    if (lead == 0)
        return Average(first, second);
    return lead > 0 ? second : first;
}

struct Offset {
    int dx;
    int dy;
};

/// The eight pixels that border on the 2 x 2 square whose top left is the current pixel.
inline constexpr std::array<Offset, 8> kAroundSquare{
    {{0, -1}, {1, -1}, {2, 0}, {2, 1}, {1, 2}, {0, 2}, {-1, 1}, {-1, 0}}};
