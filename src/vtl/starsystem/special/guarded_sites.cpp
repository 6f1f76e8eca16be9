/*
 * Supplies the steps that lay out, guard, stock and empty the special systems tabled at the end,
 * and the home systems that share those steps; where a step serves several systems, it asks
 * CurrentSpecialIndex which one it is in. A planet step runs the default placement first and then
 * alters it. The orbit step lets the guards meet the flagship, and sets up the site and goes on to
 * an orbit only if they let it pass. The energy and life steps place what the lander can find, and
 * the taken steps answer a pickup. What must outlast a visit is kept in State values, so a pickup
 * can close a site and also change whether it is still guarded.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "graphics/display.h"
#include "support/random.h"
#include "vtl/planets/lander/lander.h"
#include "vtl/planets/surface_nodes.h"
#include "vtl/starsystem/default_bodies.h"
#include "vtl/starsystem/special/special_sites.h"
#include "vtl/starsystem/special/special_systems.h"
#include "vtl/starsystem/system_generators.h"
#include "vtl/starsystem/system_model.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"

// The sites that a people guards for what lies there: the sun device and the Reshpa egg cases, the Umbrith device,
// the Vandrope, the Brannoc bomb and the Maidens; and the home worlds of those peoples, which leave ruins.

namespace {

constexpr int kFirstPlanet = 0;

// Only the planet itself matches. A moon of the first planet fails the test and gets the caller's
// default or empty answer.
bool IsFirstPlanet(const SystemVisit& visit, const PlanetRecord& body) {
    return MatchesBody(visit, body, kFirstPlanet, kPlanetItself);
}

// The screen is redrawn only when the flagship goes on to the site; any outcome but Cleared stops
// the caller. The Yib, Emrokai and Jeel checks call RedrawAfterGuards themselves, because there a
// talk can open the way as well.
bool Cleared(GuardOutcome outcome) {
    if (outcome != GuardOutcome::Cleared)
        return false;
    RedrawAfterGuards();
    return true;
}

std::uint16_t NoNodes(SystemVisit& /*visit*/, PlanetRecord& /*body*/, std::uint16_t /*which*/) {
    return 0;
}

// The Reshpa: the sun device at their outpost (24), their home (31) and the three egg-case worlds (32, 33, 34).
constexpr int kSunDeviceOutpost = 24;
constexpr int kReshpaHome = 31;
constexpr int kFirstEggCaseWorld = 32;
constexpr int kLastEggCaseWorld = 34;
constexpr int kOutpostShipsAfterTheCradle = 5;

// Relies on the three worlds having consecutive numbers, as ReshpaEnergyTaken also does when it
// writes the middle one as kFirstEggCaseWorld + 1.
bool IsEggCaseWorld(int special) {
    return special >= kFirstEggCaseWorld && special <= kLastEggCaseWorld;
}

bool ReshpaPlanets(SystemVisit& visit) {
    DefaultPlanets(visit);
    // Caps the count that DefaultPlanets has just set, so it must be read after that call: 4 moons
    // become 2, while 1 stays 1.
    const std::uint8_t moons = std::min<std::uint8_t>(visit.planets[kFirstPlanet].moonCount, 2);
    ChangePlanet(visit, kFirstPlanet, {.type = 33, .moons = moons, .radius = 409});
    return true;
}

/// The Reshpa meet the flagship at home, and at the outpost until they have been beaten there. False while the
/// flagship may not go on.
bool PassTheReshpa(int special) {
    // The egg-case worlds fail this test and are therefore entered without a meeting.
    const bool guarded = special == kSunDeviceOutpost || special == kReshpaHome;
    if (!guarded || !GuardPresent(Race::Reshpa) ||
        (special == kSunDeviceOutpost && GetState(State::SunDeviceGuardsBeaten) != 0))
        return true;
    SiteGuards guards{.race = Race::Reshpa, .site = kWorldSite, .talk = CONV_RESHPA};
    if (special == kSunDeviceOutpost) {
        guards.site = kGuardSite;
        // With this state set, the outpost is held by 5 ships with crew 0; otherwise both fields
        // keep the defaults of SiteGuards.
        if (GetState(State::ReshpaGoneToCradle) != 0) {
            guards.ships = kOutpostShipsAfterTheCradle;
            guards.crew = 0;
        }
    }
    if (!Cleared(PlanetEncounter(guards)))
        return false;
    // Reached only after a Cleared outcome. The outpost reads this state on later visits and skips
    // the meeting.
    SetState(State::SunDeviceGuardsBeaten, 1);
    return true;
}

