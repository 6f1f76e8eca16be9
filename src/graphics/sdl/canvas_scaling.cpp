/*
 * Scales canvases by nearest, bilinear or trilinear sampling, and works out how large the result
 * is and where its hot spot falls. The rescaling functions get their geometry from PlanRescale,
 * check the pixel formats, and only then lock the canvases and write to the top left corner of the
 * caller's target. For each axis a Stepping turns target pixels into source positions; the smooth
 * methods pair two of them in a Sampler, whose colours WriteSamples packs into 32-bit pixels. A
 * scale below 1 stretches the source over the whole target. An empty geometry is returned when
 * nothing is drawn.
 */
#include "graphics/canvas.h"
#include "graphics/sdl/plotters.h"
#include "graphics/sdl/surface.h"
#include "support/log.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

/// Source positions are in 16.16 fixed point.
constexpr int kFixedShift = 16;
// 64 bits wide, so that products with it are too: a side of 1000 pixels times kFixedOne times
// kScaleIdentity is 16,777,216,000.
constexpr int64_t kFixedOne = 1 << kFixedShift;

/// A mipmap is half size, so it stands for this scale.
constexpr int kMipmapScale = kScaleIdentity / 2;

/// What one side of a picture measures and where its hot spot lies: in pixels, or in 1/256 of them.
struct Side {
    int64_t size = 0;
    int64_t hot = 0;
};

// Together with Vertical this picks one axis, so that all the arithmetic on sizes and hot spots is
// written once and run for each.
Side Horizontal(Extent size, Point hot) {
    return {size.width, hot.x};
}

Side Vertical(Extent size, Point hot) {
    return {size.height, hot.y};
}

using SideOf = Side (*)(Extent, Point);

/// A canvas to be scaled, with its hot spot.
struct Picture {
    // Null stands for a mipmap that does not exist. ExactSide checks for it before it calls side,
    // which needs a canvas.
    const PGX_Canvas* canvas;
    Point hotSpot;

    Side side(SideOf sideOf) const { return sideOf(WholeOf(*canvas).extent, hotSpot); }
};

/// The source's part of 256 in a trilinear blend; the mipmap has the rest.
int SourceShare(int scale) {
    // Runs from 0 at half size to 256 at full size; a scale of 192 gives 128, an even blend.
    return 2 * scale - kScaleIdentity;
}

/// In 1/256 pixels.
Side ExactSide(const Picture& source, const Picture& mipmap, int scale, SideOf sideOf) {
    const Side full = source.side(sideOf);
    if (mipmap.canvas == nullptr)
        return {full.size * scale, full.hot * scale};
    const Side half = mipmap.side(sideOf);
    // Blends the measures as the colours are blended, so that the size passes smoothly from the
    // mipmap's to the source's. For sides of 10 and 5 at scale 192 this gives 5 * 128 + 5 * 256 =
    // 1920, or 7.5 pixels.
    const auto between = [&](int64_t a, int64_t b) { return (a - b) * SourceShare(scale) + b * kScaleIdentity; };
    return {between(full.size, half.size), between(full.hot, half.hot)};
}

/// Smooth scaling rounds the hot spot up, and the size covers the partly covered pixels.
Side WholePixels(Side exact, ScaleMethod method) {
    if (method != ScaleMethod::Nearest) {
        // The distance up to the next whole pixel, which the mask can find because kScaleIdentity
        // is a power of two. A size of 1280 with the hot spot at 128 gets a shift of 128, and so
        // 1663 / 256 = 6 pixels with the hot spot at 1. Nearest scaling would cut the same figures
        // down to 5 and 0.
        const int64_t shift = -exact.hot & (kScaleIdentity - 1);
        exact = {exact.size + shift + kScaleIdentity - 1, exact.hot + shift};
    }
    return {exact.size / kScaleIdentity, exact.hot / kScaleIdentity};
}

/// Where the pixels of one target row or column lie in the source.
struct Stepping {
    // The position of target pixel 0. It may be negative, and the Sampler then reads transparency.
    int64_t start = 0;
    int64_t step = 0;

    int64_t at(int index) const { return start + step * index; }
};

Stepping NearestStepping(int sourceSize, int size) {
    constexpr int64_t kFirstSample = 0x6000;
    // Spreads the samples from the first source pixel to the last. From 10 pixels to 5 the step is
    // 2.25, and the samples start at 0.375, which picks pixels 0, 2, 4, 7 and 9. The last position
    // cannot pass the end, since the division rounds down. A single target pixel has no step,
    // which also avoids dividing by 0.
    return {kFirstSample, size < 2 ? 0 : (sourceSize - 1) * kFixedOne / (size - 1)};
}

