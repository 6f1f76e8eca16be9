/*
 * Draws random places, rounded down to whole pixels, and tries them until one is clear of gravity
 * wells and other elements. PlaceAtRandom repeats the draws for every rejected place, so peers
 * stay in step only while their fields are alike.
 */
#include "vtl/battle/field/placement.h"

#include "support/random.h"
#include "vtl/battle/field/planet.h"

namespace {

int WholePixelBelow(std::uint32_t value, int size) {
    return static_cast<int>(value % static_cast<std::uint32_t>(size)) / kUnitsPerPixel * kUnitsPerPixel;
}

int RandomShipCoordinate(int size) {
    Random_next();
    return WholePixelBelow(Random_next(), size);
}

Point RandomPosition(int (*coordinate)(int size)) {
    const int x = coordinate(kArenaWidth);
    return {x, coordinate(kArenaHeight)};
}

} // namespace

int RandomFieldCoordinate(int size) {
    // Two draws are thrown away, and just the low 16 bits of the third count.
    Random_next();
    Random_next();
    return WholePixelBelow(static_cast<std::uint16_t>(Random_next()), size);
}

Point RandomFieldPosition() {
    return RandomPosition(RandomFieldCoordinate);
}

Point RandomShipPosition() {
    return RandomPosition(RandomShipCoordinate);
}

bool OverlapsAnyElement(const Element& element) {
    for (const Element& other : ElementQueue) {
        if (&other == &element || !(other.isSolid() || other.isShip()))
            continue;
        // Both tracks are built anew for each pair, because the collision test may alter them.
        CollisionTrack mine = StandingTrack(element.current);
        CollisionTrack theirs = StandingTrack(other.current);
        if (Frames_Collide(mine, theirs, kMaxCollisionSteps) != 0)
            return other.solidMark || !element.placementExempt;
    }
    return false;
}

bool IsPlaceFree(Element& element) {
    // For a heavy element the well test would pull at others, so a planet is placed before it gets
    // its mass.
    return !ApplyGravityWell(element) && !OverlapsAnyElement(element);
}

void PlaceAtRandom(Element& element, Point (*draw)()) {
    do
        element.current.position = element.next.position = draw();
    while (!IsPlaceFree(element));
}
