/*
 * Moves the flagship through a system and decides what its position leads to. SteerFlagship turns
 * keys or an autopilot target into facing and velocity; CheckSystemPosition then tests the
 * window's edges, the zoom box and the bodies, in that order. Which view is shown follows from the
 * list that listShown points to, the planets or the moons of one planet. While moons are shown,
 * the star record's x and y hold that planet's place in the whole system, which is needed to fly
 * back out. The field lastTouchedBody links one contact test to the next, so that a body acts when
 * it is reached and not while it stays touched.
 */
#include "vtl/starsystem/system_flight.h"

#include <algorithm>
#include <cstddef>

#include "graphics/collision.h"
#include "graphics/frame.h"
#include "support/random.h"
#include "vtl/battle/engine/angles.h"
#include "vtl/battle/engine/velocity.h"
#include "vtl/battle/field/battle_art.h"
#include "vtl/starsystem/system_geometry.h"
#include "vtl/starsystem/system_view.h"
#include "vtl/starsystem/system_visit.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"

namespace {

constexpr int kBaseTurnWait = 17;
constexpr int kTurnWaitPerJet = 2;
constexpr int kBaseSpeedSteps = 5;
constexpr int kSpeedPerStep = 8;
/// Thrust acts every second frame.
constexpr std::uint8_t kThrustInterval = 1;
constexpr int kThrustStep = 8;
constexpr int kTurningThrustStep = 4;
// A value of lastTouchedBody that lets no body act until the flagship is clear of them all. Zero
// means that nothing is touched, and other values are body ids.
constexpr std::int16_t kNoBodyHolds = -1;
constexpr std::int16_t kCentralPlanetHigh = 1 << 8;
/// How far from the planet the flagship appears when a planet's moons are shown.
constexpr int kInnerViewEntryDistance = 100;

bool FramesTouch(const PlanetRecord& body, Point at, bool ownFrame) {
    Frame* flagship = Frame_AtIndex(SystemArt.flagship, GameState.global.location.frameIndex);
    // A body that is already held, or one tested while none may act, uses its own picture; a new
    // contact uses the frame before StarsFrame. Reaching a body and getting clear of it are thus
    // judged by different shapes.
    Frame* shape = ownFrame ? body.frame : Frame_Prev(StarsFrame);
    const Point flagshipAt = GameState.global.location.displayPosition;
    // Start and end are the same point in both tracks, so this tests the present overlap and not a
    // movement.
    CollisionTrack a{.end = flagshipAt, .start = {.origin = flagshipAt, .frame = flagship}};
    CollisionTrack b{.end = at, .start = {.origin = at, .frame = shape}};
    return Frames_Collide(a, b, kMaxCollisionSteps) != 0;
}

int CountDrives(const FlagshipRecord& flagship) {
    return static_cast<int>(
        std::count(flagship.driveSlots.begin(), flagship.driveSlots.end(), FlagshipModule::DriveUnit));
}

int CountJets(const FlagshipRecord& flagship) {
    return static_cast<int>(std::count(flagship.jetSlots.begin(), flagship.jetSlots.end(), FlagshipModule::JetUnit));
}

int PlanetIndex(const SystemVisit& visit, const PlanetRecord& planet) {
    return static_cast<int>(&planet - visit.planets.data());
}

/// Seeds from the planet, names it and makes its moons, and puts the caller's sequence back.
void MakePlanetMoons(SystemVisit& visit, PlanetRecord& planet) {
    // The planet's own seed gives the same moons each time they are shown, so they need not be
    // stored between views.
    const std::uint32_t callersState = Random_seed(planet.seed);
    if (visit.generator) {
        visit.generator->nameBody(visit, planet);
        visit.generator->makeMoons(visit, planet);
    }
    for (int i = 0; i < kMaxMoons; ++i) {
        PlanetRecord& moon = visit.moons[static_cast<std::size_t>(i)];
        // Every record gets its parent, since BodyId tells moons from planets by it. Records past
        // the count lose the frame that another planet's moon may have left.
        moon.parent = &planet;
        if (i < planet.moonCount)
            moon.orbitColor = planet.orbitColor;
        else
            moon.frame = nullptr;
    }
    Random_seed(callersState);
}

} // namespace

// Contact tests go through this pointer, so another test can be put in place of the frame
// comparison.
BodyContactTest BodyContact = FramesTouch;

void SetSteeringValues(SystemVisit& visit, const FlagshipRecord& flagship) {
    // Each jet shortens the wait by 2: three jets give 17 - 6 = 11, so a held key turns the
    // flagship one facing every twelfth frame.
    visit.turnWait = static_cast<std::uint8_t>(kBaseTurnWait - kTurnWaitPerJet * CountJets(flagship));
    // Without drives the top speed is 8 * 5 = 40, and four drives make it 72.
    visit.maxSpeed = static_cast<std::uint8_t>(kSpeedPerStep * (kBaseSpeedSteps + CountDrives(flagship)));
}