// When the Reshpa hold the flagship back, this returns true without the default step, so no site
// is set up and no default orbit contents are made. Bodies other than the first planet go straight
// to the default step and meet nobody.
bool ReshpaOrbit(SystemVisit& visit, PlanetRecord& body) {
    if (!IsFirstPlanet(visit, body))
        return DefaultOrbitContents(visit, body);
    const int special = CurrentSpecialIndex();
    if (!PassTheReshpa(special))
        return true;
    if (special == kSunDeviceOutpost && GetState(State::SunDeviceTaken) == 0) {
        SetUpSite(visit, "graphics.sundevice", "text.sundevice");
    } else if (IsEggCaseWorld(special)) {
        // Written only while it is still 0, so that a value set elsewhere is not put back to
        // kEggCaseWorldSeen.
        if (GetState(State::EggCaseWorldsKnown) == 0)
            SetState(State::EggCaseWorldsKnown, kEggCaseWorldSeen);
        // Energy node 0 is the egg case. Once it has been retrieved from this surface, the site is
        // not set up again.
        if (!IsNodeRetrieved(visit.surface, ScanType::Energy, 0))
            SetUpSite(visit, "graphics.eggcase", "text.eggcase");
    }
    return DefaultOrbitContents(visit, body);
}

std::uint16_t ReshpaEnergyNodes(SystemVisit& visit, PlanetRecord& body, std::uint16_t which) {
    if (!IsFirstPlanet(visit, body))
        return 0;
    const int special = CurrentSpecialIndex();
    // The two kinds of site use different tests: the sun device goes by its saved state, an egg
    // case by whether the visit carries a report. The answer 0 means that the scan finds nothing
    // here.
    if ((special == kSunDeviceOutpost && GetState(State::SunDeviceTaken) == 0) ||
        (IsEggCaseWorld(special) && visit.report))
        return AddArtifactNode(visit, which);
    return 0;
}

bool ReshpaEnergyTaken(SystemVisit& visit, PlanetRecord& body, std::uint16_t /*node*/) {
    if (!IsFirstPlanet(visit, body))
        return false;
    // The three egg cases differ only in the state that is passed on, one for each world. A Reshpa
    // home falls to the default branch, since ReshpaEnergyNodes places nothing there.
    switch (CurrentSpecialIndex()) {
    case kSunDeviceOutpost:
        SetState(State::SunDeviceTalk, 0);
        return ArtifactTaken(visit, {State::SunDeviceTaken, State::SunDeviceAboard});
    case kFirstEggCaseWorld:
        return ArtifactTaken(visit, {State::FirstEggCaseAboard});
    case kFirstEggCaseWorld + 1:
        return ArtifactTaken(visit, {State::SecondEggCaseAboard});
    case kLastEggCaseWorld:
        return ArtifactTaken(visit, {State::ThirdEggCaseAboard});
    default:
        return false;
    }
}

// The Yib: the Umbrith device on a moon (25) and their home (40).
constexpr int kUmbrithSite = 25;
constexpr int kYibHome = 40;
constexpr int kUmbrithPlanet = 1;
constexpr int kUmbrithMoon = 2;
constexpr int kUmbrithGuards = 14;

bool YibPlanets(SystemVisit& visit) {
    DefaultPlanets(visit);
    // The home has its first planet changed, while the device's system needs one particular moon,
    // number 2 of planet 1, which IsUmbrithMoon looks for later. Both work on the layout that
    // DefaultPlanets has made.
    if (CurrentSpecialIndex() == kYibHome)
        ChangePlanet(visit, kFirstPlanet, {.type = 42, .moons = 0, .radius = 798});
    else if (CurrentSpecialIndex() == kUmbrithSite)
        KeepSiteMoon(visit, kUmbrithPlanet, kUmbrithMoon);
    return true;
}