Stepping StretchedStepping(Side source, Side target) {
    const int64_t step = source.size * kFixedOne / target.size;
    // Centres the samples, so that both ends overhang alike. From 4 pixels to 8 the step is 0.5
    // and the start (3 - 3.5) / 2 = -0.25; the last sample is at 3.25. The target size must not be
    // 0, which PlanRescale sees to.
    return {((source.size - 1) * kFixedOne - step * (target.size - 1)) >> 1, step};
}

Stepping HotSpotStepping(Side source, Side target, int64_t step) {
    // Chosen so that the target's hot spot samples exactly the source's. With hot spots at 5 and 3
    // and a step of 2 the start is -1, and index 3 lands on 5.
    return {source.hot * kFixedOne - step * target.hot, step};
}

// Copies raw pixels without decoding them, so palette indexes and key pixels come through
// unchanged. Both canvases must have pixels of this width.
template <class Pixel>
void CopyNearest(const PGX_Canvas& source, PGX_Canvas& target, Extent size) {
    const Stepping across = NearestStepping(source.w, size.width);
    const Stepping down = NearestStepping(source.h, size.height);
    for (int y = 0; y < size.height; ++y) {
        const Pixel* from = RowOf<Pixel>(source, static_cast<int>(down.at(y) >> kFixedShift));
        auto* to = RowOf<Pixel>(target, y);
        for (int x = 0; x < size.width; ++x)
            to[x] = from[across.at(x) >> kFixedShift];
    }
}

/// The four source pixels around a position, and what each counts for.
struct Neighbours {
    // In the order top left, top right, bottom left, bottom right; the weights follow the same
    // order.
    std::array<Color, 4> colors;
    std::array<int, 4> weights;
};

/// Reads a locked canvas between its pixels.
class Sampler {
public:
    // Reads no pixels yet, so a Sampler can be built before the canvas is locked. It keeps a
    // reference to the source, which must outlive it.
    Sampler(const PGX_Canvas& source, const PGX_Canvas& target, Stepping alongX, Stepping alongY)
        : canvas(source), keepsAlpha(HasAlpha(target)), across(alongX), down(alongY) {}

    /// The colour under a target pixel. For a target without alpha it comes blended onto black.
    Color sample(int targetX, int targetY) const {
        const Neighbours around = neighbours(across.at(targetX), down.at(targetY));
        // Transparent neighbours count as alpha 0, so this is also how much of the target pixel is
        // covered. If nothing is, the colours need not be worked out.
        const uint8_t alpha = weightedSum(around, &Color::a);
        if (alpha == 0)
            return kTransparent;
        if (keepsAlpha)
            return averageOfVisible(around, alpha);
        return {weightedSum(around, &Color::r), weightedSum(around, &Color::g), weightedSum(around, &Color::b), alpha};
    }

private:
    Color colorAt(int64_t x, int64_t y) const {
        // Positions just outside the canvas are normal here, since the samples overlap its edges.
        // Reading them as transparent makes the edges fade out.
        if (x < 0 || y < 0 || x >= canvas.w || y >= canvas.h)
            return kTransparent;
        const SDL_PixelFormat& format = *canvas.format;
        const auto row = static_cast<int>(y);
        // Supports the two layouts that CanSample admits: one byte per pixel with a palette, or 32
        // bits.
        const uint32_t pixel =
            format.palette != nullptr ? RowOf<uint8_t>(canvas, row)[x] : RowOf<uint32_t>(canvas, row)[x];
        if (IsTransparent(canvas, pixel))
            return kTransparent;
        if (format.palette != nullptr) {
            const SDL_Color& entry = format.palette->colors[pixel];
            return {entry.r, entry.g, entry.b};
        }
        const auto channel = [pixel](int shift) { return static_cast<uint8_t>(pixel >> shift); };
        return {channel(format.Rshift), channel(format.Gshift), channel(format.Bshift),
                HasAlpha(canvas) ? channel(format.Ashift) : kOpaque};
    }

