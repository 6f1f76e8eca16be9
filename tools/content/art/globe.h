#pragma once

#include "art/drawing.h"

/// A ball of `radius` pixels around the origin, lit from the upper left and hazy with `air` towards its rim. Its
/// visible half is the drawing's square from (-50, -50) to (50, 50).
Picture RenderGlobe(const Drawing& map, int radius, Pixel air);
