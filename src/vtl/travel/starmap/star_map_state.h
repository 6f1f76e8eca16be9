#pragma once

#include "graphics/color.h"
#include "graphics/geometry.h"

struct Frame;
struct RaceListEntry;

// What the parts of the star map share among themselves.

/// Pictures of the status set that the chart stamps.
inline constexpr int kMapCursorPicture = 48;
inline constexpr int kFlagshipMarkerPicture = 49;
inline constexpr int kFirstStarPicture = 50;

/// Races from this one on have no sphere.
inline constexpr int kSphereRaceCount = 23;

/// While set, the next whole drawing of the chart cross-fades in.
inline bool MapTransitionPending = false;

/// A picture of the status set, or null when that is not loaded.
Frame* MapPicture(int index);

/// In window pixels, in SpaceContext. The caller holds GraphicsMutex.
void DrawMapCursor(Point screen);
/// Puts back what the cursor covered from the copy of the chart on the extra screen.
void EraseMapCursor(Point screen);

/// A sphere's colour made lighter for its label.
Color LabelColor(Color sphere);

/// The rect of the race's label, kept inside the window, for the sphere.
Rect SphereLabelRect(const Rect& sphere, const RaceListEntry& race);
void DrawSphereLabel(const Rect& sphere, const RaceListEntry& race, Color color);
