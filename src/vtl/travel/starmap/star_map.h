#pragma once

#include <cstdint>
#include <span>

#include "graphics/color.h"
#include "graphics/display.h"
#include "graphics/geometry.h"

struct RaceListEntry;
struct StarRecord;

// The chart of the whole universe in the space window: the grid, the stars, the portal while it is open, the spheres
// of the fleets that the player knows of, the fuel range and the line to the autopilot's target. Game thread only.

/// The space window, in which the chart is drawn.
inline constexpr int kMapWidth = ScreenWidth - 78;
inline constexpr int kMapHeight = ScreenHeight - 13;

inline constexpr int kMostMapZoom = 4;
/// The point at the window's centre when the whole universe shows.
inline constexpr Point kWholeMapCentre{4999, 4999};
inline constexpr int kLargestUniverseCoordinate = 9999;

/// Where the chart looks and where its cursor is; set up anew at each opening. The scale is 2 to the power `zoom`.
struct StarMapView {
    int zoom = 0;
    Point centre = kWholeMapCentre;
    Point cursor{};
};
inline StarMapView MapView;

// From universe units to pixels of the space window and back, for the view as it stands. The window's y grows
// downward, the universe's upward.
int MapUniverseToScreenX(std::int64_t x);
int MapUniverseToScreenY(std::int64_t y);
int MapScreenToUniverseX(int screenX);
int MapScreenToUniverseY(int screenY);
Point MapScreenPoint(Point universe);

/// Where the flagship is in universe units: in hyperspace, where it flies; elsewhere, the star it is at.
Point FlagshipUniversePoint();

/// The natural portal's point in the present kind of space.
Point MapPortalPoint();

/// Shows the chart until the player closes it. True when an autopilot target is set then, which ends the menu that
/// opened the chart. Choosing the flagship's own point clears the target. The caller holds no graphics lock.
bool RunStarMap();

/// What DrawStarMap leaves out.
inline constexpr int kNoHighlight = 0;
/// A highlight that names no race: the chart without fuel range, autopilot line and cursor.
inline constexpr int kChartOnly = 0xFFFF;

/// Draws the chart, or only the area of the window that is given. A highlight h draws the sphere of race h - 1 in white
/// and leaves out the fuel range, the autopilot line and the cursor. Without one, and with `withCursor`, the cursor is
/// drawn over the finished chart, whose copy then lies on the extra screen. Takes GraphicsMutex.
void DrawStarMap(int highlight, const Rect* area = nullptr, bool withCursor = true);

/// +1 zooms in on the cursor, -1 out, 0 does nothing; so does a zoom beyond the ends.
void ZoomStarMap(int direction);

/// Moves the cursor to the star, or by one pixel of the chart in x and y (+1 is right and down). A cursor that would
/// leave the window moves the chart with it.
void MoveMapCursor(const StarRecord* star, int dx, int dy);

/// Puts the cursor at a point of the universe, in the same way.
void PlaceMapCursor(Point universe);

/// Snaps the cursor to the largest star or the portal under it, shows where it is and, when it changed, its name.
/// `shownName` holds the name on show.
void UpdateCursorStarName(std::span<char> shownName);

/// The status line's text for the fuel from the flagship to the cursor: the label, then hundreds of units to a tenth.
void FormatFuelToCursor(std::span<char> text);
void ShowFuelToCursor();

/// With a point, moves the flagship's marker there; then the marker's next pulse, when it is due.
void BlinkFlagshipMarker(const Point* universe);

/// The pixels that the dotted line from the flagship to the target covers, in the order in which it is drawn.
void PlotAutopilotLine(Point target, void (*plot)(Point pixel, void* user), void* user);

/// The colour of the sphere of race `race`; race 23 has none and gets black.
Color SphereColor(int race);

/// The rectangle of the race's sphere, and the box that holds the sphere and its label, in window pixels.
void ComputeSphereRects(Rect& sphere, Rect& box, const RaceListEntry& race);

/// Moves and grows the spheres of the known fleets from what the player saw last to what is true now.
void AnimateKnownFleets();

/// Draws the area that covers both boxes and the label between them, with that highlight, and makes the old box the
/// new one.
void RedrawSphereRegion(const Rect& newBox, Rect& oldBox, int highlight);
