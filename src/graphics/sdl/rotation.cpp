/*
 * Works out how large a rotated picture becomes, and rotates one surface into another. The size
 * calculation also yields the sine and cosine that the pixel loop uses, so both agree on the
 * angle. The loop runs over the target and looks up the source position of each pixel, which
 * leaves no holes in the result. RotateSurface makes all its checks before it writes, then either
 * copies the rows or turns the pixels.
 */
#include "graphics/sdl/rotation.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/sdl/pixel_bytes.h"
#include "graphics/sdl/surface.h"

namespace {

// A shade more than pi / 180. Rotated sizes depend on it: right angles come out two pixels larger.
constexpr double kRadiansPerDegree = 0.017453292522222223;
// Angles up to this size, in either direction, are copied instead of turned. A full 360 degrees
// still counts as a turn.
constexpr double kNoTurnDegrees = 0.001;
constexpr int kFractionBits = 16;
constexpr std::int64_t kOne = 1 << kFractionBits;

int EvenSpan(double along, double across) {
    // Rounding up half the span and doubling it keeps the size even, and the minimum of 1 gives an
    // empty surface a span of 2.
    return 2 * std::max(static_cast<int>(std::ceil(std::abs(along) + std::abs(across))), 1);
}

template <typename PixelType>
void RotatePixels(const SDL_Surface& source, SDL_Surface& target, const RotatedGeometry& size) {
    const auto cosine = static_cast<std::int64_t>(size.zoomCos * kOne);
    const auto sine = static_cast<std::int64_t>(size.zoomSin * kOne);
    const int firstDx = -size.width / 2;
    for (int y = 0; y < target.h; ++y) {
        const int dy = y - size.height / 2;
        // Half the source size in 16-bit fixed point, plus the rotated offset from the centre. The
        // offsets use size, not the target, so in a larger target the picture stays at the top
        // left.
        std::int64_t sourceX = kOne / 2 * source.w + cosine * firstDx - sine * dy;
        std::int64_t sourceY = kOne / 2 * source.h + sine * firstDx + cosine * dy;
        auto* line = RowOf<PixelType>(target, y);
        for (int x = 0; x < target.w; ++x, sourceX += cosine, sourceY += sine) {
            // The shift rounds down, so a position just left of the source gives -1 and is
            // rejected; a division would round it to column 0.
            const auto column = static_cast<int>(sourceX >> kFractionBits);
            const auto row = static_cast<int>(sourceY >> kFractionBits);
            if (column >= 0 && column < source.w && row >= 0 && row < source.h)
                line[x] = RowOf<PixelType>(source, row)[column];
        }
    }
}

void PreparePalettedTarget(const SDL_Surface& source, SDL_Surface& target) {
    CopyPalette(source, target);
    const CanvasLock lock{&target};
    std::memset(target.pixels, static_cast<std::uint8_t>(source.format->colorkey),
                static_cast<std::size_t>(target.pitch) * target.h);
}

// Not a blit, which would drop every pixel of a surface with alpha onto a clear target and match indexes by colour.
void CopyUnturned(const SDL_Surface& source, SDL_Surface& target) {
    // Only the part common to both surfaces is copied, row by row because their pitches may
    // differ.
    const auto bytes = static_cast<std::size_t>(std::min(source.w, target.w)) * source.format->BytesPerPixel;
    for (int y = 0; y < std::min(source.h, target.h); ++y)
        std::memcpy(RowOf<std::uint8_t>(target, y), RowOf<std::uint8_t>(source, y), bytes);
}

} // namespace

RotatedGeometry RotatedSizeTrig(int width, int height, double degrees, double zoom) {
    const double zoomCos = zoom * std::cos(degrees * kRadiansPerDegree);
    const double zoomSin = zoom * std::sin(degrees * kRadiansPerDegree);
    const int halfWidth = width / 2;
    const int halfHeight = height / 2;
    // Sides are halved as integers: 11 x 5 at no angle and zoom 1 gives 10 x 4. At 90 degrees 10 x
    // 4 gives 6 x 12, as the tiny excess pushes each half up by one.
    return {EvenSpan(halfWidth * zoomCos, halfHeight * zoomSin), EvenSpan(halfWidth * zoomSin, halfHeight * zoomCos),
            zoomCos, zoomSin};
}

void RotatedSize(int width, int height, double degrees, double zoom, int& rotatedWidth, int& rotatedHeight) {
    const RotatedGeometry size = RotatedSizeTrig(width, height, degrees, zoom);
    rotatedWidth = size.width;
    rotatedHeight = size.height;
}

int RotateSurface(SDL_Surface* source, SDL_Surface* target, double degrees, bool /*smooth*/) {
    if (source == nullptr || target == nullptr || source->format->BitsPerPixel != target->format->BitsPerPixel)
        return -1;
    const bool paletted = source->format->BytesPerPixel == 1;
    const bool turned = std::abs(degrees) > kNoTurnDegrees;
    const RotatedGeometry size = RotatedSizeTrig(source->w, source->h, degrees, 1);
    if (turned && (target->w < size.width || target->h < size.height))
        return -1;
    // Other pixel sizes, such as 16-bit, can only be copied unturned.
    if (turned && !paletted && source->format->BytesPerPixel != sizeof(Pixel32))
        return -1;

    if (paletted)
        PreparePalettedTarget(*source, *target);
    const CanvasLock sourceLock{source};
    const CanvasLock targetLock{target};
    if (!turned)
        CopyUnturned(*source, *target);
    else if (paletted)
        RotatePixels<std::uint8_t>(*source, *target, size);
    else
        RotatePixels<Pixel32>(*source, *target, size);
    return 0;
}
