/*
 * Turns orbit positions into window positions and picks the frame that shows each body.
 * ComputeViewScale finds the scale for the flagship's place; PlaceOuterBodies then reads the scale
 * from the star's orbitRadius and the number of planets from its moonCount, so both must be set
 * first. PlaceBody does the work for planets and moons alike, with OrbitRect for the place and
 * PlanetFrameIndex for the picture. SortDrawOrder links the records by whatever display positions
 * they hold when it is called.
 */
#include "vtl/starsystem/system_geometry.h"

#include <array>
#include <cstddef>
#include <utility>

#include "graphics/frame.h"
#include "vtl/battle/engine/angles.h"
#include "vtl/planets/planet_type_table.h"
#include "vtl/starsystem/system_visit.h"

namespace {

/// The outer view squashes orbits to a quarter of their width; so does the zoom box.
constexpr int kOuterVerticalFactor = kSystemViewSize / 4;
constexpr int kSizeClassMask = 0x03;
constexpr int kTypeMask = 0x7F;

// The rows of "graphics.planets" lie beyond the size class's own: nearer views show larger pictures.
constexpr int kNearerRow = 1;
constexpr int kMoonRow = 2;
constexpr int kCentralPlanetRow = 3;

bool IsMoon(const PlanetRecord& body) {
    // A planet's parent is the star, which has no parent itself; only a moon has two links above
    // it.
    return body.parent && body.parent->parent;
}

/// The row offset of a planet in the outer view: +1 at 2048, +2 at 1024.
int OuterViewRow(int scale) {
    if (scale == kClosestScale)
        return 2 * kNearerRow;
    return scale <= 2 * kClosestScale ? kNearerRow : 0;
}

} // namespace

bool PointInRect(Point origin, Extent extent, Point point) {
    // Left and top edges count as inside, right and bottom ones do not, so an empty rect contains
    // nothing. The far edge wraps at 16 bits: 32760 + 10 becomes -32766, and no point matches.
    return point.x >= origin.x && point.y >= origin.y && point.x < static_cast<std::int16_t>(origin.x + extent.width) &&
           point.y < static_cast<std::int16_t>(origin.y + extent.height);
}

Rect OrbitRect(const PlanetRecord& body, int size, int verticalFactor, int scale) {
    const int r = body.orbitRadius;
    int a = r;
    int d = r;
    if (size > kSystemViewSize) {
        a = r + body.x;
        // The inner view passes a quarter of its size as the factor, so doubling here keeps the
        // height at half the width. With body.y at 0 and r equal to the scale, a size of 4S puts
        // the top 2S above the centre of a box 4S high.
        d = 2 * (body.y + r);
    }
    // Multiplies before dividing, so that whole-number division loses little; the scale must not
    // be zero.
    const int width = 2 * size * r / scale;
    return {{kSystemViewCentre.x - a * size / scale, kSystemViewCentre.y - d * verticalFactor / scale},
            {width, width >> 1}};
}

int ComputeViewScale(Point orbit, int start, Rect& zoomBox) {
    int scale = start;
    for (;;) {
        // Halves before the first test, so `start` itself is never the answer: 16384 tries 8192
        // first. `start` should be a power of two above kClosestScale for the result to stay
        // within the view's scales.
        scale >>= 1;
        PlanetRecord box;
        // The box has half the scale as its radius, 4096 at 8192, which is the full radius of the
        // next nearer view. At kClosestScale the radius is 0, the box is empty and the loop is
        // sure to end.
        box.orbitRadius = static_cast<std::uint16_t>(scale > kClosestScale ? scale >> 1 : 0);
        zoomBox = OrbitRect(box, kSystemViewSize, kOuterVerticalFactor, scale);
        if (!PointInRect(zoomBox.corner, zoomBox.extent, OrbitToDisplayPoint(orbit, scale)))
            return scale;
    }
}

int PlanetFrameIndex(const PlanetRecord& body, std::uint8_t kind, int scale, int size) {
    int row = kind & kSizeClassMask;
    if (size > kSystemViewSize)
        row += kCentralPlanetRow;
    else if (IsMoon(body))
        row += kMoonRow;
    else
        row += OuterViewRow(scale);
    // A moon's own x and y are relative to its planet, so the planet's position gives the
    // direction of the star's light.
    const PlanetRecord& lit = IsMoon(body) ? *body.parent : body;
    const int angle = FacingFromDelta(lit.x, lit.y);
    // Rounds the angle to the nearest of 16 columns and wraps: 5 gives column 1, while 62 gives
    // 16, masked to 0. Size class 1 at the closest scale is row 3, so its frames start at 48.
    return (((angle + 2) >> 2) & (kPlanetLightings - 1)) + kPlanetLightings * row;
}

