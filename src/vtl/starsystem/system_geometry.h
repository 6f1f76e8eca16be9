#pragma once

// Where the bodies of a star system appear in the space window. Positions in the system are kept in orbit space, the
// units of the planets' radii; a view scale says which orbit distance lies one unit radius from the window's centre.
// The outer view zooms in by halves as the flagship nears the star. Everything here is pure arithmetic on the visit.

#include <cstdint>
#include <span>

#include "graphics/display.h"
#include "graphics/geometry.h"
#include "vtl/starsystem/view_geometry.h"

struct Frame;
struct PlanetRecord;
struct PlanetTypeRow;
struct SystemVisit;

/// The space window, and the centre of the view within it.
inline constexpr int kSystemViewWidth = ScreenWidth - 78;
inline constexpr int kSystemViewHeight = ScreenHeight - 13;
inline constexpr Point kSystemViewCentre{kSystemViewWidth >> 1, kSystemViewHeight >> 1};
/// The size of the outer view's widest orbit, and the pixels of one unit radius.
inline constexpr int kSystemViewSize = kSystemViewCentre.x - 8;
inline constexpr int kUnitRadius = kSystemViewSize >> 1;

/// The scales of the outer view, from the whole system to the star's neighbourhood. Leaving the window starts the
/// search from kWiderThanSystem; conversions into and out of inner views use kWholeSystemScale.
inline constexpr int kWiderThanSystem = 16384;
inline constexpr int kWholeSystemScale = 8192;
inline constexpr int kClosestScale = 1024;

/// The frames of "graphics.orbitbackground" beyond the sixteen background stars.
inline constexpr int kArtificialBodyFrame = 16;
inline constexpr int kShieldedPlanetFrame = 17;
inline constexpr int kArtificialBodyWithDataFrame = 19;
inline constexpr int kBackgroundStarFrames = 16;
/// "graphics.planets" has a row of lightings for each of these sizes.
inline constexpr int kPlanetLightings = 16;
inline constexpr int kPlanetSizeRows = 6;

/// Whether the point lies in the rect, counted in signed 16 bits.
bool PointInRect(Point origin, Extent extent, Point point);

/// The outline of a body's orbit drawn at `size` pixels for a radius equal to the scale, squashed vertically by
/// `verticalFactor`. A size beyond the outer view's centres the ellipse on the parent as seen from the body.
Rect OrbitRect(const PlanetRecord& body, int size, int verticalFactor, int scale);

/// The scale at which the view shows the orbit point outside the zoom box, halving from `start`; never below
/// kClosestScale. Leaves the zoom box of the result in `zoomBox`.
int ComputeViewScale(Point orbit, int start, Rect& zoomBox);

/// What the system view draws bodies with: the planet types, and the frames of "graphics.planets",
/// "graphics.orbitbackground" and "graphics.truespacesun".
struct BodyArt {
    std::span<const PlanetTypeRow> types;
    Frame* planets = nullptr;
    Frame* background = nullptr;
    Frame* suns = nullptr;
};

/// The index in "graphics.planets" of a planet or moon: a row for its size class and how large the view shows it, and
/// a column for the side from which the star lights it.
int PlanetFrameIndex(const PlanetRecord& body, std::uint8_t kind, int scale, int size);
/// Sets the body's display position (when it lies within the outer view's size) and its frame. An artificial body of
/// another type than 254 or 255 keeps the frame it has.
void PlaceBody(PlanetRecord& body, int scale, int size, int verticalFactor, const BodyArt& art);
/// Every planet of the outer view at the visit's scale, and the star in the middle with its frame for the scale.
void PlaceOuterBodies(SystemVisit& visit, const BodyArt& art);
/// The big planet in the middle of an inner view, and its moons around it.
void PlaceInnerBodies(SystemVisit& visit, const BodyArt& art);
/// The sun's frame index for its size and the scale: larger as the view zooms in.
int SunFrameIndex(int starSize, int scale);

/// Chains the star (-1) and the planets by the y that their display positions hold, which at set-up is still the
/// orbit y. The exchanges may reorder bodies of equal y; saved pictures do not depend on it.
void SortDrawOrder(SystemVisit& visit);

/// Whether a body's type stands for an artificial body, drawn with its own frame.
constexpr bool IsArtificialBody(std::uint8_t type) {
    return (type & 0x7F) >= 59;
}
/// Whether a planet or moon shows the shield in place of its surface.
constexpr bool IsShieldedBody(std::uint8_t type) {
    return (type & 0x80) != 0 && (type & 0x7F) < 59;
}
