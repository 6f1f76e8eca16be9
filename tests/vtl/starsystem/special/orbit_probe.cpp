#include "tests/vtl/starsystem/special/orbit_probe.h"

#include "vtl/planets/orbit_entry.h"
#include "vtl/planets/scan/planet_report.h"

void EnterPlanetOrbit(Frame* preparedSurface) {
    ++Orbits.entered;
    Orbits.prepared = preparedSurface;
    if (CurrentSystem)
        Orbits.surface = CurrentSystem->surface;
}

// A report is typed on the screen and waits for a key at each page; here a page shown is only counted.
void ShowReport(const StringEntry* /*clickSound*/) {
    ++Orbits.reportsShown;
}