    Neighbours neighbours(int64_t fixedX, int64_t fixedY) const {
        const int64_t x = fixedX >> kFixedShift;
        const int64_t y = fixedY >> kFixedShift;
        // The upper 8 of the 16 fraction bits are the share of the right neighbour, and their
        // complement is the left one's, so the two add up to 255. Position 1.25 gives x = 1 with
        // shares of 64 and 191. Negative positions work as well, as the shift rounds down: -0.25
        // gives x = -1 and a right share of 192.
        const auto right = static_cast<uint8_t>(fixedX >> (kFixedShift / 2));
        const auto below = static_cast<uint8_t>(fixedY >> (kFixedShift / 2));
        const auto left = static_cast<uint8_t>(~right);
        const auto above = static_cast<uint8_t>(~below);
        return {{colorAt(x, y), colorAt(x + 1, y), colorAt(x, y + 1), colorAt(x + 1, y + 1)},
                {blend[left][above], blend[right][above], blend[left][below], blend[right][below]}};
    }

    // The pointer to member lets one loop serve alpha and all three colours. The sum has to fit in
    // a byte, which depends on the weights not exceeding 255 together.
    uint8_t weightedSum(const Neighbours& around, uint8_t Color::*channel) const {
        int sum = 0;
        for (size_t i = 0; i < around.colors.size(); ++i)
            sum += blend[static_cast<size_t>(around.weights[i])][around.colors[i].*channel];
        return static_cast<uint8_t>(sum);
    }

    /// Transparent neighbours thin the result out, but must not darken it.
    static Color averageOfVisible(const Neighbours& around, uint8_t alpha) {
        int total = 0;
        int red = 0;
        int green = 0;
        int blue = 0;
        for (size_t i = 0; i < around.colors.size(); ++i) {
            const Color color = around.colors[i];
            // Leaves invisible neighbours out of the divisor as well as the sums. If a red of 200
            // and a transparent pixel weigh 127 each, the result is 127 * 200 / 127 = 200 and not
            // about half of it; the alpha passed in carries the thinning.
            const int weight = color.a != 0 ? around.weights[i] : 0;
            total += weight;
            red += weight * color.r;
            green += weight * color.g;
            blue += weight * color.b;
        }
        const auto average = [total](int sum) { return static_cast<uint8_t>(sum / std::max(total, 1)); };
        return {average(red), average(green), average(blue), alpha};
    }

    const PGX_Canvas& canvas;
    const BlendTable& blend = PGX_InitBlendTable();
    bool keepsAlpha;
    Stepping across;
    Stepping down;
};

/// Writes colorAt(x, y) to each pixel of the target's corner.
template <class ColorAt>
void WriteSamples(PGX_Canvas& target, Extent size, ColorAt colorAt) {
    constexpr int kHalfCovered = 127;
    constexpr int kNearlyOpaque = 248;
    const SDL_PixelFormat& format = *target.format;
    // A target with alpha can show any coverage, so only alpha 0 is cleared. Without alpha a pixel
    // is either drawn or not, and it takes more than half coverage, 128 or above, to be drawn.
    const int threshold = HasAlpha(target) ? 0 : kHalfCovered;
    // Uncovered pixels get the key where the target has one, so that they stay transparent.
    const uint32_t clear = IsKeyed(target) ? format.colorkey : 0;
    for (int y = 0; y < size.height; ++y) {
        auto* row = RowOf<uint32_t>(target, y);
        for (int x = 0; x < size.width; ++x) {
            const Color color = colorAt(x, y);
            // Lifts alphas of 249 and more to fully opaque, so that small losses in the weights do
            // not leave solid areas slightly see-through.
            const uint32_t alpha = color.a > kNearlyOpaque ? kOpaque : color.a;
            row[x] = color.a <= threshold
                         ? clear
                         : uint32_t{color.r} << format.Rshift | uint32_t{color.g} << format.Gshift |
                               uint32_t{color.b} << format.Bshift | (alpha << format.Ashift & format.Amask);
        }
    }
}

Color MixLevels(Color full, Color half, int share, bool keepsAlpha) {
    const auto mix = [share](int a, int b) {
        // With a share of 128, values of 200 and 100 mix to 150. The clamp keeps the result within
        // a byte for shares outside 0 to 256.
        return static_cast<uint8_t>(std::clamp<int>(b + ((share * (a - b)) >> 8), 0, kOpaque));
    };
    Color mixed{mix(full.r, half.r), mix(full.g, half.g), mix(full.b, half.b)};
    // The colour of a fully transparent sample means nothing and would tint the edge, so the other
    // level's colour is used alone. The alpha is still mixed, which is why it is set last: opaque
    // red over a transparent half at share 128 stays red, with alpha 127.
    if (keepsAlpha && (full.a == 0 || half.a == 0))
        mixed = full.a == 0 ? half : full;
    mixed.a = mix(full.a, half.a);
    return mixed;
}

