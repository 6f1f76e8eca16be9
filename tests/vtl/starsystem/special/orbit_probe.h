#pragma once

#include "vtl/starsystem/system_visit.h"

// The special systems' tests stand in for the orbit view: entering orbit only counts, and keeps the data that the
// view would have shown.

struct OrbitProbe {
    int entered = 0;
    SurfaceInfo surface{};
    Frame* prepared = nullptr;
};

inline OrbitProbe Orbits;
