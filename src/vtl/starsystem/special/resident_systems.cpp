/*
 * Fits the stored resident fleets into the life of a system visit and shapes the worlds they live
 * by. On entry a step makes or finds the fleet, which sets systemGroupsRef, and mostly hands on to
 * the default step; on re-entry the loaded groups get new orders according to the story bits. The
 * Garnuk system also notices on leaving that its scout is gone. At the stronghold, meeting the
 * guards saves the groups, runs the talk with ships in the encounter queue, and reads from that
 * queue afterwards whether the final battle begins.
 */
#include <cstdint>

#include "support/random.h"
#include "vtl/battle/engine/angles.h"
#include "vtl/conversations/conversation.h"
#include "vtl/planets/body_placement.h"
#include "vtl/planets/orbit_entry.h"
#include "vtl/planets/planet_characteristics.h"
#include "vtl/starsystem/default_bodies.h"
#include "vtl/starsystem/special/resident_groups.h"
#include "vtl/starsystem/special/special_systems.h"
#include "vtl/starsystem/system_flight.h"
#include "vtl/starsystem/system_generators.h"
#include "vtl/starsystem/system_geometry.h"
#include "vtl/starsystem/system_model.h"
#include "vtl/starsystem/system_visit.h"
#include "vtl/starsystem/view_geometry.h"
#include "vtl/state/activity.h"
#include "vtl/state/fleets.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/travel/groups/group_files.h"
#include "vtl/travel/groups/ship_groups.h"
#include "vtl/travel/groups/system_layout.h"

// The special systems whose fleets live in "DEFGRPINFO": the trader systems, the Garnuk court, the Hushwater world,
// the Himbalo home and the stronghold.

