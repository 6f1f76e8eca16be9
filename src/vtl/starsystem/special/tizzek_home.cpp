/*
 * Builds the system around one special planet, planet 0, and decides what reaching it leads to:
 * talks, an abduction or ruins. The generator table at the end hands these steps to the system
 * visit, which calls them through its generator pointer. PetOrbit is the turning point: it reads
 * the story states and the guard, then goes to MeetThePet or sets up the ruin site. MeetThePet may
 * call AbductFlagship, which moves the flagship into hyperspace and replaces the whole activity
 * word, so the visit ends once control is back in its loop.
 */
#include <cstdint>

#include "graphics/graphics_lock.h"
#include "support/random.h"
#include "vtl/link_queue.h"
#include "vtl/screen/screen_fades.h"
#include "vtl/starsystem/default_bodies.h"
#include "vtl/starsystem/special/special_sites.h"
#include "vtl/starsystem/special/special_systems.h"
#include "vtl/starsystem/system_generators.h"
#include "vtl/starsystem/system_model.h"
#include "vtl/starsystem/system_ships.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/status/flagship_message.h"
#include "vtl/status/status_titles.h"
#include "vtl/travel/clock/calendar.h"
#include "vtl/travel/groups/group_files.h"
#include "vtl/travel/groups/ship_groups.h"
#include "vtl/travel/hyperspace/hyperspace_coords.h"
#include "vtl/travel/stars/star_catalogue.h"

// The Tizzek home, where the TalkingPet keeps its people. A captain without a shielded mind who asks for it is given
// away: the Velgor carry the flagship off into hyperspace to talk with its captain.

namespace {

constexpr int kPetWorld = 0;
constexpr int kResumeTask = 255;
constexpr int kPetGuards = 10;

bool PetPlanets(SystemVisit& visit) {
    // The default planets must exist before planet 0 is changed, since the change overrides one
    // record of a system already made.
    DefaultPlanets(visit);
    ChangePlanet(visit, kPetWorld, {.type = 43, .radius = 1044});
    return true;
}

bool IsPetWorld(const SystemVisit& visit, const PlanetRecord& body) {
    return MatchesBody(visit, body, kPetWorld, kPlanetItself);
}

/// Where the Velgor fleet waits with the abducted flagship, in universe units.
constexpr Point kAbductionPoint{5288, 4892};
constexpr std::uint8_t kOneShipThatLeaves = 0x81;
constexpr int kAbductionFadeTicks = 1680;
constexpr std::uint16_t kAbductionDays = 15;
constexpr int kAbductionFuelCost = 50;
constexpr std::int64_t kLeastFuelLeft = 500;
constexpr std::uint16_t kHyperspaceWithEncounter = 0x403;

NpcGroup& TakeHyperspaceGroup() {
    LinkQueue<NpcGroup>& queue = GameState.global.hyperspaceGroupQueue;
    // When the pool has no free link, the group at the head of the queue is given up and reused.
    // That needs a queue with at least one group, which is why AbductFlagship checks for a pool
    // before coming here.
    NpcGroup* group = AllocLink(queue);
    if (!group) {
        group = queue.head;
        DetachLink(queue, *group);
    }
    *group = NpcGroup{};
    // Clearing comes between detaching and inserting, so no value of a reused group survives. The
    // group then becomes the new head of the queue.
    InsertLinkBefore(queue, *group, queue.head);
    return *group;
}

void CostOfTheAbduction() {
    // Without a current star the distance counts as 0 and the fixed cost alone is charged. This
    // reads the star the flagship was taken from, so CurrentStar must still be that star.
    const std::int64_t dx = CurrentStar ? CurrentStar->x - kAbductionPoint.x : 0;
    const std::int64_t dy = CurrentStar ? CurrentStar->y - kAbductionPoint.y : 0;
    const auto distance = IntegerSqrt(static_cast<std::uint32_t>(dx * dx + dy * dy));
    // Counted signed: a tank too low for the trip must not wrap round to a full one.
    std::int64_t fuel = std::int64_t{GameState.flagship.fuel} - distance - kAbductionFuelCost;
    // With 1000 fuel and a distance of 300 the tank keeps 1000 - 300 - 50 = 650. With 800 it would
    // keep 450, below the least allowed, and gets 500, 600, 700, 800 or 900 at random instead.
    if (fuel < kLeastFuelLeft)
        fuel = 100 * (5 + Random_next() % 5);
    GameState.flagship.fuel = static_cast<std::uint32_t>(fuel);
}

} // namespace

