/*
 * Counts each entry into orbit and copies the current system's surface data.
 */
#include "tests/vtl/starsystem/special/orbit_probe.h"

#include "vtl/planets/orbit_entry.h"

void EnterPlanetOrbit(Frame* preparedSurface) {
    ++Orbits.entered;
    Orbits.prepared = preparedSurface;
    if (CurrentSystem)
        Orbits.surface = CurrentSystem->surface;
}