void ThrustFlagship(Velocity& velocity, int angle, int maxSpeed) {
    const Vec2 current = GetVelocityXY(velocity);
    const Vec2 fullSpeed = AlongAngle(angle, maxSpeed);
    const bool alongAngle = WrapAngle(velocity.travelAngle) == WrapAngle(angle);
    if (alongAngle && current == fullSpeed)
        return;
    // Speeds are compared squared. With a top speed of 40 the limit is 1600: going from 30 to 38
    // gives 1444 and is accepted, while the next step to 46 gives 2116 and is cut to full speed.
    const std::int32_t limit = maxSpeed * maxSpeed;
    const Vec2 faster = current + AlongAngle(angle, kThrustStep);
    if (faster.lengthSquared() <= limit) {
        SetVelocityXY(velocity, faster);
    } else if (alongAngle) {
        SetVelocityXY(velocity, fullSpeed);
    } else {
        // Kept as the flagship has always flown: the new heading gains half a step and the old loses a whole one.
        const Vec2 turned =
            current + AlongAngle(angle, kTurningThrustStep) - AlongAngle(velocity.travelAngle, kThrustStep);
        // At 40 along one axis, a thrust at a right angle gives about 32 and 4, whose square sum
        // of 1040 is within 1600 and is kept. A result still over the limit becomes full speed
        // along the new heading.
        SetVelocityXY(velocity, turned.lengthSquared() > limit ? fullSpeed : turned);
    }
}

void SteerFlagship(SystemVisit& visit, FlagshipLocation& location, Velocity& velocity, SteeringKeys keys) {
    // Left and right held together cancel out.
    const int turn = keys.left == keys.right ? 0 : (keys.left ? -1 : 1);
    bool thrust = keys.thrust;
    // A steering key gives up the autopilot even when the countdowns keep it from acting in this
    // frame.
    if (turn != 0 || thrust)
        location.autopilotTarget = kNoLocation;
    else if (location.autopilotTarget.x != kNoLocation.x && location.autopilotTarget.y != kNoLocation.y)
        thrust = true;

    if (visit.turnCountdown != 0) {
        // A key pressed during the wait is not remembered; it must still be held when the
        // countdown has run out.
        --visit.turnCountdown;
    } else if (turn != 0) {
        location.frameIndex = static_cast<std::uint16_t>(WrapFacing(location.frameIndex + turn));
        visit.turnCountdown = visit.turnWait;
    }

    if (visit.thrustCountdown != 0) {
        --visit.thrustCountdown;
    } else if (thrust) {
        // The turn above has already been made, so thrust follows the new facing.
        ThrustFlagship(velocity, FacingToAngle(location.frameIndex), visit.maxSpeed);
        visit.thrustCountdown = kThrustInterval;
    }
}

bool IsInSystemWindow(Point display) {
    return display.x >= 0 && display.x < kSystemViewWidth && display.y >= 0 && display.y < kSystemViewHeight;
}

bool ShowsInnerView(const SystemVisit& visit) {
    return visit.listShown != visit.planets.data();
}

std::int16_t BodyId(const SystemVisit& visit, const PlanetRecord& body) {
    if (body.parent == &visit.star)
        return static_cast<std::int16_t>(PlanetIndex(visit, body) + 1);
    const int moon = static_cast<int>(&body - visit.moons.data());
    // The low byte is the planet's number from 1 and the high byte the moon's from 2: the second
    // moon of the third planet is 0x303. High byte 1 is left for the central planet of an inner
    // view.
    return static_cast<std::int16_t>((moon + 2) << 8 | (PlanetIndex(visit, *body.parent) + 1));
}

// Returns a body newly reached, or null, and updates lastTouchedBody. A body already held is noted
// but not returned.
PlanetRecord* CheckBodyCollision(SystemVisit& visit, bool keep) {
    const auto ownFrame = [&visit](std::int16_t id) {
        return visit.lastTouchedBody == kNoBodyHolds || visit.lastTouchedBody == id;
    };
    const bool inner = ShowsInnerView(visit);
    std::int16_t touched = 0;

    if (inner) {
        PlanetRecord& planet = *visit.currentBody;
        // BodyId would give the planet its number from the outer view, so the id for the centre is
        // put together here.
        const auto id = static_cast<std::int16_t>(kCentralPlanetHigh | (PlanetIndex(visit, planet) + 1));
        if (BodyContact(planet, kSystemViewCentre, ownFrame(id))) {
            if (visit.lastTouchedBody != kNoBodyHolds && visit.lastTouchedBody != id) {
                visit.lastTouchedBody = id;
                return &planet;
            }
            touched = id;
        }
    }

    const int count = inner ? visit.currentBody->moonCount : visit.star.moonCount;
    for (int i = 0; i < count; ++i) {
        PlanetRecord& body = visit.listShown[i];
        const std::int16_t id = BodyId(visit, body);
        if (!BodyContact(body, body.displayPosition, ownFrame(id)))
            continue;
        if (visit.lastTouchedBody == kNoBodyHolds) {
            // While no body may act, a single contact is enough to keep that state, so the search
            // can stop.
            touched = id;
            break;
        }
        if (visit.lastTouchedBody == id) {
            touched = id;
            continue;
        }
        // In the inner view the new body is held at once. In the outer view the field is cleared,
        // or with keep left as it was for LeaveInnerView to read.
        if (inner)
            visit.lastTouchedBody = id;
        else if (!keep)
            visit.lastTouchedBody = 0;
        return &body;
    }

    // Once nothing is touched the field becomes 0 and bodies can act again. Until then
    // kNoBodyHolds stays in place.
    if (visit.lastTouchedBody != kNoBodyHolds || touched == 0)
        visit.lastTouchedBody = touched;
    return nullptr;
}

