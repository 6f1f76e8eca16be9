/*
 * Builds star systems whose site world is first held by a race and later covered in ruins, along
 * with a few worlds that merely have data of their own. Each system is a SystemGeneratorTable at
 * the end, and its steps share one SystemVisit. The planet step lays out the default planets and
 * alters the site world; the orbit step picks talk or ruins and loads visit.report; the energy
 * steps place the ruins and show pages from that report. So the orbit step must run before a
 * lander reaches a ruin. Progress is kept in GetState fields and, for Quelvin, in the energy mask.
 */
#include <bit>
#include <cstdint>

#include "resources/string_table.h"
#include "support/log.h"
#include "vtl/battle/engine/angles.h"
#include "vtl/content_handles.h"
#include "vtl/planets/lander/lander.h"
#include "vtl/starsystem/default_bodies.h"
#include "vtl/starsystem/special/special_sites.h"
#include "vtl/starsystem/special/special_systems.h"
#include "vtl/starsystem/system_generators.h"
#include "vtl/starsystem/system_model.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/travel/stars/star_catalogue.h"

// The worlds whose people guard their home until they are gone, and then leave ruins that tell their story a page for
// each ruin the lander reaches; and the few worlds that are only themselves.

namespace {

// The site is planet 0 in every system here but Quelvin's, which passes its own index.
constexpr int kSiteWorld = 0;

// Matches the planet and none of its moons, so a moon of the site world gets the default orbit.
bool IsSiteWorld(const SystemVisit& visit, const PlanetRecord& body, int planet = kSiteWorld) {
    return MatchesBody(visit, body, planet, kPlanetItself);
}

// Other bodies get 0, so in the systems that use this step the ruins are the only energy nodes.
std::uint16_t RuinNodesOn(int planet, SystemVisit& visit, PlanetRecord& body, std::uint16_t which) {
    return IsSiteWorld(visit, body, planet) ? AddRuinNodes(visit, which) : 0;
}

/// A lander that rests on a ruin reads page after page; the ruin stays.
bool RuinTakenOn(int planet, SystemVisit& visit, PlanetRecord& body) {
    if (IsSiteWorld(visit, body, planet))
        ShowReportAndAdvance(visit);
    // False keeps the node on the surface, so the same ruin can be touched again and gives the
    // page after, until the report runs out.
    return false;
}

std::uint16_t RuinNodes(SystemVisit& visit, PlanetRecord& body, std::uint16_t which) {
    return RuinNodesOn(kSiteWorld, visit, body, which);
}

// The node number is ignored: pages follow the order in which ruins are touched, whichever ruin it
// is.
bool RuinTaken(SystemVisit& visit, PlanetRecord& body, std::uint16_t /*node*/) {
    return RuinTakenOn(kSiteWorld, visit, body);
}

/// A people's home world, in orbit of which they meet the flagship until they are gone.
struct GuardedHome {
    Race race;
    ConversationId talk;
    const char* text;
    // Left empty, it keeps the world's computed values; of the homes below only the shrine fills
    // it.
    SurfaceChange surface{};
};

/// The guards' talk, or, once they are gone, the ruins.
bool VisitGuardedHome(SystemVisit& visit, PlanetRecord& body, const GuardedHome& home, int entry = 0) {
    if (!IsSiteWorld(visit, body))
        return DefaultOrbitContents(visit, body);
    // The question also starts the tracking of the race's fleet, so it is asked only once the body
    // is known to be the site world.
    if (GuardPresent(home.race)) {
        PlanetEncounter({.race = home.race, .site = kWorldSite, .talk = home.talk});
        // This entry into orbit ends here even when the talk leaves no guard ship. The ruins are
        // set up by a later call that finds the race gone.
        return true;
    }
    // The picture and the report must be in the visit before the orbit is entered, because the
    // lander reads its pages from there.
    SetUpSite(visit, "graphics.ruins", home.text, entry);
    return EnterChangedOrbit(visit, body, home.surface);
}

/// The ruins that hold one piece of the story: the first page reached hands it over and ends the trip.
bool FirstPageEndsTheTrip(SystemVisit& visit, PlanetRecord& body, StateField found, StateField aboard) {
    if (!IsSiteWorld(visit, body))
        return false;
    // The page is shown before the state is tested, so later ruins still give their pages after
    // the piece has been handed over.
    ShowReportAndAdvance(visit);
    // The handover happens once: the first ruin finds 0, ends the trip and sets both fields; the
    // next finds 1 and only shows its page. A later change to the aboard field is therefore not
    // undone by another ruin.
    if (GetState(found) == 0) {
        EndLanderTrip();
        SetState(found, 1);
        SetState(aboard, 1);
    }
    return false;
}

// The Quelvin world: sixteen ruins with a page each, read once.
constexpr int kQuelvinWorld = 1;
// The 32-bit energy mask is used in two halves. Bits 16 to 31 record which ruins were read, while
// bits 0 to 15 belong to the nodes themselves and stay clear, as a ruin is not removed.
constexpr int kFirstRuinBit = 16;
// Must equal the number of nodes AddRuinNodes places, which is also 16.
constexpr int kQuelvinRuins = 16;

bool QuelvinPlanets(SystemVisit& visit) {
    DefaultPlanets(visit);
    // Planet 1 keeps its placed angle, moons and seed. In a system of fewer than two planets
    // ChangePlanet would log an error and change nothing.
    ChangePlanet(visit, kQuelvinWorld, {.type = 43, .radius = 1044});
    return true;
}

bool QuelvinOrbit(SystemVisit& visit, PlanetRecord& body) {
    if (!IsSiteWorld(visit, body, kQuelvinWorld))
        return DefaultOrbitContents(visit, body);
    SetUpSite(visit, "graphics.ruins", "text.quelvinruins");
    // The report goes on from the first page that no ruin has given yet.
    const std::uint32_t energy = visit.surface.retrievedMasks[static_cast<std::size_t>(ScanType::Energy)];
    // Counts how many ruins were read, not which ones. With bits 16, 19 and 30 set, three bits
    // remain after the shift, so the report opens at index 3, its fourth page.
    const int read = std::popcount(energy >> kFirstRuinBit);
    // Once there are as many ruins read as pages, no page is left to start from, and the index
    // would lie past the end of the table.
    if (read >= StringEntry_TableCount(visit.report))
        FreeStrings(visit.report);
    else
        visit.report = StringEntry_AtIndex(visit.report, read);
    return EnterChangedOrbit(visit, body, {.atmosphere = 72, .temperature = 28, .weather = 1, .tectonics = 1});
}

std::uint16_t QuelvinEnergyNodes(SystemVisit& visit, PlanetRecord& body, std::uint16_t which) {
    return RuinNodesOn(kQuelvinWorld, visit, body, which);
}

bool QuelvinRuinTaken(SystemVisit& visit, PlanetRecord& body, std::uint16_t node) {
    // The limit keeps the bit inside the mask: node 15 uses bit 31, and node 16 would ask for bit
    // 32.
    if (!IsSiteWorld(visit, body, kQuelvinWorld) || node >= kQuelvinRuins)
        return false;
    const int bit = kFirstRuinBit + node;
    // A ruin that was already read shows nothing, so touching it twice does not use up a page
    // meant for another ruin.
    if (IsNodeRetrieved(visit.surface, ScanType::Energy, bit))
        return false;
    // One bit is set for each step of the report. QuelvinOrbit relies on this pairing when it
    // turns the number of bits back into a page index.
    MarkNodeRetrieved(visit.surface, ScanType::Energy, bit);
    SetState(State::ScanMasksChanged, 1);
    ShowReportAndAdvance(visit);
    return false;
}

// The Kapreth post, around the Sphere; once the Kapreth are gone the Bell of Terms lies in it.
bool KaprethPostPlanets(SystemVisit& visit) {
    DefaultPlanets(visit);
    // Comes after DefaultPlanets because it shifts the planets already placed. The post becomes
    // planet 0, at radius 256 and facing 24, and the others move up one index.
    InsertInnerPlanet(visit, 23, 256, 24);
    return true;
}

bool KaprethPostOrbit(SystemVisit& visit, PlanetRecord& body) {
    // Entry 1 starts the text at its second page, so the page that hands over the Bell is not
    // shown again on a later visit.
    const int entry = GetState(State::BellOfTermsLeftSphere) != 0 ? 1 : 0;
    return VisitGuardedHome(visit, body, {.race = Race::Kapreth, .talk = CONV_KAPRETH, .text = "text.sphere"}, entry);
}

bool SphereTaken(SystemVisit& visit, PlanetRecord& body, std::uint16_t /*node*/) {
    return FirstPageEndsTheTrip(visit, body, State::BellOfTermsLeftSphere, State::BellOfTermsAboard);
}

// The Zuvenne shrine.
bool ShrinePlanets(SystemVisit& visit) {
    DefaultPlanets(visit);
    // Type and orbit radius are fixed, while the moon count and the angle stay as DefaultPlanets
    // made them.
    ChangePlanet(visit, kSiteWorld, {.type = 38, .radius = 1044});
    return true;
}

bool ShrineOrbit(SystemVisit& visit, PlanetRecord& body) {
    return VisitGuardedHome(
        visit, body,
        {.race = Race::Zuvenne, .talk = CONV_ZUVENNE, .text = "text.ruins", .surface = {.weather = 2, .tectonics = 3}});
}

// The Wellibo home, whose ruins still hold the Spindle.
bool WelliboPlanets(SystemVisit& visit) {
    DefaultPlanets(visit);
    ChangePlanet(visit, kSiteWorld, {.type = 42, .moons = 1, .radius = 532});
    return true;
}

bool WelliboOrbit(SystemVisit& visit, PlanetRecord& body) {
    // SpindleFound decides here and not SpindleAboard, so the handover page stays skipped even if
    // the Spindle later leaves the ship.
    const int entry = GetState(State::SpindleFound) != 0 ? 1 : 0;
    return VisitGuardedHome(visit, body, {.race = Race::Wellibo, .talk = CONV_WELLIBO, .text = "text.spindle"}, entry);
}

bool SpindleTaken(SystemVisit& visit, PlanetRecord& body, std::uint16_t /*node*/) {
    return FirstPageEndsTheTrip(visit, body, State::SpindleFound, State::SpindleAboard);
}

// The Dabrone home, whose ruins give the Peltrane's frame.
bool DabronePlanets(SystemVisit& visit) {
    DefaultPlanets(visit);
    ChangePlanet(visit, kSiteWorld, {.type = 42, .moons = 2, .radius = 778});
    return true;
}

bool DabroneOrbit(SystemVisit& visit, PlanetRecord& body) {
    // Any stage other than 0 skips the first page, not just stage 1.
    const int entry = GetState(State::PeltraneStage) != 0 ? 1 : 0;
    return VisitGuardedHome(visit, body, {.race = Race::Dabrone, .talk = CONV_DABRONE, .text = "text.peltrane"}, entry);
}

bool PeltraneTaken(SystemVisit& visit, PlanetRecord& body, std::uint16_t /*node*/) {
    if (!IsSiteWorld(visit, body))
        return false;
    ShowReportAndAdvance(visit);
    // The test protects later stages: setting 1 without it would throw a stage of 2 back to 1 when
    // another ruin is touched.
    if (GetState(State::PeltraneStage) == 0) {
        EndLanderTrip();
        SetState(State::PeltraneStage, 1);
    }
    return false;
}

// The Corrask home.
bool CorraskPlanets(SystemVisit& visit) {
    DefaultPlanets(visit);
    ChangePlanet(visit, kSiteWorld, {.type = 42, .moons = 1, .radius = 542});
    return true;
}

bool CorraskOrbit(SystemVisit& visit, PlanetRecord& body) {
    // No entry is given, so each new orbit starts the text at its first page; what was read before
    // is not remembered.
    return VisitGuardedHome(visit, body, {.race = Race::Corrask, .talk = CONV_CORRASK, .text = "text.ruins"});
}

// The Himbalo home: once their promised ships are due, a Nexari ship waits there first.
bool HimbaloHomeGroupsEnter(SystemVisit& visit) {
    // Only in this one state does the step skip DefaultGroupsEnter and report itself done; every
    // other value takes the default way.
    if (GetState(State::HimbaloUnrest) == kHimbaloRestless)
        return true;
    return DefaultGroupsEnter(visit);
}

bool HimbaloHomePlanets(SystemVisit& visit) {
    DefaultPlanets(visit);
    ChangePlanet(visit, kSiteWorld, {.type = 37, .moons = 1, .radius = 706});
    return true;
}

// Uses the steps of PlanetEncounter one by one, because two talks may follow each other while the
// groups are set aside. They are saved once at the start and given back once after the last talk
// that is held.
void MeetTheHimbalo() {
    SetAsideGroups();
    // Any value but 0 brings the Nexari ship, not only kHimbaloRestless.
    if (GetState(State::HimbaloUnrest) != 0) {
        // After a load or an abort the function leaves at once and gives no groups back; the same
        // holds for the second talk.
        if (!TalkAtSite(Race::Nexari, 1, 0, kWorldSite, CONV_NEXARI))
            return;
        // A Nexari ship still in the queue ends the meeting. The Himbalo talk needs an empty
        // queue, since TalkAtSite adds its ship to whatever is there.
        if (!GameState.global.encounterQueue.empty()) {
            TakeBackGroups();
            return;
        }
    }
    if (!TalkAtSite(Race::Himbalo, 1, kEndlessShipsCrew, kWorldSite, CONV_HIMBALO))
        return;
    TakeBackGroups();
}

bool HimbaloHomeOrbit(SystemVisit& visit, PlanetRecord& body) {
    if (!IsSiteWorld(visit, body))
        return DefaultOrbitContents(visit, body);
    if (GuardPresent(Race::Himbalo)) {
        MeetTheHimbalo();
        return true;
    }
    // The site keeps its computed surface data, so the default orbit step can follow directly in
    // place of EnterChangedOrbit.
    SetUpSite(visit, "graphics.ruins", "text.ruins");
    return DefaultOrbitContents(visit, body);
}

// The Cradle, where the Reshpa first spawned.
bool CradlePlanets(SystemVisit& visit) {
    DefaultPlanets(visit);
    ChangePlanet(visit, kSiteWorld, {.type = 43, .moons = 1, .radius = 1039});
    return true;
}

bool CradleOrbit(SystemVisit& visit, PlanetRecord& body) {
    if (!IsSiteWorld(visit, body))
        return DefaultOrbitContents(visit, body);
    // No guard, picture or report is set up here; the world differs from a default one only in
    // these four values.
    return EnterChangedOrbit(visit, body, {.atmosphere = 100, .temperature = 35, .weather = 3, .tectonics = 1});
}

// The rainbow worlds: the Tabrisk pay for each one found, and know each by its place among them in the catalogue.
constexpr int kRainbowSpecial = 42;
// Each world has one bit, numbered 0 to 9: eight of them fit in the low state field and two in the
// high one.
constexpr int kRainbowWorlds = 10;
constexpr int kRainbowLowBits = 8;
constexpr int kHalfTurn = 16;
constexpr int kLastQuarter = 47;

bool RainbowPlanets(SystemVisit& visit) {
    DefaultPlanets(visit);
    const PlanetRecord& world = visit.planets[kSiteWorld];
    // Keeps the world on facings 16 to 47. Facings 0 to 16 go up by 16 and those from 48 go down
    // by 16: 5 becomes 21, 60 becomes 44, and 30 stays.
    int angle = FacingFromDelta(world.x, world.y);
    if (angle <= kHalfTurn)
        angle += kHalfTurn;
    else if (angle > kLastQuarter)
        angle -= kHalfTurn;
    ChangePlanet(visit, kSiteWorld, {.type = 32, .moons = 0, .radius = 256, .angle = angle});
    return true;
}

// The number is the count of rainbow stars that come earlier in the catalogue, so the third one
// gets 2. Reordering the catalogue would change which saved bit belongs to which world.
int RainbowWorldNumber() {
    int before = 0;
    const auto catalogue = StarCatalogue();
    for (int star = 0; star < StarNumber(*CurrentStar); ++star)
        if (catalogue[static_cast<std::size_t>(star)].special == kRainbowSpecial)
            ++before;
    return before;
}

void RecordRainbowWorld() {
    if (!CurrentStar)
        return;
    const int number = RainbowWorldNumber();
    // A number of 10 or more has no bit of its own, so it is logged and nothing is recorded.
    if (number >= kRainbowWorlds) {
        LogPrint(LogLevel::Error, "RecordRainbowWorld(): rainbow world %d is one too many", number);
        return;
    }
    // Joins both fields into one mask, sets the bit and splits it again. World 9 adds 0x200, which
    // leaves the low byte alone and puts 2 in the high one. Setting a bit twice changes nothing,
    // so a return to the same world is not counted again.
    int found = GetState(State::RainbowWorldsHigh) << kRainbowLowBits | GetState(State::RainbowWorldsLow);
    found |= 1 << number;
    SetState(State::RainbowWorldsLow, found & 0xFF);
    SetState(State::RainbowWorldsHigh, found >> kRainbowLowBits);
}

bool RainbowOrbit(SystemVisit& visit, PlanetRecord& body) {
    // Orbit around the world itself is enough to record it; one of its moons is not.
    if (IsSiteWorld(visit, body))
        RecordRainbowWorld();
    return DefaultOrbitContents(visit, body);
}

} // namespace