// The system is tested as well as the position, because these steps also serve the Yib home, where
// a moon with the same numbers must not count as the site.
bool IsUmbrithMoon(const SystemVisit& visit, const PlanetRecord& body) {
    return CurrentSpecialIndex() == kUmbrithSite && MatchesBody(visit, body, kUmbrithPlanet, kUmbrithMoon);
}

bool IsYibHome(const SystemVisit& visit, const PlanetRecord& body) {
    return CurrentSpecialIndex() == kYibHome && IsFirstPlanet(visit, body);
}

/// False while the Yib keep the flagship away.
bool PassTheYib(bool home) {
    // The saved state lifts the guard only from the moon. At home the meeting is skipped only when
    // no Yib are present any more.
    if ((!home && GetState(State::UmbrithGuardsGone) != 0) || !GuardPresent(Race::Yib))
        return true;
    SiteGuards guards{.race = Race::Yib, .site = kWorldSite, .talk = CONV_YIB};
    if (!home) {
        // The whole record is replaced, so race and talk have to be given again. The moon has a
        // set guard of 14 ships with crew 0, while the home keeps the default ships and crew.
        guards = {.race = Race::Yib, .ships = kUmbrithGuards, .crew = 0, .site = kGuardSite, .talk = CONV_YIB};
    }
    // On the moon UmbrithGuardsGone was 0 before this call, or the first test would have returned.
    // A nonzero value read afterwards was therefore set during the encounter, and that is how an
    // alliance is told from a refusal. An interruption is turned away first, whatever the state
    // says by then.
    const GuardOutcome outcome = PlanetEncounter(guards);
    if (outcome == GuardOutcome::Interrupted)
        return false;
    // Allies are let through to the device without a fight.
    const bool allowed = outcome == GuardOutcome::Cleared || (!home && GetState(State::UmbrithGuardsGone) != 0);
    if (allowed)
        RedrawAfterGuards();
    return allowed;
}

bool YibOrbit(SystemVisit& visit, PlanetRecord& body) {
    const bool home = IsYibHome(visit, body);
    // Once the device has been taken, its moon is an ordinary body: no meeting, no site, only the
    // default step.
    if (home || (IsUmbrithMoon(visit, body) && GetState(State::UmbrithDeviceTaken) == 0)) {
        if (!PassTheYib(home))
            return true;
        SetState(State::UmbrithGuardsGone, 1);
        if (home)
            SetUpSite(visit, "graphics.ruins", "text.ruins");
        else
            SetUpSite(visit, "graphics.umbrithdevice", "text.umbrithdevice");
    }
    return DefaultOrbitContents(visit, body);
}

std::uint16_t YibEnergyNodes(SystemVisit& visit, PlanetRecord& body, std::uint16_t which) {
    if (IsUmbrithMoon(visit, body) && GetState(State::UmbrithDeviceTaken) == 0)
        return AddArtifactNode(visit, which);
    // The ruins do not depend on a state here, whereas the device's node goes when
    // UmbrithDeviceTaken is set.
    if (IsYibHome(visit, body))
        return AddRuinNodes(visit, which);
    return 0;
}

bool YibEnergyTaken(SystemVisit& visit, PlanetRecord& body, std::uint16_t /*node*/) {
    if (IsUmbrithMoon(visit, body))
        return ArtifactTaken(visit, {State::UmbrithDeviceTaken, State::UmbrithDeviceAboard});
    // Ruins only give their report. The answer stays false, as no artifact is taken from them.
    if (IsYibHome(visit, body))
        ShowReportAndAdvance(visit);
    return false;
}

// The Emrokai: the Vandrope on their sacred course (23) and their home (41).
constexpr int kVandropeCourse = 23;
constexpr int kEmrokaiHome = 41;

bool EmrokaiPlanets(SystemVisit& visit) {
    DefaultPlanets(visit);
    if (CurrentSpecialIndex() == kVandropeCourse)
        ChangePlanet(visit, kFirstPlanet, {.type = 38, .radius = 332});
    else
        ChangePlanet(visit, kFirstPlanet, {.type = 42, .moons = 0, .radius = 501});
    return true;
}

/// Away on the Burn or at war with the Kapreth, the Emrokai leave their course unwatched.
bool EmrokaiAwayFromTheCourse() {
    // Migration values 1, 2 and 3 leave the course unwatched, while 0 or 4 does not. Once the war
    // has begun, the migration value no longer matters.
    const int migration = GetState(State::EmrokaiMigration);
    return GetState(State::KaprethWarBegun) != 0 || (migration >= 1 && migration <= 3);
}

