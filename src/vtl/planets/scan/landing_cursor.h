#pragma once

// The cursor with which the player picks the landing spot on the map window, and the copy of the map beneath it. There
// is one, for the orbit view on show. Everything here that draws does so in the current context, which is the scan
// context, and its caller holds GraphicsMutex.

#include "support/clock.h"
#include "vtl/planets/orbit/orbit_layout.h"
#include "vtl/planets/scan/scan_context.h"

/// The lander's surface in landing units: x wraps at this width, y runs 0..kLandingHeight - 1.
inline constexpr int kLandingWidth = 4 * kMapWidth;
inline constexpr int kLandingHeight = 300;
/// One pixel of the map window.
inline constexpr int kLandingStep = 4;

/// Where the cursor is, in landing units.
LandingPoint LandingCursorPoint();

/// Moves the cursor, without drawing.
void PlaceLandingCursor(LandingPoint point);

/// The landing point after a step of dx, dy pixels: x wraps round the surface, and a y step that would leave the
/// surface is not taken.
LandingPoint StepLandingPoint(LandingPoint point, int dx, int dy);

/// Copies the map under the cursor, and puts that copy back.
void SaveUnderLandingCursor();
void RestoreUnderLandingCursor();
/// Frees the copy without putting it back.
void ForgetUnderLandingCursor();

/// Stamps the cursor's frame as it is.
void DrawLandingCursor();

/// Pulses the cursor between black and light grey: drawn at once when it has moved, and one step every 52 ticks.
void BlinkLandingCursor(Ticks now);

/// The grey of a pulse level 0..26.
int LandingCursorGrey(int level);
