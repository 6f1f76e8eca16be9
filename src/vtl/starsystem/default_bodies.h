#pragma once

#include "vtl/starsystem/system_visit.h"

// The bodies of an ordinary star system. Special systems build on these before they set their own bodies.

/// Places 1..9 planets and draws each one's moon count by its size.
bool DefaultPlanets(SystemVisit& visit);
/// Places the planet's moons into the visit's moon array.
bool DefaultMoons(SystemVisit& visit, PlanetRecord& planet);
/// One draw for each placed planet: small ones have none, gas giants up to 4.
void RandomMoonCounts(SystemVisit& visit);