// WithDefaultSteps supplies the steps a table does not name. With constinit the tables are built
// at compile time, so they do not depend on the order in which other globals are initialised.
constinit const SystemGeneratorTable SpecialSystem44 = WithDefaultSteps({.makePlanets = QuelvinPlanets,
                                                                         .orbitContents = QuelvinOrbit,
                                                                         .energyNodes = QuelvinEnergyNodes,
                                                                         .energyTaken = QuelvinRuinTaken});

constinit const SystemGeneratorTable SpecialSystem21 = WithDefaultSteps({.makePlanets = KaprethPostPlanets,
                                                                         .orbitContents = KaprethPostOrbit,
                                                                         .energyNodes = RuinNodes,
                                                                         .energyTaken = SphereTaken});

constinit const SystemGeneratorTable SpecialSystem43 = WithDefaultSteps(
    {.makePlanets = ShrinePlanets, .orbitContents = ShrineOrbit, .energyNodes = RuinNodes, .energyTaken = RuinTaken});

constinit const SystemGeneratorTable SpecialSystem35 = WithDefaultSteps({.makePlanets = WelliboPlanets,
                                                                         .orbitContents = WelliboOrbit,
                                                                         .energyNodes = RuinNodes,
                                                                         .energyTaken = SpindleTaken});