bool EmrokaiOrbit(SystemVisit& visit, PlanetRecord& body) {
    if (!IsFirstPlanet(visit, body))
        return DefaultOrbitContents(visit, body);
    // At home, a meeting ends the visit whatever its outcome, so the ruins below are reached only
    // when no Emrokai are present. On the course the meeting takes place only while they are
    // watching it, so the second call to EmrokaiAwayFromTheCourse gives true only if the encounter
    // changed a state.
    const bool home = CurrentSpecialIndex() == kEmrokaiHome;
    if (GuardPresent(Race::Emrokai) && (home || !EmrokaiAwayFromTheCourse())) {
        const GuardOutcome outcome =
            PlanetEncounter({.race = Race::Emrokai, .site = home ? kWorldSite : kGuardSite, .talk = CONV_EMROKAI});
        // What was said may send them away from the course at once.
        if (home || outcome == GuardOutcome::Interrupted || !EmrokaiAwayFromTheCourse())
            return true;
        RedrawAfterGuards();
    }
    if (home)
        SetUpSite(visit, "graphics.ruins", "text.ruins");
    else if (GetState(State::VandropeTaken) == 0)
        SetUpSite(visit, "graphics.vandrope", "text.vandrope");
    return DefaultOrbitContents(visit, body);
}

std::uint16_t EmrokaiEnergyNodes(SystemVisit& visit, PlanetRecord& body, std::uint16_t which) {
    if (!IsFirstPlanet(visit, body))
        return 0;
    if (CurrentSpecialIndex() == kEmrokaiHome)
        return AddRuinNodes(visit, which);
    // The same state decides in EmrokaiOrbit whether the site is set up, so the picture and the
    // node disappear together.
    return GetState(State::VandropeTaken) == 0 ? AddArtifactNode(visit, which) : 0;
}

bool EmrokaiEnergyTaken(SystemVisit& visit, PlanetRecord& body, std::uint16_t /*node*/) {
    if (!IsFirstPlanet(visit, body))
        return false;
    if (CurrentSpecialIndex() == kEmrokaiHome) {
        ShowReportAndAdvance(visit);
        return false;
    }
    // Without its trophy the course is watched no longer, and the Emrokai do not forgive it.
    SetState(State::VandropeTalk, 0);
    return ArtifactTaken(visit, {State::VandropeTaken, State::VandropeAboard, State::KaprethWarBegun});
}

// The Brannoc: the bomb on a moon (22), with a Kapreth outpost after the alliance, and their home (36).
constexpr int kBombMoonSystem = 22;
constexpr int kBrannocHome = 36;
constexpr int kBombPlanet = 5;
constexpr int kBombMoon = 1;
constexpr int kBombGuards = 5;

// The bomb counts as present while BombIntact is 0. BrannocEnergyTaken hands that state to
// ArtifactTaken at the pickup, so read it here by its use and not by its name.
bool BombStillThere() {
    return CurrentSpecialIndex() == kBombMoonSystem && GetState(State::BombIntact) == 0;
}

// Since this includes BombStillThere, taking the bomb turns the moon into an ordinary body for the
// orbit, energy and pickup steps at once, and its guards are no longer met.
bool IsBombMoon(const SystemVisit& visit, const PlanetRecord& body) {
    return BombStillThere() && MatchesBody(visit, body, kBombPlanet, kBombMoon);
}

bool IsBrannocHome(const SystemVisit& visit, const PlanetRecord& body) {
    return CurrentSpecialIndex() == kBrannocHome && IsFirstPlanet(visit, body);
}

bool BrannocGroupsEnter(SystemVisit& visit) {
    // Nobody flies near the bomb while it lies on its moon.
    if (BombStillThere()) {
        // Empties the queue and skips the default step, so no groups are brought into the system
        // on this path.
        ResetLinkPool(GameState.global.systemGroupQueue);
        return true;
    }
    return DefaultGroupsEnter(visit);
}