void EnterInnerView(SystemVisit& visit, PlanetRecord& planet) {
    FlagshipLocation& location = GameState.global.location;
    // The flagship appears on the side it came from, opposite to its facing, so that flying on
    // leads to the planet in the centre.
    Point at =
        kSystemViewCentre + AlongAngle(FacingToAngle(location.frameIndex + kHalfTurnFacings), kInnerViewEntryDistance);
    // The point is kept inside the window vertically, because a place outside would leave the
    // inner view again at once.
    if (at.y < 0)
        at.y = 1;
    else if (at.y >= kSystemViewHeight)
        at.y = kSystemViewHeight - 2;
    location.displayPosition = at;
    location.systemPosition = DisplayToOrbitPoint(at, kWholeSystemScale);
    // The planet's display position was made with the scale of the outer view, so the same scale
    // turns it back. LeaveInnerView puts the flagship at this point.
    const Point outer = DisplayToOrbitPoint(planet.displayPosition, visit.star.orbitRadius);
    visit.star.x = outer.x;
    visit.star.y = outer.y;
    GameState.global.flagshipVelocity = {};
    ShowPlanetMoons(visit, planet);
}

void ShowPlanetMoons(SystemVisit& visit, PlanetRecord& planet) {
    MakePlanetMoons(visit, planet);
    // Pointing at the moons is what makes ShowsInnerView true.
    visit.listShown = visit.moons.data();
    visit.currentBody = &planet;
}

void LeaveInnerView(SystemVisit& visit) {
    FlagshipLocation& location = GameState.global.location;
    const PlanetRecord& planet = *visit.currentBody;
    const auto planetId = static_cast<std::int16_t>(PlanetIndex(visit, planet) + 1);
    visit.listShown = visit.planets.data();
    visit.currentBody = nullptr;
    location.systemPosition = {visit.star.x, visit.star.y};
    location.displayPosition = OrbitToDisplayPoint(location.systemPosition, visit.star.orbitRadius);
    GameState.global.flagshipVelocity = {};
    // The flagship comes out on top of the planet, which is marked as held so that it does not
    // pull the flagship straight back in. If the probe finds it no longer touched, kNoBodyHolds
    // keeps neighbouring bodies from acting as well until the flagship is clear.
    visit.lastTouchedBody = planetId;
    CheckBodyCollision(visit, true);
    if (visit.lastTouchedBody != planetId)
        visit.lastTouchedBody = kNoBodyHolds;
}

void RequestOrbit(SystemVisit& visit, PlanetRecord& body) {
    GameState.global.flagshipVelocity = {};
    visit.currentBody = &body;
    // This just leaves a request; DoSystemInput enters the orbit on its next pass.
    visit.orbitRequested = 1;
}

PositionCheck CheckSystemPosition(SystemVisit& visit) {
    FlagshipLocation& location = GameState.global.location;
    const int scale = visit.star.orbitRadius;
    const bool inner = ShowsInnerView(visit);
    if (!IsInSystemWindow(location.displayPosition)) {
        if (inner) {
            LeaveInnerView(visit);
            return {.redraw = true, .scale = scale};
        }
        // At the widest scale there is nothing left to zoom out to, so the flag is set that ends
        // the visit. At a closer scale the view widens instead.
        if (scale == kWholeSystemScale) {
            ActivityWord.set(ActivityFlag::EnterSolarSystem);
            return {.redraw = false, .scale = scale};
        }
        return {.redraw = true, .scale = ComputeViewScale(location.systemPosition, kWiderThanSystem, SystemZoomBox)};
    }
    if (!inner && PointInRect(SystemZoomBox.corner, SystemZoomBox.extent, location.displayPosition))
        return {.redraw = true, .scale = ComputeViewScale(location.systemPosition, scale, SystemZoomBox)};
    // Under autopilot the flagship passes over bodies without stopping, while the edges and the
    // zoom box above still count.
    if (location.autopilotTarget.x != kNoLocation.x || location.autopilotTarget.y != kNoLocation.y)
        return {.redraw = false, .scale = scale};

    PlanetRecord* body = CheckBodyCollision(visit, false);
    if (!body)
        return {.redraw = false, .scale = scale};
    // Contact means an orbit when moons are shown, and a step into the planet's inner view
    // otherwise.
    if (inner) {
        RequestOrbit(visit, *body);
        return {.redraw = false, .scale = scale};
    }
    EnterInnerView(visit, *body);
    return {.redraw = true, .scale = scale};
}