constinit const SystemGeneratorTable SpecialSystem37 = WithDefaultSteps({.makePlanets = DabronePlanets,
                                                                         .orbitContents = DabroneOrbit,
                                                                         .energyNodes = RuinNodes,
                                                                         .energyTaken = PeltraneTaken});

constinit const SystemGeneratorTable SpecialSystem38 = WithDefaultSteps(
    {.makePlanets = CorraskPlanets, .orbitContents = CorraskOrbit, .energyNodes = RuinNodes, .energyTaken = RuinTaken});

// The only table here that replaces groupsEnter, so that the groups can be held back while the
// Himbalo are restless.
constinit const SystemGeneratorTable SpecialSystem6 = WithDefaultSteps({.groupsEnter = HimbaloHomeGroupsEnter,
                                                                        .makePlanets = HimbaloHomePlanets,
                                                                        .orbitContents = HimbaloHomeOrbit,
                                                                        .energyNodes = RuinNodes,
                                                                        .energyTaken = RuinTaken});

// Names no energy steps, so this system keeps the default ones, as the rainbow system below does.
constinit const SystemGeneratorTable SpecialSystem45 =
    WithDefaultSteps({.makePlanets = CradlePlanets, .orbitContents = CradleOrbit});

constinit const SystemGeneratorTable SpecialSystem42 =
    WithDefaultSteps({.makePlanets = RainbowPlanets, .orbitContents = RainbowOrbit});