namespace {

constexpr auto kLeaveOrdered = static_cast<std::uint8_t>(static_cast<std::uint8_t>(GroupTask::Leave) | kGroupOrdered);

// Only the head of the queue is examined, so a resident standing behind another group is not
// found. No stored fleet, an empty queue or another race gives null.
SystemGroup* FirstGroupOf(Race race) {
    SystemGroup* group = GameState.global.systemGroupQueue.head;
    if (GameState.global.systemGroupsRef == 0 || !group || group->race != static_cast<std::uint8_t>(race))
        return nullptr;
    return group;
}

/// A resident that an encounter left waiting goes home, if `when` lets it.
void SendWaitingResidentAway(Race race, bool when) {
    SystemGroup* group = FirstGroupOf(race);
    if (!when || !group || (group->task & kGroupWaiting) == 0)
        return;
    // Leave replaces the old task entirely, but the waiting flag is put back, so the group goes
    // home still marked as waiting.
    group->task = static_cast<std::uint8_t>(kLeaveOrdered | kGroupWaiting);
    group->target = 0;
}

bool TraderGroupsEnter(SystemVisit& visit) {
    // The fleet has to exist and systemGroupsRef has to be set before the default entry step runs.
    MakeTraderGroup();
    return DefaultGroupsEnter(visit);
}

// The Himbalo home keeps one ship until the Himbalo settle elsewhere.
bool HimbaloGroupsEnter(SystemVisit& visit) {
    if (GetState(State::HimbaloSettled) == 0)
        MakeResidentGroup(Race::Himbalo, 0, ResidentGroupRef::Himbalo);
    return DefaultGroupsEnter(visit);
}

// The default step comes first because the orders are given to the groups found in the queue
// afterwards. No story bit matters here: a Himbalo ship left waiting goes home in any case.
bool HimbaloGroupsReenter(SystemVisit& visit) {
    DefaultGroupsReenter(visit);
    SendWaitingResidentAway(Race::Himbalo, true);
    return true;
}

// The keeper of the Hushwater world circles it in its inner view.
constexpr int kHushwaterRadius = 588;
constexpr std::uint8_t kHushwaterType = 42 | kShieldedBody;

bool HushwaterGroupsEnter(SystemVisit& visit) {
    MakeResidentGroup(Race::Velgor, 0, ResidentGroupRef::Velgor);
    DefaultGroupsEnter(visit);
    // With no stored fleet or an empty queue the keeper is null and nothing is changed.
    if (SystemGroup* keeper = GameState.global.systemGroupsRef ? GameState.global.systemGroupQueue.head : nullptr) {
        // The assignment drops any flags the loaded task carried. View 1 and target 1 then tie the
        // keeper to the first planet's inner view.
        keeper->task = static_cast<std::uint8_t>(GroupTask::Orbit);
        keeper->view = 1;
        keeper->target = 1;
        keeper->x = keeper->y = 0;
        keeper->wait = 0;
    }
    return true;
}

bool HushwaterPlanets(SystemVisit& visit) {
    PlaceSystemBodies(visit, kRandomBodyCount, visit.planets.data(), false);
    PlanetRecord& world = visit.planets[0];
    world.orbitRadius = kHushwaterRadius;
    // The planet keeps the direction the random placement gave it; only its distance from the
    // centre changes to the fixed radius.
    const Point at = OrbitPosition(kHushwaterRadius, FacingFromDelta(world.x, world.y));
    world.x = at.x;
    world.y = at.y;
    // The type is written after the placement, so that the generated one cannot replace it.
    world.type = kHushwaterType;
    return true;
}

bool HushwaterOrbitContents(SystemVisit& visit, PlanetRecord& body) {
    if (&body != &visit.planets[0])
        return DefaultOrbitContents(visit, body);
    SurfaceInfo& info = visit.surface;
    // All characteristics are computed first and four of them are then overwritten; the rest stay
    // as generated.
    ComputePlanetCharacteristics(visit, info, body);
    info.atmosphere = 49;
    info.weather = 0;
    info.tectonics = 0;
    info.temperature = 28;
    EnterPlanetOrbit(nullptr);
    return true;
}

// The Garnuk court: their old scout, revived while the story lets a scout be sent.
constexpr int kGarnukCourtPlanets = 6;
constexpr int kScoutCaptain = 21;

/// The old scout returns until it is first lost, and a successor comes for the Maidens while they are aboard.
bool ScoutMayReturn() {
    // Recruiting the Garnuk ends every return. With the first scout lost, a return needs the
    // Maidens aboard and the second scout not yet lost.
    return GetState(State::GarnukRecruited) == 0 &&
           (GetState(State::GarnukScoutLost) == 0 ||
            (GetState(State::GarnukSecondScoutLost) == 0 && GetState(State::MaidensAboard) != 0));
}

void FixResidentTask() {
    SendWaitingResidentAway(Race::Garnuk, GetState(State::GarnukRecruited) != 0);
}

void ReviveScout() {
    auto& global = GameState.global;
    global.systemGroupsRef = ReadState32(ResidentGroupRef::Garnuk);
    // Groups that still load mean the scout lives, so nothing is added. A header whose groups are
    // all gone falls through and gets a new ship.
    if (global.systemGroupsRef != 0 && LoadSystemGroups(global.systemGroupsRef, kAllGroups))
        return;
    // The first scout has captain 21 + 0 = 21; once GarnukScoutLost is 1, the successor has 21 + 1
    // = 22.
    if (FleetShipEntry* scout = CloneRaceShip(Race::Garnuk, global.encounterQueue, 1))
        scout->captainIndex = static_cast<std::uint8_t>(kScoutCaptain + (GetState(State::GarnukScoutLost) & 1));
    // An existing header is reused, so a successor is written as group 1 in the place of the lost
    // scout.
    const std::uint32_t ref = global.systemGroupsRef ? global.systemGroupsRef : kNewGroupHeader;
    global.systemGroupsRef = SaveSystemGroups(ref, 1);
    ResetLinkPool(global.encounterQueue);
    WriteState32(ResidentGroupRef::Garnuk, global.systemGroupsRef);
}

bool GarnukGroupsEnter(SystemVisit& visit) {
    // The scout is revived on every entry while the story allows it, even after it was destroyed.
    if (ScoutMayReturn())
        ReviveScout();
    // The default step works with the reference ReviveScout has just set, and the task is
    // corrected only after the groups are in the queue.
    DefaultGroupsEnter(visit);
    FixResidentTask();
    return true;
}

bool GarnukGroupsReenter(SystemVisit& visit) {
    DefaultGroupsReenter(visit);
    FixResidentTask();
    return true;
}

bool GarnukGroupsLeave(SystemVisit& visit) {
    // A loss is recognised by an empty queue on leaving. The reference must be set as well, or a
    // visit without any fleet would count as one.
    if (GameState.global.systemGroupsRef != 0 && GetState(State::GarnukRecruited) == 0 &&
        GameState.global.systemGroupQueue.empty()) {
        // One departure records at most one loss. The first sets GarnukScoutLost; a later one
        // counts as the second only with the Maidens aboard.
        if (GetState(State::GarnukScoutLost) == 0) {
            SetState(State::GarnukScoutLost, 1);
            SetState(State::GarnukScoutTalk, 0);
        } else if (GetState(State::MaidensAboard) != 0) {
            SetState(State::GarnukSecondScoutLost, 1);
        }
    }
    return DefaultGroupsLeave(visit);
}

bool GarnukPlanets(SystemVisit& visit) {
    visit.star.moonCount = kGarnukCourtPlanets;
    for (int index = 0; index < kGarnukCourtPlanets; ++index) {
        PlanetRecord& planet = visit.planets[static_cast<std::size_t>(index)];
        // Planets 0 to 2 get type 27 and planets 3 to 5 type 6. Types and moon counts are filled
        // in before the bodies are placed.
        planet.type = index < 3 ? 27 : 6;
        planet.moonCount = 0;
    }
    PlaceSystemBodies(visit, kGarnukCourtPlanets, visit.planets.data(), true);
    return true;
}

// The stronghold: the guard ring, which the decided battle turns away.
constexpr int kStrongholdPlanet = 4;
constexpr int kStrongholdMoonRadius = 75;

bool StrongholdGroupsEnter(SystemVisit& /*visit*/) {
    // Neither branch runs the default entry step: MakeGuardRing loads and places its groups
    // itself.
    if (GetState(State::NexariBattleDecided) != 0)
        SaveSystemGroups(0, kAllGroups);
    else
        MakeGuardRing();
    return true;
}

/// The view was set up before the groups came back: the flagship is drawn, and meets the bodies, at its new place
/// from the first frame.
void PutFlagshipBackFromStronghold(const SystemVisit& visit) {
    // planetOrbitPoint is called directly here, so the current layout must have it set.
    const Point centre = CurrentSystemLayout.planetOrbitPoint(kStrongholdPlanet);
    FlagshipLocation& location = GameState.global.location;
    const int angle = FacingFromDelta(location.systemPosition.x - centre.x, location.systemPosition.y - centre.y);
    // The flagship keeps its bearing from the planet but is moved out to 3000, well beyond the
    // guard ring's radius of 1600.
    location.systemPosition = centre + AlongAngle(angle, 3000);
    const int scale = ShowsInnerView(visit) ? kWholeSystemScale : visit.star.orbitRadius;
    // The drawn position is derived from the system position, so it must be computed again after
    // the move, at the scale of the current view.
    location.displayPosition = OrbitToDisplayPoint(location.systemPosition, scale);
}

bool StrongholdGroupsReenter(SystemVisit& visit) {
    LoadSystemGroups(0, 0);
    PendingEngagement = 0;
    PendingRaceOrder = -1;
    auto& groups = GameState.global.systemGroupQueue;
    // With no groups left there is nobody to command, and the flagship stays where it is.
    if (groups.empty())
        return true;
    const bool decided = GetState(State::NexariBattleDecided) != 0;
    bool released = false;
    for (SystemGroup& group : groups) {
        if (decided) {
            // Every group is sent away, and only the waiting flag of its old task survives.
            group.task = static_cast<std::uint8_t>((group.task & kGroupWaiting) | kLeaveOrdered);
            group.target = 0;
        } else if ((group.task & kGroupWaiting) != 0) {
            // Only the waiting flag is cleared, so the group takes up its circling again with its
            // order intact.
            group.task = static_cast<std::uint8_t>(group.task & ~kGroupWaiting);
            group.wait = 0;
            released = true;
        }
    }
    // Moving the flagship once after the loop is enough however many groups were released. After
    // the decided battle `released` stays false, so it is not moved.
    if (released)
        PutFlagshipBackFromStronghold(visit);
    return true;
}

constexpr ConversationId kStrongholdGuardsTalk = CONV_VELGOR;
constexpr ConversationId kRebelsJoinTalk = CONV_CORRASK_REBEL;
constexpr int kGuardPairs = 3;
constexpr int kStrongholdSite = 128;
constexpr std::uint16_t kFinalBattleWithEncounter = 0x401;

void MeetStrongholdGuards() {
    auto& global = GameState.global;
    // The system groups are stored before their queue is emptied; the load after the talk brings
    // them back.
    SaveSystemGroups(0, kAllGroups);
    ResetLinkPool(global.systemGroupQueue);
    if (GetState(State::NexariBattleDecided) != 0) {
        // Once the battle is decided both races appear together, as six ships in alternating
        // order.
        for (int pair = 0; pair < kGuardPairs; ++pair) {
            CloneRaceShip(Race::Velgor, global.encounterQueue, 0);
            CloneRaceShip(Race::Nexari, global.encounterQueue, 0);
        }
    } else {
        // The same choice MakeGuardRing makes for its outer groups, so the speaker matches the
        // ships that circle outside.
        const Race guard = GetState(State::NexariHuntUnderWay) != 0 ? Race::Nexari : Race::Velgor;
        CloneRaceShip(guard, global.encounterQueue, static_cast<std::uint16_t>(kEndlessShipsCrew));
    }
    ActivityWord.set(ActivityFlag::EnterSolarSystem);
    SetState(State::TalkSite, kStrongholdSite);
    SetState(State::StrongholdTalk, 1);
    OpenConversation(kStrongholdGuardsTalk);
    // A pending load or an abort leaves at once, with EnterSolarSystem still set and the groups
    // not reloaded.
    if (ActivityWord.hasAny(ActivityFlag::LoadPending, ActivityFlag::Abort))
        return;
    ActivityWord.clear(ActivityFlag::EnterSolarSystem);
    // This must be read before the reset below, which empties the queue and with it the outcome of
    // the talk.
    const bool shipsRemain = !global.encounterQueue.empty();
    ResetLinkPool(global.encounterQueue);
    LoadSystemGroups(0, 0);
    // Ships still in the queue mean the guards were not dealt with: the talk is closed and the
    // flagship stays in the system.
    if (shipsRemain) {
        SetState(State::StrongholdTalk, 0);
        return;
    }
    PendingEngagement = 0;
    PendingRaceOrder = -1;
    // The whole activity word is replaced, so flags set earlier do not carry over into the battle.
    ActivityWord = Activity::fromBits(kFinalBattleWithEncounter);
    // The conditions have effects and run from left to right: tracking starts only during the
    // rebellion, and escort places are asked for only if tracking succeeded.
    if (GetState(State::CorraskRebellion) != 0 && RaceFleetOp(Race::Corrask, FleetOp::StartTracking) != 0 &&
        RaceFleetOp(Race::CorraskRebels, FleetOp::FreeEscortPlaces) != 0)
        OpenConversation(kRebelsJoinTalk);
}

bool StrongholdOrbitContents(SystemVisit& visit, PlanetRecord& body) {
    // The guards are met at the planet's moon; the planet itself gets the default orbit.
    if (!MatchesBody(visit, body, kStrongholdPlanet, 0))
        return DefaultOrbitContents(visit, body);
    MeetStrongholdGuards();
    return true;
}

bool StrongholdPlanets(SystemVisit& visit) {
    DefaultPlanets(visit);
    // The count is forced to 1 so that StrongholdMoons has a first moon to turn into the guards'
    // station.
    visit.planets[kStrongholdPlanet].moonCount = 1;
    return true;
}

bool StrongholdMoons(SystemVisit& visit, PlanetRecord& planet) {
    DefaultMoons(visit, planet);
    // Other planets keep their default moons; the address decides, as `planet` refers into
    // visit.planets.
    if (&planet != &visit.planets[kStrongholdPlanet])
        return true;
    PlanetRecord& moon = visit.moons[0];
    moon.type = kArtificialBodyWithData;
    moon.orbitRadius = kStrongholdMoonRadius;
    // The moon was already placed by the default step, so its position is worked out again for the
    // new radius, at a random angle from 0 to 63.
    const Point at = OrbitPosition(kStrongholdMoonRadius, static_cast<int>(Random_next() % 64));
    moon.x = at.x;
    moon.y = at.y;
    return true;
}

} // namespace

