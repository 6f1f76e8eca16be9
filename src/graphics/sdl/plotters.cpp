/*
 * Reads, writes and blends single pixels, and draws lines, filled rectangles and blits one pixel
 * at a time through a plotter that the caller passes in. The getters choose a function by the
 * canvas's bytes per pixel, so a loop makes that choice once and not for every pixel. Each loop
 * first cuts its shape to the clip rectangle of the canvas it draws on, because the plotters index
 * the pixel rows without any check. The two blending plotters share one routine that works on a
 * channel at a time.
 */
#include "graphics/sdl/plotters.h"

#include "graphics/sdl/surface.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kChannelMax = 255;

template <int Bytes>
uint32_t GetPixel(const PGX_Canvas& canvas, int x, int y) {
    // Starting from zero matters because fewer than four bytes may be copied. Copying exactly
    // Bytes bytes keeps a 3-byte read out of the next pixel, and memcpy needs no alignment.
    uint32_t pixel = 0;
    std::memcpy(&pixel, RowOf<uint8_t>(canvas, y) + static_cast<ptrdiff_t>(x) * Bytes, Bytes);
    return pixel;
}

template <int Bytes>
void PutPixel(PGX_Canvas& canvas, int x, int y, uint32_t pixel) {
    std::memcpy(RowOf<uint8_t>(canvas, y) + static_cast<ptrdiff_t>(x) * Bytes, &pixel, Bytes);
}

template <class Function>
Function ForPixelSize(const PGX_Canvas& canvas, const std::array<Function, 4>& functions) {
    const size_t bytes = canvas.format->BytesPerPixel;
    // The lower bound has to be tested first: bytes is unsigned, so 0 - 1 would wrap to a huge
    // index.
    return bytes >= 1 && bytes <= functions.size() ? functions[bytes - 1] : nullptr;
}

/// Replaces each colour channel of a pixel by mix(its value, that of the pixel drawn).
template <class Mix>
void MixChannels(PGX_Canvas& canvas, int x, int y, uint32_t drawn, Mix mix) {
    uint32_t& pixel = RowOf<uint32_t>(canvas, y)[x];
    const auto channel = [&](int shift) {
        // The inner casts drop the higher channels that the shift leaves behind. The outer one
        // keeps only a byte, so mix must return 0 to 255 or its result wraps.
        const auto mixed = static_cast<uint8_t>(mix(static_cast<uint8_t>(pixel >> shift), //
                                                    static_cast<uint8_t>(drawn >> shift)));
        return uint32_t{mixed} << shift;
    };
    const SDL_PixelFormat& format = *canvas.format;
    // The pixel is overwritten only after all three channels have been read from it. Bits outside
    // the colour channels become 0, which is why PGX_GetPlotFn offers no mixing plotter for a
    // canvas with alpha.
    pixel = channel(format.Rshift) | channel(format.Gshift) | channel(format.Bshift);
}

Rect ClipOf(const PGX_Canvas& canvas) {
    return {{canvas.clip_rect.x, canvas.clip_rect.y}, {canvas.clip_rect.w, canvas.clip_rect.h}};
}

struct FloatPoint {
    float x;
    float y;
};

struct FloatBounds {
    float left;
    float top;
    float right;
    float bottom;
};

/// The edges that the point lies beyond.
int PGX_LineOutcode(FloatPoint point, const FloatBounds& bounds) {
    // The comparisons are strict, so a point on an edge counts as inside. A point beyond a corner
    // gets two bits.
    return (point.y > bounds.bottom ? kClipBottom : 0) | (point.y < bounds.top ? kClipTop : 0) |
           (point.x > bounds.right ? kClipRight : 0) | (point.x < bounds.left ? kClipLeft : 0);
}

/// Where the line through a and b meets one of the edges in the outcode.
FloatPoint CrossEdge(FloatPoint a, FloatPoint b, int outcode, const FloatBounds& bounds) {
    // A point beyond a corner is cut at the top or bottom first and at the side on a later call.
    // With bounds 0 to 4 both ways, the end of (0,0)-(10,5) moves to (8,4) and then to (4,2). The
    // divisor is not zero, because the caller has ruled out both ends lying beyond the same edge.
    if ((outcode & (kClipTop | kClipBottom)) != 0) {
        const float y = (outcode & kClipBottom) != 0 ? bounds.bottom : bounds.top;
        return {a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y};
    }
    const float x = (outcode & kClipRight) != 0 ? bounds.right : bounds.left;
    return {x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)};
}