/// What a rescale will draw, unless the target is too small for it or there is nothing to draw.
std::optional<ScaledGeometry> PlanRescale(const char* function, const Picture& source, const Picture& mipmap,
                                          const PGX_Canvas& target, int scale, ScaleMethod method) {
    // When stretching, the geometry is the target's whole extent and the hot spot is reported as
    // (0, 0).
    const ScaledGeometry geometry = scale < 1
                                        ? ScaledGeometry{WholeOf(target).extent, {}}
                                        : PGX_DrawCanvas_ScaledGeometry(source.canvas, source.hotSpot, mipmap.canvas,
                                                                        mipmap.hotSpot, scale, method);
    if (geometry.size.width > target.w || geometry.size.height > target.h) {
        LogPrint(LogLevel::Warning,
                 "%s: Tried to scale image to size %d %d when dest_canvas has only dimensions of %d %d! Failing.",
                 function, geometry.size.width, geometry.size.height, target.w, target.h);
        return std::nullopt;
    }
    // An empty source or result is no error and gives no warning. Past this point the later
    // divisions by the size are sound.
    if (Rect{{}, geometry.size}.empty() || WholeOf(*source.canvas).empty())
        return std::nullopt;
    return geometry;
}

int BytesOf(const PGX_Canvas* canvas) {
    return canvas->format->BytesPerPixel;
}

bool CanSample(const PGX_Canvas* canvas) {
    return canvas->format->palette != nullptr || BytesOf(canvas) == kTrueColorBytes;
}

/// A sampler that puts the picture's hot spot on the geometry's and advances by stepFor(side), or that stretches it.
template <class StepFor>
Sampler SamplerFor(const Picture& picture, const PGX_Canvas& target, const ScaledGeometry& geometry, int scale,
                   StepFor stepFor) {
    const auto along = [&](SideOf sideOf) {
        const Side from = picture.side(sideOf);
        const Side to = sideOf(geometry.size, geometry.hotSpot);
        // stepFor is called only for a scale of 1 or more. The bilinear one divides by the scale,
        // so it must not run when stretching.
        return scale < 1 ? StretchedStepping(from, to) : HotSpotStepping(from, to, stepFor(sideOf));
    };
    return {*picture.canvas, target, along(Horizontal), along(Vertical)};
}

} // namespace

ScaledGeometry PGX_DrawCanvas_ScaledGeometry(const PGX_Canvas* source, Point hotSpot, const PGX_Canvas* mipmap,
                                             Point mipmapHotSpot, int scale, ScaleMethod method) {
    const Picture full{source, hotSpot};
    const auto scaled = [&](SideOf sideOf) {
        Side side = WholePixels(ExactSide(full, {mipmap, mipmapHotSpot}, scale, sideOf), method);
        // A picture that is not empty keeps at least one pixel however small the scale: 3 pixels
        // at scale 10 come to 30 / 256 = 0 with nearest scaling, and are raised to 1. An empty
        // side stays 0.
        side.size = std::clamp<int64_t>(side.size, full.side(sideOf).size != 0 ? 1 : 0, INT16_MAX);
        return side;
    };
    const Side x = scaled(Horizontal);
    const Side y = scaled(Vertical);
    return {{static_cast<int>(x.size), static_cast<int>(y.size)}, {static_cast<int>(x.hot), static_cast<int>(y.hot)}};
}

ScaledGeometry PGX_DrawCanvas_Rescale_Nearest(PGX_Canvas* source, PGX_Canvas* target, int scale, Point hotSpot) {
    const auto geometry = PlanRescale(__func__, {source, hotSpot}, {}, *target, scale, ScaleMethod::Nearest);
    if (!geometry)
        return {};
    // Pixels are copied and not converted, so both canvases must use the same number of bytes.
    // PGX_DrawCanvas_New_ScaleTarget provides such a target, palette and key included.
    if (BytesOf(source) != BytesOf(target) || !CanSample(source)) {
        LogPrint(LogLevel::Warning, "Tried to deal with unknown BPP: %d -> %d", source->format->BitsPerPixel,
                 target->format->BitsPerPixel);
        return {};
    }
    const CanvasLock sourceLock{source};
    const CanvasLock targetLock{target};
    if (BytesOf(source) == kTrueColorBytes)
        CopyNearest<uint32_t>(*source, *target, geometry->size);
    else
        CopyNearest<uint8_t>(*source, *target, geometry->size);
    return *geometry;
}