void PlaceBody(PlanetRecord& body, int scale, int size, int verticalFactor, const BodyArt& art) {
    // The big planet of an inner view keeps the display position it has; only its frame is set.
    if (size <= kSystemViewSize) {
        const Rect rect = OrbitRect(body, size, verticalFactor, scale);
        body.displayPosition = {rect.corner.x + (rect.extent.width >> 1) + body.x * size / scale,
                                rect.corner.y + (rect.extent.height >> 1) + (size / 2) * body.y / scale};
    }
    if (IsArtificialBody(body.type)) {
        if (body.type == kArtificialBody)
            body.frame = Frame_AtIndex(art.background, kArtificialBodyFrame);
        else if (body.type == kArtificialBodyWithData)
            body.frame = Frame_AtIndex(art.background, kArtificialBodyWithDataFrame);
        return;
    }
    const std::size_t type = body.type & kTypeMask;
    // A type beyond the table counts as size class 0 instead of reading past the end.
    const std::uint8_t kind = type < art.types.size() ? art.types[type].kind : 0;
    body.frame = Frame_AtIndex(art.planets, PlanetFrameIndex(body, kind, scale, size));
}

int SunFrameIndex(int starSize, int scale) {
    // For a star size of 0 this gives frame 0 at 8192, 1 at 4096, and 2 at 2048 and 1024.
    if (scale > kWholeSystemScale / 2)
        return starSize;
    return starSize + (scale > 2 * kClosestScale ? 1 : 2);
}

void PlaceOuterBodies(SystemVisit& visit, const BodyArt& art) {
    const int scale = visit.star.orbitRadius;
    for (int i = 0; i < visit.star.moonCount; ++i)
        PlaceBody(visit.planets[static_cast<std::size_t>(i)], scale, kSystemViewSize, kOuterVerticalFactor, art);
    visit.star.displayPosition = kSystemViewCentre;
    visit.star.frame = Frame_AtIndex(art.suns, SunFrameIndex(visit.star.type, scale));
}

void PlaceInnerBodies(SystemVisit& visit, const BodyArt& art) {
    // The current body must be the planet itself, not a moon, and must not be null.
    PlanetRecord& planet = *visit.currentBody;
    PlaceBody(planet, planet.orbitRadius, 4 * kSystemViewSize, kSystemViewSize, art);
    // Equal scale and size draw moons one pixel per unit across and half that down: a moon at (30,
    // 20) with radius 36 appears 30 right of and 10 below the centre.
    constexpr int kMoonScale = 2;
    constexpr int kMoonSize = 2;
    for (int i = 0; i < planet.moonCount; ++i)
        PlaceBody(visit.moons[static_cast<std::size_t>(i)], kMoonScale, kMoonSize, 1, art);
}

void SortDrawOrder(SystemVisit& visit) {
    const int count = visit.star.moonCount + 1;
    std::array<std::int16_t, kMaxPlanets + 1> order{};
    for (int i = 0; i < count; ++i)
        order[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i - 1);
    const auto yOf = [&visit](std::int16_t index) {
        return index < 0 ? visit.star.displayPosition.y
                         : visit.planets[static_cast<std::size_t>(index)].displayPosition.y;
    };
    // Sorts by rising y. With the star at 50 and planets at 70 and 30, the order -1, 0, 1 ends as
    // 1, -1, 0.
    for (int i = 0; i < count; ++i)
        for (int j = count - 1; j > i; --j)
            if (yOf(order[static_cast<std::size_t>(i)]) > yOf(order[static_cast<std::size_t>(j)]))
                std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(j)]);

    const auto recordOf = [&visit](std::int16_t index) -> PlanetRecord& {
        return index < 0 ? visit.star : visit.planets[static_cast<std::size_t>(index)];
    };
    visit.firstInDrawOrder = order[0];
    visit.lastInDrawOrder = order[static_cast<std::size_t>(count - 1)];
    // The last record's link is not written, so a walk along the chain has to stop at
    // lastInDrawOrder. Without planets, first and last are both -1.
    for (int i = 0; i + 1 < count; ++i)
        recordOf(order[static_cast<std::size_t>(i)]).nextInDrawOrder = order[static_cast<std::size_t>(i + 1)];
}
