/*
 * Fills a visit with randomly drawn planets and moons. The planets must come first: their types
 * decide the moon counts, and DefaultMoons later places as many moons as were counted.
 */
#include "vtl/starsystem/default_bodies.h"

#include "support/random.h"
#include "vtl/planets/body_placement.h"
#include "vtl/planets/planet_type_table.h"

namespace {

// Expects r in 0..255: 12 values in 256 give two moons, the next 51 give one.
int MediumMoons(unsigned r) {
    if (r < 12)
        return 2;
    return r < 63 ? 1 : 0;
}

int GasGiantMoons(unsigned r) {
    if (r < 63)
        return 4;
    if (r < 127)
        return 3;
    if (r < 191)
        return 2;
    return r < 229 ? 1 : 0;
}

} // namespace

void RandomMoonCounts(SystemVisit& visit) {
    for (int index = 0; index < visit.star.moonCount; ++index) {
        PlanetRecord& planet = visit.planets[static_cast<std::size_t>(index)];
        // Drawn before the size is known, so that every planet uses up one number and later draws
        // do not shift with the planet types.
        const unsigned r = Random_next() & 0xFF;
        // The mask drops the top bit, so 130 counts as 2, and the remainder keeps the index inside
        // the table.
        const PlanetTypeRow& row = PlanetTypeTable[static_cast<std::size_t>(planet.type & 127) % kPlanetTypeCount];
        switch (SizeClass(row)) {
        case PlanetSize::Medium:
            planet.moonCount = static_cast<std::uint8_t>(MediumMoons(r));
            break;
        case PlanetSize::GasGiant:
            planet.moonCount = static_cast<std::uint8_t>(GasGiantMoons(r));
            break;
        default:
            planet.moonCount = 0;
            break;
        }
    }
}

bool DefaultPlanets(SystemVisit& visit) {
    PlaceSystemBodies(visit, kRandomBodyCount, visit.planets.data(), false);
    RandomMoonCounts(visit);
    return true;
}

bool DefaultMoons(SystemVisit& visit, PlanetRecord& planet) {
    PlaceSystemBodies(visit, planet.moonCount, visit.moons.data(), false);
    return true;
}