ScaledGeometry PGX_DrawCanvas_Rescale_Bilinear(PGX_Canvas* source, PGX_Canvas* target, int scale, Point hotSpot) {
    const Picture picture{source, hotSpot};
    const auto geometry = PlanRescale(__func__, picture, {}, *target, scale, ScaleMethod::Bilinear);
    if (!geometry)
        return {};
    if (!CanSample(source) || BytesOf(target) != kTrueColorBytes) {
        LogPrint(LogLevel::Warning, "PGX_DrawCanvas_Rescale_Bilinear: Tried to deal with unknown BPP: %d -> %d",
                 source->format->BitsPerPixel, target->format->BitsPerPixel);
        return {};
    }
    // The step is the inverse of the scale and the same for both axes: scale 128 moves two source
    // pixels for each target pixel.
    const Sampler sampler =
        SamplerFor(picture, *target, *geometry, scale, [scale](SideOf) { return kFixedOne * kScaleIdentity / scale; });
    const CanvasLock sourceLock{source};
    const CanvasLock targetLock{target};
    WriteSamples(*target, geometry->size, [&](int x, int y) { return sampler.sample(x, y); });
    return *geometry;
}

ScaledGeometry PGX_DrawCanvas_Rescale_Trilinear(PGX_Canvas* source, PGX_Canvas* mipmap, PGX_Canvas* target, int scale,
                                                Point hotSpot, Point mipmapHotSpot) {
    // Outside the range between the two sizes there is nothing to blend, and the blended size could reach zero.
    if (mipmap == nullptr || (scale >= 1 && scale < kMipmapScale) || scale > kScaleIdentity)
        return PGX_DrawCanvas_Rescale_Bilinear(source, target, scale, hotSpot);
    // The mixed colours go into a 32-bit target in any case, but only these pairs of levels are
    // accepted: both paletted, both true colour, or a paletted source with a true-colour mipmap.
    if (PGX_DrawCanvas_IsPaletted(mipmap) && !PGX_DrawCanvas_IsPaletted(source)) {
        LogPrint(LogLevel::Warning,
                 "PGX_DrawCanvas_Rescale_Trilinear: Mipmap is paletted, but source is not! Failing.");
        return {};
    }
    const Picture full{source, hotSpot};
    const Picture half{mipmap, mipmapHotSpot};
    const auto geometry = PlanRescale(__func__, full, half, *target, scale, ScaleMethod::Trilinear);
    if (!geometry)
        return {};
    if (!CanSample(source) || !CanSample(mipmap) || BytesOf(target) != kTrueColorBytes) {
        LogPrint(LogLevel::Warning,
                 "PGX_DrawCanvas_Rescale_Trilinear: Tried to deal with unknown BPP: %d -> %d, mipmap %d",
                 source->format->BitsPerPixel, target->format->BitsPerPixel, mipmap->format->BitsPerPixel);
        return {};
    }

    const auto samplerOf = [&](const Picture& level) {
        return SamplerFor(level, *target, *geometry, scale, [&](SideOf sideOf) {
            constexpr int kDroppedBits = 4;
            // Each level's step is its own size over the common blended size, so both samplers
            // cross their whole picture in the same number of target pixels and stay aligned. For
            // sides of 10 and 5 at scale 192 the blended size is 1920, and the steps are 87376 and
            // 43680, about 1.33 and 0.67 pixels. The minimum of 1 keeps the division valid.
            const int64_t blendedSize = std::max<int64_t>(ExactSide(full, half, scale, sideOf).size, 1);
            return (level.side(sideOf).size * kFixedOne * kScaleIdentity / blendedSize) >> kDroppedBits << kDroppedBits;
        });
    };
    const Sampler fullSampler = samplerOf(full);
    const Sampler halfSampler = samplerOf(half);
    const CanvasLock sourceLock{source};
    const CanvasLock mipmapLock{mipmap};
    const CanvasLock targetLock{target};
    // Both levels are sampled at the same target pixel, the hot spots having been laid over each
    // other by the samplers. All three canvases must stay locked until the last row is written.
    WriteSamples(*target, geometry->size, [&](int x, int y) {
        return MixLevels(fullSampler.sample(x, y), halfSampler.sample(x, y), SourceShare(scale), HasAlpha(*target));
    });
    return *geometry;
}
