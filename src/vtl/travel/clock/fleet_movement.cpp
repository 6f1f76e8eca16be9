/*
 * Applies one day of growth or loss and one day of travel to the race fleets, and offers the calls
 * that set both. A course is a destination with a count of steps, and its end may run an event
 * whose handler sets the next course. Strength changes by a whole number a day plus a fraction in
 * 256ths, which a wrapping byte timer spreads over the days.
 */
#include "vtl/travel/clock/fleet_movement.h"

#include "vtl/state/game_state.h"
#include "vtl/travel/clock/game_events.h"

namespace {

constexpr int kGrowthStepScale = 256;

/// The fleet's strength after one day's change. A change of 0 with a step still shrinks, as it always has.
int GrownStrength(RaceListEntry& fleet) {
    int delta = fleet.dailyChange;
    if (fleet.growthTimer <= fleet.growthStep)
        delta += fleet.dailyChange > 0 ? 1 : -1;
    // Wraps in its byte. With a step of 88, a timer of 100 gives no extra and becomes 12; the next
    // day 12 gives one and wraps to 180.
    fleet.growthTimer = static_cast<std::uint8_t>(fleet.growthTimer - fleet.growthStep);
    return fleet.strength + delta;
}

void Grow(RaceListEntry& fleet) {
    const int strength = GrownStrength(fleet);
    if (strength <= 0)
        DestroyRaceFleet(fleet);
    else
        fleet.strength = static_cast<std::int16_t>(strength < kMaxFleetStrength ? strength : kMaxFleetStrength);
}

/// A step of the rest of the way, so that the last one lands on the target.
std::int16_t StepToward(int from, int to, int steps) {
    // From 0 to 10 in 4 steps gives 2, 4, 7 and 10: the rounding is made up on the way. The steps
    // must not be 0.
    return static_cast<std::int16_t>(from + (to - from) / steps);
}

void Travel(RaceListEntry& fleet) {
    fleet.position = {StepToward(fleet.position.x, fleet.destination.x, fleet.travelSteps),
                      StepToward(fleet.position.y, fleet.destination.y, fleet.travelSteps)};
    // Position and count are settled before the event runs, since its handler reads both and may
    // set a new course.
    if (--fleet.travelSteps == 0 && fleet.arrivalEvent != kNoArrivalEvent)
        RunGameEvent(static_cast<EventKind>(fleet.arrivalEvent));
}

} // namespace

RaceListEntry* RaceFleet(Race race) {
    return GetLinkAt(GameState.global.raceList, static_cast<int>(race));
}

void SetRaceFleetCourse(RaceListEntry& fleet, Point target, int days, std::uint8_t arrivalEvent) {
    fleet.destination = target;
    fleet.travelSteps = static_cast<std::uint8_t>(days);
    fleet.arrivalEvent = arrivalEvent;
}

void SetRaceFleetCourse(Race race, Point target, int days, std::uint8_t arrivalEvent) {
    if (RaceListEntry* fleet = RaceFleet(race))
        SetRaceFleetCourse(*fleet, target, days, arrivalEvent);
}

void ShrinkFleetOver(RaceListEntry& fleet, int amount, int days) {
    fleet.dailyChange = static_cast<std::int8_t>(-(amount / days));
    // The days must not be 0. A loss of 50 over 14 days is 3 a day with 8 left over, and 8 x 256 /
    // 14 = 146, so about 146 days in 256 cost one more.
    fleet.growthStep = static_cast<std::uint8_t>(amount % days * kGrowthStepScale / days);
    fleet.growthTimer = kGrowthTimerStart;
}

void HoldFleetStrength(RaceListEntry& fleet) {
    fleet.dailyChange = 0;
    // Both must go, since a step alone would still shrink the fleet.
    fleet.growthStep = 0;
}

void DestroyRaceFleet(RaceListEntry& fleet) {
    fleet.strength = kNoFleet;
    // Clearing a race has always cleared its travel with its alliance.
    fleet.alliance = Alliance::Gone;
    fleet.travelSteps = 0;
}

void DailyFleetUpdate() {
    for (RaceListEntry& fleet : GameState.global.raceList) {
        if (fleet.strength == kNoFleet || fleet.strength == kUnboundedStrength)
            continue;
        Grow(fleet);
        // The strength is tested again because Grow may just have destroyed the fleet.
        if (fleet.strength != kNoFleet && fleet.travelSteps != 0)
            Travel(fleet);
    }
}
