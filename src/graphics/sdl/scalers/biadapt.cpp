// Keeps hard edges between flat colours and softens diagonals, comparing colours only for equality.

#include "graphics/sdl/scalers/source_window.h"

namespace {

constexpr int kMargin = 2;

using Near = Neighbourhood<NoMetrics>;

constexpr Pixel32 Between(Pixel32 p, Pixel32 q) {
    // Average drops low bits, so even equal colours would darken: 255 and 255 give 127 + 127 =
    // 254.
    return p == q ? p : Average(p, q);
}

Pixel32 Crossing(const Near& near, const SDL_Surface& source) {
    const Sample here = near(0, 0);
    const Sample right = near(1, 0);
    int lead = 0;
    for (const auto [dx, dy] : kAroundSquare) {
        const int x = near.x + dx;
        const int y = near.y + dy;
        // Neighbours outside the source get no vote. Three matches for here and one for right make
        // a lead of 2; other colours count for neither.
        if (x >= 0 && x < source.w && y >= 0 && y < source.h)
            lead += static_cast<int>(near(dx, dy) == here) - static_cast<int>(near(dx, dy) == right);
    }
    return RarerColor(here.pixel, right.pixel, lead);
}

Pixel32 Centre(const Near& near, const SDL_Surface& source) {
    const Pixel32 here = near(0, 0).pixel;
    const Pixel32 right = near(1, 0).pixel;
    const Pixel32 below = near(0, 1).pixel;
    const Pixel32 across = near(1, 1).pixel;
    // The last column is tested before the last row, so the bottom right pixel ends here.
    if (near.x + 1 == source.w)
        return Between(here, below);
    if (near.y + 1 == source.h)
        return here;
    // A matching diagonal carries on unblended; with none, all four colours mix.
    if (here != across)
        return right == below ? right : Average(here, right, below, across);
    // Two different matching diagonals cross here, and the surrounding pixels decide between them.
    return right != below || right == here ? here : Crossing(near, source);
}

} // namespace

void Scale_BiAdapt(const SDL_Surface& source, SDL_Surface& target, SDL_Rect& rect) {
    ScaleByRule(source, target, rect, kMargin, NoMetrics{}, [&source](const Near& near) {
        const Pixel32 here = near(0, 0).pixel;
        return Block{here, Between(here, near(1, 0).pixel), Between(here, near(0, 1).pixel), Centre(near, source)};
    });
}