constinit const SystemGeneratorTable SpecialSystem2 = WithDefaultSteps({.groupsEnter = GarnukGroupsEnter,
                                                                        .groupsReenter = GarnukGroupsReenter,
                                                                        .groupsLeave = GarnukGroupsLeave,
                                                                        .makePlanets = GarnukPlanets});

constinit const SystemGeneratorTable SpecialSystem4 = WithDefaultSteps(
    {.groupsEnter = HushwaterGroupsEnter, .makePlanets = HushwaterPlanets, .orbitContents = HushwaterOrbitContents});

// The trader step finds its fleet through the special number of the current star, so nothing in
// this table names a particular trader system.
constinit const SystemGeneratorTable SpecialSystem7 = WithDefaultSteps({.groupsEnter = TraderGroupsEnter});

constinit const SystemGeneratorTable SpecialSystem29 = WithDefaultSteps({.groupsEnter = StrongholdGroupsEnter,
                                                                         .groupsReenter = StrongholdGroupsReenter,
                                                                         .makePlanets = StrongholdPlanets,
                                                                         .makeMoons = StrongholdMoons,
                                                                         .orbitContents = StrongholdOrbitContents});

// Only the group steps differ here; planets, moons and orbits are left to the defaults.
constinit const SystemGeneratorTable SpecialSystem30 =
    WithDefaultSteps({.groupsEnter = HimbaloGroupsEnter, .groupsReenter = HimbaloGroupsReenter});
