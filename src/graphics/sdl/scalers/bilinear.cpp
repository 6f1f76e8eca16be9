// Each output pixel weighs the nearest of four source pixels by 9/16, the two next by 3/16 and the farthest by 1/16.

#include "graphics/sdl/scalers/source_window.h"

namespace {

constexpr int kMargin = 1;

/// Reaches the weights by halving step by step, which darkens a little: white becomes 254.
struct HalvingBlend {
    static constexpr Pixel32 RoundedMean(Pixel32 p, Pixel32 q) { return Half(p + q + EachByte(1)); }

    static constexpr Block Blend(const Block& in) {
        const Pixel32 rising = Half(Average(in.bottomLeft, in.topRight));
        const Pixel32 falling = Half(Average(in.bottomRight, in.topLeft));
        const Pixel32 centre = RoundedMean(rising, falling);
        const Pixel32 towardsRising = RoundedMean(centre, rising);
        const Pixel32 towardsFalling = RoundedMean(centre, falling);
        return {Half(in.topLeft) + towardsRising, Half(in.topRight) + towardsFalling,
                Half(in.bottomLeft) + towardsFalling, Half(in.bottomRight) + towardsRising};
    }
};

/// Rounds only the finished sums, which it forms for two bytes at a time in 16-bit lanes.
struct ExactBlend {
    static constexpr Pixel32 kLanes = 0x00FF00FF;

    static constexpr Block BlendLanes(const Block& in, int shift) {
        const auto lanes = [shift](Pixel32 p) { return (p >> shift) & kLanes; };
        const auto bytes = [shift](Pixel32 sixteenths) { return ((sixteenths >> 4) & kLanes) << shift; };
        const Pixel32 falling = lanes(in.topLeft) + lanes(in.bottomRight);
        const Pixel32 rising = lanes(in.topRight) + lanes(in.bottomLeft);
        const Pixel32 towardsRising = 3 * rising + falling;
        const Pixel32 towardsFalling = 3 * falling + rising;
        return {bytes(8 * lanes(in.topLeft) + towardsRising), bytes(8 * lanes(in.topRight) + towardsFalling),
                bytes(8 * lanes(in.bottomLeft) + towardsFalling), bytes(8 * lanes(in.bottomRight) + towardsRising)};
    }

    static constexpr Block Blend(const Block& in) {
        const Block even = BlendLanes(in, 0);
        const Block odd = BlendLanes(in, 8);
        return {even.topLeft | odd.topLeft, even.topRight | odd.topRight, even.bottomLeft | odd.bottomLeft,
                even.bottomRight | odd.bottomRight};
    }
};

template <typename Arithmetic>
void ScaleBilinear(const SDL_Surface& source, SDL_Surface& target, SDL_Rect& rect) {
    ScaleByRule(source, target, rect, kMargin, NoMetrics{}, [](const auto& near) {
        return Arithmetic::Blend({near(0, 0).pixel, near(1, 0).pixel, near(0, 1).pixel, near(1, 1).pixel});
    });
}

} // namespace

void Scale_Bilinear(const SDL_Surface& source, SDL_Surface& target, SDL_Rect& rect) {
    ScaleBilinear<HalvingBlend>(source, target, rect);
}

void Scale_Bilinear_MMX(const SDL_Surface& source, SDL_Surface& target, SDL_Rect& rect) {
    ScaleBilinear<ExactBlend>(source, target, rect);
}