/// Calls plot(major, minor) for each pixel of a line that is at least as long on its major axis as on the other.
template <class Plot>
void WalkLine(int major, int minor, int majorEnd, int minorEnd, Plot plot) {
    const int majorStep = majorEnd < major ? -1 : 1;
    const int minorStep = minorEnd < minor ? -1 : 1;
    const int twiceMajor = 2 * std::abs(majorEnd - major);
    const int twiceMinor = 2 * std::abs(minorEnd - minor);
    plot(major, minor);
    // The sign of the error tells when the minor axis must step. From (0,0) to (4,2) it runs 0,
    // -4, 0, -4, which plots (0,0), (1,1), (2,1), (3,2) and (4,2). A line of one point never
    // enters the loop.
    for (int error = twiceMinor - twiceMajor / 2; major != majorEnd; error += twiceMinor) {
        if (error >= 0) {
            error -= twiceMajor;
            minor += minorStep;
        }
        major += majorStep;
        plot(major, minor);
    }
}

} // namespace

GetPixelFn PGX_GetPixelFn(const PGX_Canvas& canvas) {
    return ForPixelSize<GetPixelFn>(canvas, {GetPixel<1>, GetPixel<2>, GetPixel<3>, GetPixel<4>});
}

PutPixelFn PGX_PutPixelFn(const PGX_Canvas& canvas) {
    return ForPixelSize<PutPixelFn>(canvas, {PutPixel<1>, PutPixel<2>, PutPixel<3>, PutPixel<4>});
}

PlotFn PGX_GetPlotFn(const PGX_Canvas& canvas, DrawKind kind) {
    if (canvas.format->BytesPerPixel != kTrueColorBytes)
        return nullptr;
    switch (kind) {
    case DrawKind::Replace:
        return PGX_PlotReplace;
    case DrawKind::Additive:
        return HasAlpha(canvas) ? nullptr : PGX_PlotAdditive;
    case DrawKind::Alpha:
        return HasAlpha(canvas) ? nullptr : PGX_PlotAlpha;
    }
    return nullptr;
}

void PGX_PlotReplace(PGX_Canvas& canvas, int x, int y, uint32_t pixel, int /*factor*/) {
    RowOf<uint32_t>(canvas, y)[x] = pixel;
}

void PGX_PlotAdditive(PGX_Canvas& canvas, int x, int y, uint32_t pixel, int factor) {
    MixChannels(canvas, x, y, pixel, [factor](int old, int drawn) {
        // The sum can pass 255 and would wrap in the byte cast: at factor 128, a drawn 200 adds
        // 100, and on an old 180 the total of 280 is held at 255.
        return std::clamp(old + (factor == kFullStrength ? drawn : (factor * drawn) >> 8), 0, kChannelMax);
    });
}

void PGX_PlotAlpha(PGX_Canvas& canvas, int x, int y, uint32_t pixel, int factor) {
    // Otherwise the old value moves towards the drawn one by factor / 256: at factor 128, 100
    // under 200 becomes 150. The result lies between the two values, so it needs no clamp.
    if (factor == kFullStrength)
        PGX_PlotReplace(canvas, x, y, pixel, factor);
    else
        MixChannels(canvas, x, y, pixel,
                    [factor](int old, int drawn) { return old + ((factor * (drawn - old)) >> 8); });
}

void PGX_AdjustDrawMode(DrawMode& mode, const PGX_Canvas& canvas, Color& color) {
    if (mode.kind == DrawKind::Replace && !HasAlpha(canvas) && color.a != kOpaque) {
        mode = {DrawKind::Alpha, color.a};
        // The alpha now acts as the factor; left in the colour as well, it could be applied twice.
        color.a = kOpaque;
    }
}

const BlendTable& PGX_InitBlendTable() {
    static const BlendTable table = [] {
        BlendTable products;
        // Adding half of 256 before the division rounds to nearest. 255 x 255 gives 65153 / 256 =
        // 254, so multiplying by 255 does not quite keep a value.
        for (size_t a = 0; a < products.size(); ++a)
            for (size_t b = 0; b < products.size(); ++b)
                products[a][b] = static_cast<uint8_t>((a * b + products.size() / 2) / products.size());
        return products;
    }();
    return table;
}

