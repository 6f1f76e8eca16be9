#pragma once

// How the flagship flies in the system view: steering by the keys or the autopilot, the thrust rule, and what its
// place means for the view: zooming, leaving, and the bodies it reaches.

#include <cstdint>

#include "graphics/geometry.h"

struct FlagshipRecord;
struct FlagshipLocation;
struct PlanetRecord;
struct SystemVisit;
struct Velocity;

/// The keys that steer, as held this frame.
struct SteeringKeys {
    bool left = false;
    bool right = false;
    bool thrust = false;
};

/// The turn wait and the top speed of the flagship's jets and drives.
void SetSteeringValues(SystemVisit& visit, const FlagshipRecord& flagship);
/// One frame of steering: turns the facing (location.frameIndex) and thrusts every second frame. Any key clears the
/// autopilot, which otherwise thrusts by itself.
void SteerFlagship(SystemVisit& visit, FlagshipLocation& location, Velocity& velocity, SteeringKeys keys);
/// One thrust step along a 64-step angle, up to the top speed in 1/32 units. A turn at full speed adds a half step
/// along the new angle and takes a whole one off the old, so that turning bleeds off speed.
void ThrustFlagship(Velocity& velocity, int angle, int maxSpeed);

/// Whether the display position lies in the space window.
bool IsInSystemWindow(Point display);

/// The body the flagship reaches at its display position, or null. The last touched body of the visit holds off a body
/// until the flagship has been clear of it; with `keep`, the outer view never records a new body.
PlanetRecord* CheckBodyCollision(SystemVisit& visit, bool keep);

/// The result of CheckSystemPosition.
struct PositionCheck {
    bool redraw = false;
    int scale = 0; ///< The view's scale from now on.
};
/// Zooms, leaves the system or an inner view, and enters what the flagship reaches.
PositionCheck CheckSystemPosition(SystemVisit& visit);

/// The body id of a record of the visit: planet index + 1, and for a moon moon index + 2 in the high byte.
std::int16_t BodyId(const SystemVisit& visit, const PlanetRecord& body);

// Views and orbit. The placement functions need the body pictures; the caller holds GraphicsMutex.
void EnterInnerView(SystemVisit& visit, PlanetRecord& planet);
void LeaveInnerView(SystemVisit& visit);
/// Makes the planet's moons from its seed and shows them, leaving the flagship where it is.
void ShowPlanetMoons(SystemVisit& visit, PlanetRecord& planet);
void RequestOrbit(SystemVisit& visit, PlanetRecord& body);
/// Whether the visit shows a planet's moons.
bool ShowsInnerView(const SystemVisit& visit);

/// Whether the flagship's picture at its display position touches a body's: its own frame, or a small star's while
/// another body holds the touch. Tests put a test without pictures in its place.
using BodyContactTest = bool (*)(const PlanetRecord& body, Point at, bool ownFrame);
extern BodyContactTest BodyContact;

/// The zoom box of the last scale that was computed.
inline Rect SystemZoomBox;