bool BrannocPlanets(SystemVisit& visit) {
    DefaultPlanets(visit);
    if (CurrentSpecialIndex() == kBrannocHome)
        ChangePlanet(visit, kFirstPlanet, {.type = 42, .moons = 1, .radius = 890});
    else if (CurrentSpecialIndex() == kBombMoonSystem)
        KeepSiteMoon(visit, kBombPlanet, kBombMoon);
    return true;
}

/// False while the Brannoc or the Kapreth keep the flagship away.
bool PassTheBombGuards(bool home) {
    // The Brannoc come first and their outcome is not looked at: after any meeting with them the
    // flagship is turned back. On a later visit to the moon an alliance skips this block, and the
    // Kapreth below are then the ones to pass. At home only the absence of the Brannoc opens the
    // way.
    if ((home || GetState(State::BrannocAllied) == 0) && GuardPresent(Race::Brannoc)) {
        PlanetEncounter({.race = Race::Brannoc, .site = home ? kWorldSite : kGuardSite, .talk = CONV_BRANNOC});
        return false;
    }
    // The home has no second guard. At the moon the Kapreth are met until they have been beaten
    // once or are no longer present.
    if (home || GetState(State::BombGuardsBeaten) != 0 || !GuardPresent(Race::Kapreth))
        return true;
    const GuardOutcome outcome = PlanetEncounter({.race = Race::Kapreth,
                                                  .ships = kBombGuards,
                                                  .crew = 0,
                                                  .site = kGuardSite,
                                                  .talk = CONV_KAPRETH,
                                                  .resumeGroups = false});
    if (!Cleared(outcome))
        return false;
    SetState(State::BombGuardsBeaten, 1);
    return true;
}

bool BrannocOrbit(SystemVisit& visit, PlanetRecord& body) {
    const bool home = IsBrannocHome(visit, body);
    if (!home && !IsBombMoon(visit, body))
        return DefaultOrbitContents(visit, body);
    if (!PassTheBombGuards(home))
        return true;
    if (home) {
        SetUpSite(visit, "graphics.ruins", "text.ruins");
        // The home goes through EnterChangedOrbit in place of the default step, because its
        // weather and tectonics are both set to 1.
        return EnterChangedOrbit(visit, body, {.weather = 1, .tectonics = 1});
    }
    SetUpSite(visit, "graphics.brannocbomb", "text.brannocbomb");
    return DefaultOrbitContents(visit, body);
}

std::uint16_t BrannocEnergyNodes(SystemVisit& visit, PlanetRecord& body, std::uint16_t which) {
    if (IsBrannocHome(visit, body))
        return AddRuinNodes(visit, which);
    return IsBombMoon(visit, body) ? AddArtifactNode(visit, which) : 0;
}

bool BrannocEnergyTaken(SystemVisit& visit, PlanetRecord& body, std::uint16_t /*node*/) {
    if (IsBrannocHome(visit, body)) {
        ShowReportAndAdvance(visit);
        return false;
    }
    // This test reads BombIntact, so it has to come before ArtifactTaken is given that state.
    if (!IsBombMoon(visit, body))
        return false;
    SetState(State::BombMoonTalk, 0);
    SetState(State::BombMoonGuardTalk, 0);
    // The talk states above go back to 0 first, as the return leaves no later place for it.
    return ArtifactTaken(visit, {State::BombIntact, State::BombAboard, State::BombGone});
}

// The Jeel: the Maidens at their meeting place (3), the tally-hound's world (28) and their home (39).
constexpr int kMaidensWorld = 3;
constexpr int kTallyHoundWorld = 28;
constexpr int kJeelHome = 39;
constexpr int kCreatureRunCount = 3;

bool JeelPlanets(SystemVisit& visit) {
    DefaultPlanets(visit);
    switch (CurrentSpecialIndex()) {
    case kMaidensWorld:
        // The draws go on from the first placement, so this system is laid out twice.
        DefaultPlanets(visit);
        ChangePlanet(visit, kFirstPlanet, {.type = 37, .radius = 1085});
        break;
    case kJeelHome:
        ChangePlanet(visit, kFirstPlanet,
                     {.type = 37, .moons = 1, .radius = 215, .angle = 40, .seedFromPosition = true});
        break;
    case kTallyHoundWorld:
        // Adds a planet to the default layout, where the other two cases change the first planet
        // that is already there.
        InsertInnerPlanet(visit, 42, 563, 24);
        break;
    default:
        break;
    }
    return true;
}