bool PGX_ClipLineFloat(int& x1, int& y1, int& x2, int& y2, const Rect& clip) {
    const auto real = [](int value) { return static_cast<float>(value); };
    const FloatBounds bounds{real(clip.corner.x), real(clip.corner.y), real(clip.right()), real(clip.bottom())};
    FloatPoint a{real(x1), real(y1)};
    FloatPoint b{real(x2), real(y2)};

    // Four cuts settle any line, but rounding can bounce one that grazes a corner between two edges for ever.
    constexpr int kMaxCuts = 8;
    for (int cuts = 0; cuts < kMaxCuts && !clip.empty(); ++cuts) {
        const int codeA = PGX_LineOutcode(a, bounds);
        const int codeB = PGX_LineOutcode(b, bounds);
        // A shared bit means that both ends lie beyond the same edge, so no part of the line can
        // be visible.
        if ((codeA & codeB) != 0)
            return false;
        if (codeA != 0) {
            a = CrossEdge(a, b, codeA, bounds);
        } else if (codeB != 0) {
            b = CrossEdge(a, b, codeB, bounds);
        } else {
            x1 = static_cast<int>(a.x);
            y1 = static_cast<int>(a.y);
            x2 = static_cast<int>(b.x);
            y2 = static_cast<int>(b.y);
            return true;
        }
    }
    // Reached with an empty clip, or when the cuts run out before both ends are inside.
    return false;
}

bool PGX_ClipRectToClip(Rect& rect, const Rect& clip) {
    return IntersectRect(rect, clip, rect) != 0;
}

bool PGX_ClipBlitRects(Extent sourceSize, Rect& rect, const Rect& clip, Point& at) {
    // The shift turns source coordinates into target ones, so both cuts can be made on the source
    // rect, and the target point follows at the end. A rect at (-5,0) drawn at (10,10) has shift
    // (15,10); once cut to start at (0,0), it lands at (15,10).
    const Point shift = at - rect.corner;
    if (!PGX_ClipRectToClip(rect, {{0, 0}, sourceSize}) ||
        !PGX_ClipRectToClip(rect, {clip.corner - shift, clip.extent}))
        return false;
    at = rect.corner + shift;
    return true;
}

void PGX_PlotLine(int x1, int y1, int x2, int y2, uint32_t pixel, PlotFn plot, int factor, PGX_Canvas& canvas) {
    if (!PGX_ClipLineFloat(x1, y1, x2, y2, ClipOf(canvas)))
        return;
    // WalkLine needs the longer axis first. For steep lines the coordinates go in swapped, and the
    // lambda's parameters swap them back.
    if (std::abs(y2 - y1) < std::abs(x2 - x1))
        WalkLine(x1, y1, x2, y2, [&](int x, int y) { plot(canvas, x, y, pixel, factor); });
    else
        WalkLine(y1, x1, y2, x2, [&](int y, int x) { plot(canvas, x, y, pixel, factor); });
}

void PGX_PlotFillRect(const Rect& rect, uint32_t pixel, PlotFn plot, int factor, PGX_Canvas& canvas) {
    Rect area = rect;
    if (!PGX_ClipRectToClip(area, ClipOf(canvas)))
        return;
    // right() and bottom() are the last column and row inside the rect, hence <=.
    for (int y = area.corner.y; y <= area.bottom(); ++y)
        for (int x = area.corner.x; x <= area.right(); ++x)
            plot(canvas, x, y, pixel, factor);
}

void PGX_PlotBlit(const PGX_Canvas& source, const Rect& rect, PlotFn plot, int factor, PGX_Canvas& target, Point at) {
    Rect area = rect;
    if (!PGX_ClipBlitRects(WholeOf(source).extent, area, ClipOf(target), at))
        return;
    const GetPixelFn getPixel = PGX_GetPixelFn(source);
    for (int y = 0; y < area.extent.height; ++y) {
        for (int x = 0; x < area.extent.width; ++x) {
            // Both positions are in range after the cut. Going through a Color lets the source and
            // target have different pixel formats.
            const uint32_t pixel = getPixel(source, area.corner.x + x, area.corner.y + y);
            if (!IsTransparent(source, pixel))
                plot(target, at.x + x, at.y + y, PixelOfColor(target, ColorOfPixel(source, pixel)), factor);
        }
    }
}
