// Blends colours that look alike, and follows thin lines where they stand out from their surroundings.

#include "graphics/sdl/scalers/source_window.h"

namespace {

constexpr int kMargin = 2;
constexpr int kVeryAlike = 30;
constexpr int kAlike = 70;
constexpr int kRoughlyAlike = 130;
constexpr int kDistinct = 8000;

/// The rules for one source pixel E, whose surroundings go by these names:
///
///     P0 P1 P2 P3
///     Q0 E  F  Q3
///     R0 H  I  R3
///     S0 S1 S2 S3
// clang-format off
enum Spot : std::uint8_t {
    P0, P1, P2, P3,
    Q0, E,  F,  Q3,
    R0, H,  I,  R3,
    S0, S1, S2, S3,
};
// clang-format on

template <typename Metrics>
struct Rules {
    const Metrics& metrics;
    const Neighbourhood<Metrics>& near;

    Sample at(Spot spot) const { return near(spot % 4 - 1, spot / 4 - 1); }

    Pixel32 pixel(Spot spot) const { return at(spot).pixel; }

    Pixel32 average(Spot a, Spot b) const { return Average(pixel(a), pixel(b)); }

    bool close(Spot a, Spot b, int threshold) const { return metrics.close(at(a), at(b), threshold); }

    template <typename... Spots>
    bool equal(Spot spot, Spots... others) const {
        return ((pixel(spot) ^ pixel(others)) | ...) == 0;
    }

    template <typename... Spots>
    bool distinct(Spot spot, Spots... others) const {
        return ((Scale_RgbDistance(pixel(spot), pixel(others), metrics.format) > kDistinct) && ...);
    }

    /// Between E and an unlike H: one of them, when it lies on a shallow line that stands out on either side.
    Pixel32 unlikeBelow() const {
        if ((equal(E, Q0, I, R3) && (distinct(E, P0, P1, F, Q3) || distinct(E, R0, S2, S3))) ||
            (equal(E, F, R0, P3) && (distinct(E, Q0, P1, P2) || distinct(E, S0, I, Q3))))
            return pixel(E);
        if ((equal(H, Q0, I, S3) && (distinct(H, P0, F, R3) || distinct(H, R0, S1, S2))) ||
            (equal(H, F, R0, Q3) && (distinct(H, Q0, P2, P3) || distinct(H, S0, S1, I, R3))))
            return pixel(H);
        return average(E, H);
    }

    /// Between E and an unlike F: the same for steep lines.
    Pixel32 unlikeRight() const {
        if ((equal(E, H, P2, S0) && (distinct(E, P1, Q0, R0) || distinct(E, P3, I, S1))) ||
            (equal(E, P1, I, S2) && (distinct(E, P0, Q0, H, S1) || distinct(E, P2, R3, S3))))
            return pixel(E);
        if ((equal(F, H, P2, S1) && (distinct(F, P1, R0, S0) || distinct(F, P3, Q3, I, S2))) ||
            (equal(F, P1, I, S3) && (distinct(F, P0, H, S2) || distinct(F, P2, Q3, R3))))
            return pixel(F);
        return average(E, F);
    }

    Pixel32 crossing() const {
        int lead = 0;
        for (const auto [dx, dy] : kAroundSquare) {
            if (metrics.close(near(dx, dy), at(E), kAlike))
                ++lead;
            else if (metrics.close(near(dx, dy), at(F), kAlike))
                --lead;
        }
        return RarerColor(pixel(E), pixel(F), lead);
    }

    Pixel32 centre(bool likeBelow, bool likeRight) const {
        if (equal(E, I) && equal(F, H))
            return crossing();
        if ((likeBelow && likeRight) || (close(F, H, kVeryAlike) && close(F, I, kVeryAlike)))
            return average(F, H);
        if ((likeBelow || likeRight) && close(E, I, kVeryAlike))
            return average(E, I);

        const bool falling = close(E, I, kRoughlyAlike);
        const bool rising = close(F, H, kRoughlyAlike);
        if (falling && rising)
            return metrics.luma(at(E)) > metrics.luma(at(F)) ? average(E, I) : average(F, H);
        if (falling)
            return average(E, I);
        return rising ? average(F, H) : Average(pixel(E), pixel(F), pixel(H), pixel(I));
    }

    Pixel32 blend(Spot other) const { return equal(E, other) ? pixel(E) : average(E, other); }

    Block block() const {
        if (equal(E, F, H, I))
            return FlatBlock(pixel(E));
        const bool likeBelow = close(E, H, kVeryAlike);
        const bool likeRight = close(E, F, kVeryAlike);
        return {pixel(E), likeRight ? blend(F) : unlikeRight(), likeBelow ? blend(H) : unlikeBelow(),
                centre(likeBelow, likeRight)};
    }
};

template <typename Metrics>
void ScaleBiAdv(const SDL_Surface& source, SDL_Surface& target, SDL_Rect& rect) {
    const Metrics metrics{*source.format};
    ScaleByRule(source, target, rect, kMargin, metrics, [&metrics](const Neighbourhood<Metrics>& near) {
        return Rules<Metrics>{metrics, near}.block();
    });
}

} // namespace

// Flattened, so that every spot becomes a constant offset.
[[gnu::flatten]] void Scale_BiAdv(const SDL_Surface& source, SDL_Surface& target, SDL_Rect& rect) {
    ScaleBiAdv<PortableMetrics>(source, target, rect);
}

[[gnu::flatten]] void Scale_BiAdv_MMX(const SDL_Surface& source, SDL_Surface& target, SDL_Rect& rect) {
    ScaleBiAdv<AcceleratedMetrics>(source, target, rect);
}