/// False while the Jeel keep the flagship away.
bool PassTheJeel(int special) {
    const bool home = special == kJeelHome;
    // Guarded means the home at any time, or the Maidens' world while JeelCaseClosed is 0. The
    // tally-hound's world is neither, so its visitors pass without a meeting.
    if (!(home || (special == kMaidensWorld && GetState(State::JeelCaseClosed) == 0)) || !GuardPresent(Race::Jeel))
        return true;
    const GuardOutcome outcome =
        PlanetEncounter({.race = Race::Jeel, .site = home ? kWorldSite : kGuardSite, .talk = CONV_JEEL});
    // Only a closed case lets the flagship on to the Maidens.
    if (outcome == GuardOutcome::Interrupted || home || GetState(State::JeelCaseClosed) == 0)
        return false;
    RedrawAfterGuards();
    return true;
}

bool JeelOrbit(SystemVisit& visit, PlanetRecord& body) {
    if (!IsFirstPlanet(visit, body))
        return DefaultOrbitContents(visit, body);
    const int special = CurrentSpecialIndex();
    if (!PassTheJeel(special))
        return true;
    // Each site is tied to its own system, and the first two also to a state that is still 0.
    // Without a site the first planet still gets the changed orbit, with weather 2 and tectonics
    // 0.
    if (special == kMaidensWorld && GetState(State::MaidensTaken) == 0)
        SetUpSite(visit, "graphics.maidens", "text.maidens");
    else if (special == kTallyHoundWorld && GetState(State::TallyHoundCaught) == 0)
        SetUpSite(visit, nullptr, "text.jeelbeast");
    else if (special == kJeelHome)
        SetUpSite(visit, "graphics.ruins", "text.ruins");
    return EnterChangedOrbit(visit, body, {.weather = 2, .tectonics = 0});
}

/// The Maidens lie where the Jeel left them, at a third of the map's width.
constexpr Point kMaidensSpot{(ScreenWidth - 78) / 3, 46};

std::uint16_t JeelEnergyNodes(SystemVisit& visit, PlanetRecord& body, std::uint16_t which) {
    if (!IsFirstPlanet(visit, body))
        return 0;
    const int special = CurrentSpecialIndex();
    if (special == kMaidensWorld && GetState(State::MaidensTaken) == 0) {
        // There is one fixed node, so the requested number is not consulted and no random draw is
        // made. If ScreenWidth were 320, x would be (320 - 78) / 3 = 80, rounded down.
        visit.node = {.x = kMaidensSpot.x, .y = kMaidensSpot.y};
        return 1;
    }
    return special == kJeelHome ? AddRuinNodes(visit, which) : 0;
}

bool JeelEnergyTaken(SystemVisit& visit, PlanetRecord& body, std::uint16_t /*node*/) {
    if (!IsFirstPlanet(visit, body))
        return false;
    switch (CurrentSpecialIndex()) {
    case kMaidensWorld:
        return ArtifactTaken(visit, {State::MaidensTaken, State::MaidensAboard});
    case kJeelHome:
        ShowReportAndAdvance(visit);
        return false;
    default:
        return false;
    }
}

/// Creatures of a few kinds, each kind on a run of nodes in turn.
struct CreatureRun {
    std::uint16_t kind;
    int count;
};

// Reseeding from the surface's life seed makes each call repeat the same draws, so a creature
// keeps its spot between calls. The loop fills visit.node for one creature after another and stops
// once it has filled the requested one, returning its number; a request past the end returns the
// total. Earlier creatures must be drawn as well, since each spot depends on the draws before it.
// Both exits give the generator back the caller's state.
std::uint16_t AddCreatureRuns(SystemVisit& visit, std::span<const CreatureRun> runs, std::uint16_t which) {
    const std::uint32_t callerState = Random_seed(visit.surface.scanSeeds[static_cast<std::size_t>(ScanType::Life)]);
    std::uint16_t made = 0;
    for (const CreatureRun& run : runs)
        for (int creature = 0; creature < run.count; ++creature) {
            RandomNodeSpot(visit);
            visit.node.info = 0;
            visit.node.kind = run.kind;
            // With the runs 1, 5 and 5 of the tally-hound's world, which = 3 passes node 0 of kind
            // 25 and nodes 1 and 2 of kind 3, then stops at node 3, also of kind 3. A request for
            // 11 or more returns 11.
            if (made >= which) {
                Random_seed(callerState);
                return made;
            }
            ++made;
        }
    Random_seed(callerState);
    return made;
}

