#pragma once

struct Frame;

/// Loads the orbit view of the visit's current body and runs the orbit menu: builds the surface from the body's
/// seed, or takes the prepared one, and creates the surface nodes through the node generators.
void EnterPlanetOrbit(Frame* preparedSurface);