void AbductFlagship() {
    const int velgorIndex = static_cast<int>(Race::Velgor);
    // Both checks come before anything is changed: without a Velgor entry or a group pool the call
    // does nothing.
    const RaceListEntry* velgor = GetLinkAt(GameState.global.raceList, velgorIndex);
    if (!velgor || !GameState.global.hyperspaceGroupQueue.pool)
        return;
    NpcGroup& group = TakeHyperspaceGroup();
    group.sphereX = static_cast<std::int16_t>(velgor->position.x);
    group.sphereY = static_cast<std::int16_t>(velgor->position.y);
    group.sphereRadius = static_cast<std::uint16_t>(velgor->strength);
    group.race = static_cast<std::uint8_t>(velgorIndex);
    group.flags = kOneShipThatLeaves;
    group.ships[0] = {
        .race = group.race, .crew = velgor->crew, .maxCrew = velgor->maxCrew, .energy = velgor->maxEnergy};
    group.x = static_cast<std::int16_t>(kAbductionPoint.x);
    group.y = static_cast<std::int16_t>(kAbductionPoint.y);
    const DisplayPoint display = UniverseToDisplay(kAbductionPoint);
    group.displayX = display.x;
    group.displayY = display.y;
    // The flagship is put on the very display point of the new group, so that the two meet in
    // hyperspace.
    GameState.flagship.x = display.x;
    GameState.flagship.y = display.y;

    FadeScreenAndWait(FadeKind::ToBlack, kAbductionFadeTicks);
    MutexGuard graphics{GraphicsMutex};
    SkipCalendarDays(kAbductionDays);
    // The fight that may have been pending in this system is not the one that waits in hyperspace.
    PendingEngagement = 0;
    // This assignment drops every flag set before it, unlike the single flag cleared in
    // MeetThePet.
    ActivityWord = Activity::fromBits(kHyperspaceWithEncounter);
    CostOfTheAbduction();
    DrawFlagshipMessage("");
    DrawStarCoordinates(kAbductionPoint);
}

namespace {

void MeetThePet() {
    SetRaceGroupOrders(static_cast<int>(Race::Tizzek), kResumeTask);
    SetAsideGroups();
    // The guard and the request are read here and again after the talk, because the talk may
    // change both. If TalkAtSite returns false, neither the abduction nor the pet's conversation
    // follows.
    if (GuardPresent(Race::Tizzek)) {
        const bool talked = GetState(State::TalkingPetAskedFor) != 0
                                ? TalkAtSite(Race::Tizzek, kPetGuards, 0, kWorldSite, CONV_TALKINGPET)
                                : TalkAtSite(Race::Tizzek, 1, kEndlessShipsCrew, kWorldSite, CONV_TIZZEK);
        if (!talked)
            return;
    }
    ActivityWord.clear(ActivityFlag::EnterSolarSystem);
    auto& encounter = GameState.global.encounterQueue;
    // A pending abduction comes first and rules out the pet's own conversation in this call.
    if (GetState(State::AbductionPending) != 0)
        AbductFlagship();
    else if (!GuardPresent(Race::Tizzek) || (GetState(State::TalkingPetAskedFor) != 0 && encounter.empty()))
        OpenConversation(CONV_TALKINGPET);
    ResetLinkPool(encounter);
    LoadSystemGroups(0, 0);
}

bool PetOrbit(SystemVisit& visit, PlanetRecord& body) {
    if (!IsPetWorld(visit, body))
        return DefaultOrbitContents(visit, body);
    // The ruins are reached when all three tests fail: no request is open, the pet has been freed
    // and no Tizzek guard is left.
    if (GetState(State::TalkingPetAskedFor) != 0 || GetState(State::TalkingPetFreed) == 0 ||
        GuardPresent(Race::Tizzek)) {
        MeetThePet();
        return true;
    }
    SetUpSite(visit, "graphics.ruins", "text.ruins");
    return EnterChangedOrbit(visit, body, {.weather = 0});
}

std::uint16_t PetEnergyNodes(SystemVisit& visit, PlanetRecord& body, std::uint16_t which) {
    return IsPetWorld(visit, body) ? AddRuinNodes(visit, which) : 0;
}

bool PetRuinTaken(SystemVisit& visit, PlanetRecord& body, std::uint16_t /*node*/) {
    // Other bodies are left alone, and the result is false whether or not a report was shown.
    if (IsPetWorld(visit, body))
        ShowReportAndAdvance(visit);
    return false;
}

} // namespace

// Steps not named here come from WithDefaultSteps, which matters because the visit calls steps
// such as groupsEnter without checking them for null. Being constinit, the table is ready before
// any dynamic initialisation runs.
constinit const SystemGeneratorTable SpecialSystem16 = WithDefaultSteps(
    {.makePlanets = PetPlanets, .orbitContents = PetOrbit, .energyNodes = PetEnergyNodes, .energyTaken = PetRuinTaken});
