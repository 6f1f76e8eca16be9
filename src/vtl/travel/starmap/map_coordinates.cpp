/*
 * Converts between universe points and pixels of the chart window, by the centre and zoom in
 * MapView, and finds the flagship and the portal in universe units. Each zoom step doubles the
 * scale, and y changes sign because it grows upwards in the universe and downwards on the screen.
 */
#include <cstdint>
#include <cstdlib>

#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/travel/hyperspace/hyperspace_coords.h"
#include "vtl/travel/starmap/star_map.h"
#include "vtl/travel/stars/star_catalogue.h"

namespace {

// Slightly over 10000, so that at zoom 0 a span of 10000 units covers about kMapWidth - 1 pixels,
// from the first column to the last.
constexpr std::int64_t kMapXDivisor = 10000 / kMapWidth + 10000;
constexpr std::int64_t kMapYDivisor = 10001;

/// Rounds |value| / divisor to the nearest whole number and gives it value's sign.
std::int64_t RoundedQuotient(std::int64_t value, std::int64_t divisor) {
    // For -15002 and 10001 this is 20002 / 10001 = 2, answered as -2.
    const std::int64_t magnitude = (std::llabs(value) + divisor / 2) / divisor;
    return value < 0 ? -magnitude : magnitude;
}

constexpr Point kHyperspacePortal{438, 6372};
constexpr Point kQuasispacePortal{5000, 5000};

} // namespace

int MapUniverseToScreenX(std::int64_t x) {
    const std::int64_t d = kMapWidth * ((x - MapView.centre.x) * (std::int64_t{1} << MapView.zoom));
    return static_cast<int>(((kMapWidth - 1) >> 1) + RoundedQuotient(d, kMapXDivisor));
}

int MapUniverseToScreenY(std::int64_t y) {
    const std::int64_t e = ((MapView.centre.y - y) * (std::int64_t{1} << MapView.zoom)) * kMapHeight;
    return static_cast<int>(((kMapHeight - 1) >> 1) + RoundedQuotient(e, kMapYDivisor));
}

int MapScreenToUniverseX(int screenX) {
    const std::int32_t scaled = (screenX - ((kMapWidth - 1) >> 1)) * static_cast<std::int32_t>(kMapXDivisor);
    return (scaled >> MapView.zoom) / kMapWidth + MapView.centre.x;
}

int MapScreenToUniverseY(int screenY) {
    const std::int32_t scaled = (((kMapHeight - 1) >> 1) - screenY) * static_cast<std::int32_t>(kMapYDivisor);
    // Not an exact inverse: the shift rounds down, so one row below the middle at zoom 1 gives
    // -10001 >> 1 = -5001, and the division then drops the fraction.
    return (scaled >> MapView.zoom) / kMapHeight + MapView.centre.y;
}

Point MapScreenPoint(Point universe) {
    return {MapUniverseToScreenX(universe.x), MapUniverseToScreenY(universe.y)};
}

Point FlagshipUniversePoint() {
    // In flight a touched star may be current, but the flagship's own position counts.
    if (ActivityWord.code() == ActivityCode::Hyperspace || CurrentStar == nullptr) {
        const auto& flagship = GameState.flagship;
        return DisplayToUniverse({flagship.x, flagship.y});
    }
    return {CurrentStar->x, CurrentStar->y};
}

Point MapPortalPoint() {
    return InQuasispace() ? kQuasispacePortal : kHyperspacePortal;
}
