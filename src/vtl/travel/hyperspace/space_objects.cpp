#include "vtl/travel/hyperspace/space_objects.h"

#include "vtl/battle/ship/combat_ship.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/travel/hyperspace/flagship_exit.h"
#include "vtl/travel/hyperspace/hyperspace_frame.h"
#include "vtl/travel/stars/star_catalogue.h"

namespace {

/// The star under an element is found within this many universe units of its point.
constexpr int kStarSearchRadius = 5;

enum SpaceLayer : int { Hyperspace = 0, InHyperspacePortal = 1, InQuasispacePortal = 2, Quasispace = 3 };

bool IsFlightRunning() {
    return ActivityWord.has(ActivityFlag::BattleRunning);
}

/// No velocity, and none of the keys that would move it.
bool StandsStill(const Element& flagship) {
    constexpr CombatShipStatus kMovingKeys{ShipStatus::Left, ShipStatus::Right, ShipStatus::Thrust, ShipStatus::Weapon,
                                           ShipStatus::Special};
    return GetVelocityXY(flagship.velocity) == Vec2{} && !flagship.owner->status.hasAny(kMovingKeys);
}

bool IsAutopilotElsewhere(const StarRecord& star) {
    const Point target = GameState.global.location.autopilotTarget;
    return target != kNoLocation && target != Point{star.x, star.y};
}

} // namespace

void StarCollision(Element& starElement, Element& other, ContactPoints) {
    if (!other.isShip() || GetState(State::OwnPortal) != 0)
        return;
    const StarRecord* star =
        FindStarNear(nullptr, FlagshipUniversePoint(starElement), kStarSearchRadius, kStarSearchRadius);
    if (!star)
        return;
    if (star == CurrentStar || other.isAppearing() || StandsStill(other)) {
        CurrentStar = star;
        MarkCollided(starElement);
        return;
    }
    if (!IsFlightRunning() || IsAutopilotElsewhere(*star))
        return;
    CurrentStar = star;
    MarkCollided(starElement);
    StartFlagshipExit(starElement, other, FlightExit::Star);
}

void StarElementExpired(Element& star) {
    // A flagship on its way out is no longer solid, and touches nothing; the star it is entering stays current.
    const Element* flagship = GetFlagshipElement();
    const bool leaving = flagship && flagship->elem_preprocess == FlagshipExitDone;
    if (!CollidedLastFrame(star) && IsFlightRunning() && !leaving)
        CurrentStar = nullptr;
}

void PortalCollision(Element& portal, Element& other, ContactPoints) {
    if (!other.isShip())
        return;
    const int layer = GetState(State::SpaceLayer);
    if (layer == Hyperspace || layer == Quasispace) {
        // The flagship that warps in on a portal stands in the portal it came out of.
        if (CollidedLastFrame(other))
            SetState(State::SpaceLayer, layer == Hyperspace ? InHyperspacePortal : InQuasispacePortal);
        else
            StartFlagshipExit(portal, other, FlightExit::Portal);
    }
    MarkCollided(portal);
}

void PortalElementExpired(Element& portal) {
    if (CollidedLastFrame(portal) && GetState(State::PortalSize) != 0)
        return;
    const int layer = GetState(State::SpaceLayer);
    if (layer == InHyperspacePortal)
        SetState(State::SpaceLayer, Hyperspace);
    else if (layer == InQuasispacePortal)
        SetState(State::SpaceLayer, Quasispace);
}
