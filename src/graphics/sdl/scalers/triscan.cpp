// Rounds staircases: a corner is blended from its two neighbours when they look alike.

#include "graphics/sdl/scalers/source_window.h"

namespace {

// The rule below looks no further than one pixel away in each direction.
constexpr int kMargin = 1;
constexpr int kAlike = 100;

template <typename Metrics>
void ScaleTriScan(const SDL_Surface& source, SDL_Surface& target, SDL_Rect& rect) {
    const Metrics metrics{*source.format};
    ScaleByRule(source, target, rect, kMargin, metrics, [&metrics](const Neighbourhood<Metrics>& near) {
        const Pixel32 here = near(0, 0).pixel;
        const Sample above = near(0, -1);
        const Sample left = near(-1, 0);
        const Sample right = near(1, 0);
        const Sample below = near(0, 1);
        // A corner can only be told where both pairs of opposite neighbours differ. On a line or
        // in an even area one pair is alike, and the pixel stays unblended so that it keeps its
        // sharpness.
        if (metrics.close(above, below, kAlike) || metrics.close(left, right, kAlike))
            return FlatBlock(here);

        // The centre pixel has no part in the mix: a corner is either the average of its two
        // neighbours or the plain centre.
        const auto corner = [&](Sample side, Sample end) {
            return metrics.close(side, end, kAlike) ? Average(side.pixel, end.pixel) : here;
        };
        return Block{corner(left, above), corner(right, above), corner(left, below), corner(right, below)};
    });
}

} // namespace

void Scale_TriScan(const SDL_Surface& source, SDL_Surface& target, SDL_Rect& rect) {
    ScaleTriScan<PortableMetrics>(source, target, rect);
}

void Scale_TriScan_MMX(const SDL_Surface& source, SDL_Surface& target, SDL_Rect& rect) {
    ScaleTriScan<AcceleratedMetrics>(source, target, rect);
}
