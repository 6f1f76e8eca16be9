#pragma once

#include "vtl/starsystem/system_visit.h"

// The special systems' tests stand in for the orbit view and the report: entering orbit only counts, and keeps the
// data that the view would have shown; a report's page shown is counted.

struct OrbitProbe {
    int entered = 0;
    SurfaceInfo surface{};
    Frame* prepared = nullptr;
    int reportsShown = 0;
};

inline OrbitProbe Orbits;
