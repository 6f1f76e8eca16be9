#include "vtl/ships/flagship_flight.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "vtl/battle/ship/combat_ship.h"
#include "vtl/controls.h"
#include "vtl/ships/common/motion.h"
#include "vtl/state/game_state.h"
#include "vtl/travel/flight_menu.h"

namespace {

constexpr int kUniverseTop = 9999;
constexpr int kMenuWait = 10;

/// A velocity is magnified by this before its direction is measured, for precision.
constexpr int kDirectionScale = 16;

/// So many units of the universe make so many of the flagship's record.
struct Scale {
    std::int64_t universe;
    std::int64_t fine;

    constexpr int toUniverse(std::int32_t value) const {
        return static_cast<int>((value * universe + fine / 2) / fine);
    }
};
constexpr Scale kScaleX{6250, std::int64_t{kArenaWidth / 16} * 195};
constexpr Scale kScaleY{625, std::int64_t{kArenaHeight / 16} * 25};

bool HasPropulsion() {
    return GameState.flagship.fuel != 0 || InQuasispace();
}

/// The way to the autopilot's target as the screen shows it. Nothing without a target, on arrival, when the player
/// takes the helm, or when the ship is running away from it.
std::optional<Vec2> AutopilotCourse(const CombatShip& ship) {
    const Point target = GameState.global.location.autopilotTarget;
    if (target.x == kNoLocation.x || target.y == kNoLocation.y ||
        ship.status.hasAny(kTurnControls | ShipStatus::Thrust))
        return std::nullopt;
    const Vec2 course{target.x - kScaleX.toUniverse(GameState.flagship.x),
                      kUniverseTop - kScaleY.toUniverse(GameState.flagship.y) - target.y};
    const bool arrived = std::abs(course.x) <= 1 && std::abs(course.y) <= 1;
    const bool astray = ship.status.has(ShipStatus::AtTopSpeed) &&
                        !FacingsWithin(ship.facing, AngleToFacing(course.angle()), kQuarterTurnFacings);
    return arrived || astray ? std::nullopt : std::optional{course};
}

void SetSpeed(Element& ship, Vec2 direction, int speed) {
    SetVelocityXY(ship.velocity, direction * speed / std::max(direction.length(), 1));
    ship.thrustCounter = CharacteristicsOf(ship).thrustWait;
}

int SpeedStep(const Element& ship) {
    return CharacteristicsOf(ship).thrustIncrement * kVelocityScale;
}

void Decelerate(Element& ship) {
    if (ship.thrustCounter != 0)
        return;
    const Vec2 velocity = VelocityOf(ship);
    ship.owner->status.clear(ShipStatus::AtTopSpeed);
    SetSpeed(ship, velocity * kDirectionScale, std::max(velocity.length() - SpeedStep(ship), 0));
}

void Accelerate(Element& ship, Vec2 direction) {
    // Set at once, so that the autopilot stops turning.
    ship.owner->status.set(ShipStatus::AtTopSpeed);
    if (ship.thrustCounter == 0)
        SetSpeed(
            ship, direction,
            std::min(VelocityOf(ship).length() + SpeedStep(ship), CharacteristicsOf(ship).maxThrust * kVelocityScale));
}

/// Whether the ship faces that way, or will after the turn that this asks for.
bool TurnOntoCourse(Element& element, int wanted) {
    CombatShip& ship = *element.owner;
    if (ship.status.has(ShipStatus::AtTopSpeed) || ship.facing == wanted)
        return true;
    if (element.turnCounter != 0)
        return false;
    ship.status.set(WrapFacing(ship.facing - wanted) < kHalfTurnFacings ? ShipStatus::Left : ShipStatus::Right);
    if (!FacingsWithin(ship.facing, wanted, 1))
        return false;
    element.velocity = {};
    return true;
}

void FlyByHand(Element& ship) {
    GameState.global.location.autopilotTarget = kNoLocation;
    if (ship.owner->status.has(ShipStatus::Thrust) && HasPropulsion())
        return;
    ship.owner->status.clear(ShipStatus::Thrust);
    Decelerate(ship);
}

} // namespace

void FlagshipHyperspacePreprocess(Element& ship) {
    if (ship.isAppearing())
        ship.velocity = GameState.global.flagshipVelocity;
    // The weapon key is for the menu.
    ++ship.owner->weaponCounter;

    const std::optional<Vec2> course = AutopilotCourse(*ship.owner);
    if (!course)
        FlyByHand(ship);
    else if (TurnOntoCourse(ship, AngleToFacing(course->angle())) && HasPropulsion())
        Accelerate(ship, *course);
    else
        Decelerate(ship);
}

void FlagshipHyperspacePostprocess(Element& element) {
    GameState.global.flagshipVelocity = element.velocity;
    CombatShip& ship = *element.owner;
    if ((ship.status.has(ShipStatus::Weapon) || MenuKeys[MenuKey::Cancel]) && ship.specialCounter == 0) {
        OpenFlightMenu();
        ship.status.clear(ShipStatus::AtTopSpeed);
        ship.specialCounter = kMenuWait;
    }
}
