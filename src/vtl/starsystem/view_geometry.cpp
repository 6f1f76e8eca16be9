/*
 * Converts points between orbit space and the space window, and hands the planets' orbit points to
 * the ship groups as two functions in CurrentSystemLayout.
 */
#include "vtl/starsystem/view_geometry.h"

#include "vtl/starsystem/system_visit.h"
#include "vtl/travel/groups/system_layout.h"

namespace {

using namespace ViewGeometry;

int PlanetCount() {
    return CurrentSystem != nullptr ? CurrentSystem->star.moonCount : 0;
}

} // namespace

Point OrbitToDisplayPoint(Point point, int scale) {
    if (scale == 0)
        return {kCentreX, kCentreY};
    return {point.x * kUnitRadius / scale + kCentreX, point.y * kUnitRadius / scale + kCentreY};
}

// Both directions multiply before they divide, and the division drops the remainder, so a round
// trip can land nearer the centre.
Point DisplayToOrbitPoint(Point point, int scale) {
    return {(point.x - kCentreX) * scale / kUnitRadius, (point.y - kCentreY) * scale / kUnitRadius};
}

Point PlanetOrbitPoint(int planet) {
    // Without a system the count is 0, so a null CurrentSystem is not dereferenced below.
    if (planet < 0 || planet >= PlanetCount() || planet >= kMaxPlanets)
        return {};
    const SystemVisit& visit = *CurrentSystem;
    return DisplayToOrbitPoint(visit.planets[static_cast<std::size_t>(planet)].displayPosition, visit.star.orbitRadius);
}

void PublishSystemLayout() {
    CurrentSystemLayout = {.planetCount = PlanetCount, .planetOrbitPoint = PlanetOrbitPoint};
}

void WithdrawSystemLayout() {
    CurrentSystemLayout = {};
}