// Nodes 0 to 3 are of kind 9, 4 to 7 of kind 14 and 8 to 11 of kind 18. The order of the runs
// fixes the node numbers.
constexpr std::array<CreatureRun, kCreatureRunCount> kMaidensWorldLife{{{9, 4}, {14, 4}, {18, 4}}};
/// The hound is the first creature; the others are the company it keeps.
constexpr std::array<CreatureRun, kCreatureRunCount> kTallyHoundWorldLife{{{25, 1}, {3, 5}, {8, 5}}};
// This number follows from the hound's run standing first in the table above. Moving that run
// would make JeelLifeTaken reward the wrong creature.
constexpr std::uint16_t kTallyHound = 0;

std::uint16_t JeelLifeNodes(SystemVisit& visit, PlanetRecord& body, std::uint16_t which) {
    if (IsFirstPlanet(visit, body)) {
        if (CurrentSpecialIndex() == kMaidensWorld)
            return AddCreatureRuns(visit, kMaidensWorldLife, which);
        if (CurrentSpecialIndex() == kTallyHoundWorld)
            return AddCreatureRuns(visit, kTallyHoundWorldLife, which);
    }
    return DefaultLifeNodes(visit, body, which);
}

bool JeelLifeTaken(SystemVisit& visit, PlanetRecord& body, std::uint16_t node) {
    // Only node 0 on the hound's own planet is a trophy; the other ten creatures there are handled
    // like those of an ordinary world.
    if (CurrentSpecialIndex() != kTallyHoundWorld || !IsFirstPlanet(visit, body) || node != kTallyHound)
        return DefaultLifeTaken(visit, body, node);
    return ArtifactTaken(visit, {State::TallyHoundCaught, State::TallyHoundAboard});
}

} // namespace

// Steps not named here are filled in by WithDefaultSteps. NoNodes takes the place of the default
// life step, so no body in these systems yields creatures, moons and outer planets included.
constinit const SystemGeneratorTable SpecialSystem24 = WithDefaultSteps({.makePlanets = ReshpaPlanets,
                                                                         .orbitContents = ReshpaOrbit,
                                                                         .energyNodes = ReshpaEnergyNodes,
                                                                         .lifeNodes = NoNodes,
                                                                         .energyTaken = ReshpaEnergyTaken});

constinit const SystemGeneratorTable SpecialSystem25 = WithDefaultSteps({.makePlanets = YibPlanets,
                                                                         .orbitContents = YibOrbit,
                                                                         .energyNodes = YibEnergyNodes,
                                                                         .energyTaken = YibEnergyTaken});

constinit const SystemGeneratorTable SpecialSystem23 = WithDefaultSteps({.makePlanets = EmrokaiPlanets,
                                                                         .orbitContents = EmrokaiOrbit,
                                                                         .energyNodes = EmrokaiEnergyNodes,
                                                                         .energyTaken = EmrokaiEnergyTaken});

// The only table here that replaces groupsEnter, which it needs to keep the system empty while the
// bomb lies on its moon.
constinit const SystemGeneratorTable SpecialSystem22 = WithDefaultSteps({.groupsEnter = BrannocGroupsEnter,
                                                                         .makePlanets = BrannocPlanets,
                                                                         .orbitContents = BrannocOrbit,
                                                                         .energyNodes = BrannocEnergyNodes,
                                                                         .energyTaken = BrannocEnergyTaken});

// The life steps belong together: lifeTaken recognises the hound by the node number that lifeNodes
// gave it.
constinit const SystemGeneratorTable SpecialSystem3 = WithDefaultSteps({.makePlanets = JeelPlanets,
                                                                        .orbitContents = JeelOrbit,
                                                                        .energyNodes = JeelEnergyNodes,
                                                                        .lifeNodes = JeelLifeNodes,
                                                                        .energyTaken = JeelEnergyTaken,
                                                                        .lifeTaken = JeelLifeTaken});
