/*
 * Supplies the steps that turn six generated star systems into special ones, and joins each set
 * into a generator table at the end. A planet or moon step runs the default step first and then
 * overwrites the special body. An orbit step compares the body with a fixed planet and moon index,
 * and either sets up a site for a lander, opens a talk or report, or falls back to the default
 * orbit. Energy steps place the nodes of a site and answer their pickup. Story progress passes
 * between visits through the state bits, which the orbit steps read again on each approach.
 */
#include <cstdint>

#include "graphics/graphics_lock.h"
#include "support/random.h"
#include "vtl/content_handles.h"
#include "vtl/core_content.h"
#include "vtl/planets/lander/lander.h"
#include "vtl/planets/orbit/orbit_view.h"
#include "vtl/planets/orbit_entry.h"
#include "vtl/starsystem/default_bodies.h"
#include "vtl/starsystem/special/site_report.h"
#include "vtl/starsystem/special/special_sites.h"
#include "vtl/starsystem/special/special_systems.h"
#include "vtl/starsystem/system_generators.h"
#include "vtl/starsystem/system_model.h"
#include "vtl/state/activity.h"
#include "vtl/state/state_bits.h"

// The sites that nobody guards: the Naddrin world, the Olvasti vault, the Velgor wreck; and the worlds where the
// flagship in orbit speaks with those below: the Syllox world, the Olvasti world and the Vaspeen home.

namespace {

constexpr int kFirstPlanet = 0;

/// A moon on a random angle of its planet.
void PlaceMoonAnywhere(PlanetRecord& moon, std::uint8_t type, std::uint16_t radius) {
    // Angles run from 0 to 63 for a full turn, so the remainder covers the whole circle: a random
    // 130 gives angle 2.
    const int angle = static_cast<int>(Random_next() % 64);
    PlaceMoon(moon, type, radius, angle);
}

/// The moons of one planet are made; the first of them is the special one.
bool MakingMoonsOf(const SystemVisit& visit, const PlanetRecord& planet, int index) {
    // This compares addresses, not contents, so `planet` must be a reference into visit.planets; a
    // copy would never match.
    return &planet == &visit.planets[static_cast<std::size_t>(index)];
}

// The Naddrin world: ruins, and the Naddrin caster on its moon.
constexpr std::uint16_t kCasterMoonRadius = 95;

// The defaults come first so that the special values land on top of them. The single moon asked
// for here is the one NaddrinMoons rewrites as moons[0].
bool NaddrinPlanets(SystemVisit& visit) {
    DefaultPlanets(visit);
    ChangePlanet(visit, kFirstPlanet, {.type = 37, .moons = 1, .radius = 199});
    return true;
}

bool NaddrinMoons(SystemVisit& visit, PlanetRecord& planet) {
    DefaultMoons(visit, planet);
    // The step also sees other planets, and the moons are reached through the same visit.moons.
    // Without this test another planet's first moon would turn into the caster's moon.
    if (MakingMoonsOf(visit, planet, kFirstPlanet))
        PlaceMoonAnywhere(visit.moons[0], 27, kCasterMoonRadius);
    return true;
}

bool IsNaddrinWorld(const SystemVisit& visit, const PlanetRecord& body) {
    return MatchesBody(visit, body, kFirstPlanet, kPlanetItself);
}

// Once the caster is taken this stops matching, so the moon gets neither a site in NaddrinOrbit
// nor a node in NaddrinEnergyNodes.
bool IsCasterMoon(const SystemVisit& visit, const PlanetRecord& body) {
    return MatchesBody(visit, body, kFirstPlanet, 0) && GetState(State::NaddrinCasterTaken) == 0;
}

// It does not hand over to DefaultOrbitContents: every body of this system is seeded and entered
// here, special or not. The site and the calm surface are written after the seeding and before the
// orbit is entered.
bool NaddrinOrbit(SystemVisit& visit, PlanetRecord& body) {
    SeedBodyInOrbit(visit, body);
    if (IsNaddrinWorld(visit, body)) {
        SetUpSite(visit, "graphics.ruins", "text.naddrinruins");
        visit.surface.weather = 0;
        visit.surface.tectonics = 0;
    } else if (IsCasterMoon(visit, body)) {
        SetUpSite(visit, "graphics.naddrincaster", "text.naddrincaster");
    }
    EnterPlanetOrbit(nullptr);
    return true;
}

// The ruins have their own node helper, while the caster is a single artifact. A body that is
// neither yields 0.
std::uint16_t NaddrinEnergyNodes(SystemVisit& visit, PlanetRecord& body, std::uint16_t which) {
    if (IsNaddrinWorld(visit, body))
        return AddRuinNodes(visit, which);
    return IsCasterMoon(visit, body) ? AddArtifactNode(visit, which) : 0;
}

bool NaddrinEnergyTaken(SystemVisit& visit, PlanetRecord& body, std::uint16_t /*node*/) {
    // Nodes in the ruins only advance the report: false is returned and no state changes, so the
    // ruins can be read on later visits too.
    if (IsNaddrinWorld(visit, body)) {
        ShowReportAndAdvance(visit);
        return false;
    }
    if (!MatchesBody(visit, body, kFirstPlanet, 0))
        return false;
    // Here the helper's own result is returned, unlike the constant false for the ruins. It
    // receives both state names, one for taken and one for aboard.
    return ArtifactTaken(visit, {State::NaddrinCasterTaken, State::NaddrinCasterAboard});
}

// The Olvasti vault: sealed without the key; with it, the archive and the way to the Cradle.
enum VaultPage : std::uint8_t { Sealed, Opened, Archive };

bool IsVault(const SystemVisit& visit, const PlanetRecord& body) {
    return MatchesBody(visit, body, kFirstPlanet, 0);
}

bool VaultOrbit(SystemVisit& visit, PlanetRecord& body) {
    if (IsVault(visit, body)) {
        int page = Sealed;
        // The archive outranks the key. With the archive read the page is 2 whatever the key bit
        // says; with only the key aboard it is 1; with neither it stays 0.
        if (GetState(State::VaultArchiveRead) != 0)
            page = Archive;
        else if (GetState(State::VaultKeyAboard) != 0)
            page = Opened;
        SetUpSite(visit, "graphics.olvastivault", "text.olvastivault", page);
    }
    // The vault goes through the default orbit as well, so its site has to be set up before this
    // call.
    return DefaultOrbitContents(visit, body);
}

std::uint16_t VaultEnergyNodes(SystemVisit& visit, PlanetRecord& body, std::uint16_t which) {
    return IsVault(visit, body) ? AddArtifactNode(visit, which) : 0;
}

/// The vault stays: every visit may read it again.
bool VaultTaken(SystemVisit& visit, PlanetRecord& body, std::uint16_t /*node*/) {
    if (!IsVault(visit, body))
        return false;
    // Tested before the key, so a vault already opened only shows its report and never ends the
    // trip or touches the bits again.
    if (GetState(State::VaultArchiveRead) != 0) {
        ShowReportAndAdvance(visit);
    } else if (GetState(State::VaultKeyAboard) != 0) {
        // The first opening shows the report while the old bits still stand. Then the key is used
        // up and VaultArchiveRead is set, which makes the next orbit choose the Archive page.
        ShowReportAndAdvance(visit);
        EndLanderTrip();
        SetState(State::VaultArchiveRead, 1);
        SetState(State::VaultKeyAboard, 0);
        SetState(State::VaultKeyTalk, 0);
    } else {
        ShowReportOnce(visit);
        SetState(State::SealedVaultSeen, 1);
    }
    return false;
}

// The Velgor wreck, on the seventh planet; its shield coil is what the Pembrik want.
constexpr int kWreckPlanet = 6;

bool IsWreck(const SystemVisit& visit, const PlanetRecord& body) {
    return MatchesBody(visit, body, kWreckPlanet, kPlanetItself);
}

bool WreckOrbit(SystemVisit& visit, PlanetRecord& body) {
    // The last argument is the page: 0 while the coil is still in the wreck, 1 once it has been
    // taken.
    if (IsWreck(visit, body))
        SetUpSite(visit, "graphics.velgorwreck", "text.velgorwreck", GetState(State::ShieldCoilTaken) != 0 ? 1 : 0);
    return DefaultOrbitContents(visit, body);
}

std::uint16_t WreckEnergyNodes(SystemVisit& visit, PlanetRecord& body, std::uint16_t which) {
    return IsWreck(visit, body) ? AddArtifactNode(visit, which) : 0;
}

bool WreckTaken(SystemVisit& visit, PlanetRecord& body, std::uint16_t /*node*/) {
    if (!IsWreck(visit, body))
        return false;
    ShowReportAndAdvance(visit);
    // The report is shown on each pickup, but this bit lets the coil be gained and the trip ended
    // only once. Nothing here clears it, so it outlasts ShieldCoilAboard.
    if (GetState(State::ShieldCoilTaken) == 0) {
        EndLanderTrip();
        SetState(State::ShieldCoilTaken, 1);
        SetState(State::ShieldCoilAboard, 1);
    }
    return false;
}

// The Syllox world: the sleepers under their own shield, and the station on its artificial moon.
constexpr int kSylloxWorld = 1;
constexpr std::uint8_t kSylloxType = 34;
// Both artificial moons, the Syllox and the Olvasti one, use this radius; changing it moves both.
constexpr std::uint16_t kStationOrbit = 35;

bool SylloxPlanets(SystemVisit& visit) {
    DefaultPlanets(visit);
    const bool awake = GetState(State::SylloxAwake) != 0;
    // The shield is a flag added to the type. It is chosen when the planets are made, so waking
    // the sleepers shows in the type only after the planets are made again.
    const std::uint8_t type = awake ? kSylloxType : kSylloxType | kShieldedBody;
    ChangePlanet(visit, kSylloxWorld, {.type = type, .moons = 1});
    return true;
}

bool SylloxMoons(SystemVisit& visit, PlanetRecord& planet) {
    DefaultMoons(visit, planet);
    if (MakingMoonsOf(visit, planet, kSylloxWorld))
        PlaceMoonAnywhere(visit.moons[0], kArtificialBody, kStationOrbit);
    return true;
}

/// The station's report speaks of the sleepers; no lander goes down to it.
void ReadSylloxStation(SystemVisit& visit) {
    // The guard keeps the graphics mutex until the function returns, so it is held while the
    // report is on show.
    MutexGuard graphics{GraphicsMutex};
    LoadReportFont(visit);
    // Strings still held from an earlier report are released before the member is overwritten. The
    // new ones are released again below, so none outlive this call.
    FreeStrings(visit.report);
    visit.report = LoadFirstString("text.sylloxbase");
    ShowReport(MenuSounds);
    FreeStrings(visit.report);
    FreeReportFont(visit);
}

bool SylloxOrbit(SystemVisit& visit, PlanetRecord& body) {
    // The station returns true without entering an orbit, which is why no landing can follow from
    // it.
    if (MatchesBody(visit, body, kSylloxWorld, 0)) {
        ReadSylloxStation(visit);
        return true;
    }
    if (!MatchesBody(visit, body, kSylloxWorld, kPlanetItself))
        return DefaultOrbitContents(visit, body);
    if (GetState(State::SylloxAwake) != 0) {
        // The site is set before the talk opens, so that it already holds during the conversation.
        SetState(State::TalkSite, kWorldSite);
        OpenConversation(CONV_SYLLOX);
        // Their offer accepted, the Syllox take the flagship home for the refit.
        if (GetState(State::FlagshipRefit) == kRefitUnderWay)
            ActivityWord.set(ActivityFlag::EnterSolarSystem);
        return true;
    }
    // This is reached only while the Syllox sleep. The guards step in when the device is aboard,
    // their watch still stands and they are present; if one of these fails, the flagship gets an
    // ordinary orbit.
    if (GetState(State::SunDeviceAboard) != 0 && GetState(State::ZuvenneWatchLifted) == 0 &&
        GuardPresent(Race::Zuvenne)) {
        PlanetEncounter({.race = Race::Zuvenne, .site = kGuardSite, .talk = CONV_ZUVENNE, .resumeGroups = false});
        return true;
    }
    return DefaultOrbitContents(visit, body);
}

// The Olvasti world: they speak from the station on its artificial moon.
constexpr int kOlvastiWorld = 0;
constexpr std::uint8_t kShieldedWaterWorld = 42 | kShieldedBody;
// A quarter of the 64-step circle. The station stands at the same angle on every visit, unlike the
// Syllox one.
constexpr int kStationAngle = 16;

bool OlvastiPlanets(SystemVisit& visit) {
    DefaultPlanets(visit);
    ChangePlanet(visit, kOlvastiWorld, {.type = kShieldedWaterWorld, .moons = 1});
    return true;
}

bool OlvastiMoons(SystemVisit& visit, PlanetRecord& planet) {
    DefaultMoons(visit, planet);
    if (MakingMoonsOf(visit, planet, kOlvastiWorld))
        PlaceMoon(visit.moons[0], kArtificialBody, kStationOrbit, kStationAngle);
    return true;
}

bool OlvastiOrbit(SystemVisit& visit, PlanetRecord& body) {
    if (MatchesBody(visit, body, kOlvastiWorld, 0)) {
        OpenConversation(CONV_OLVASTI);
        return true;
    }
    // The surface values travel with the call instead of being written to visit.surface
    // beforehand.
    if (MatchesBody(visit, body, kOlvastiWorld, kPlanetItself))
        return EnterChangedOrbit(visit, body, {.atmosphere = 45, .temperature = 19, .weather = 0, .tectonics = 0});
    return DefaultOrbitContents(visit, body);
}

// The Vaspeen home: they answer from their giant.
constexpr int kVaspeenWorld = 3;

bool VaspeenPlanets(SystemVisit& visit) {
    DefaultPlanets(visit);
    // This system has no moon step of its own, so the one moon requested here is made by the
    // default step.
    ChangePlanet(visit, kVaspeenWorld, {.type = 56, .moons = 1});
    return true;
}

bool VaspeenOrbit(SystemVisit& visit, PlanetRecord& body) {
    if (!MatchesBody(visit, body, kVaspeenWorld, kPlanetItself))
        return DefaultOrbitContents(visit, body);
    // The talk takes the place of the orbit: the step reports itself done without entering one.
    OpenConversation(CONV_VASPEEN_HOME);
    return true;
}

} // namespace

// constinit demands that the table be built at compile time, so WithDefaultSteps must stay usable
// in constant expressions. Designated initializers must follow the order in which the members are
// declared.
constinit const SystemGeneratorTable SpecialSystem19 = WithDefaultSteps({.makePlanets = NaddrinPlanets,
                                                                         .makeMoons = NaddrinMoons,
                                                                         .orbitContents = NaddrinOrbit,
                                                                         .energyNodes = NaddrinEnergyNodes,
                                                                         .energyTaken = NaddrinEnergyTaken});

// No planet or moon step is named, so the vault sits on whatever first moon the default steps give
// the first planet.
constinit const SystemGeneratorTable SpecialSystem26 =
    WithDefaultSteps({.orbitContents = VaultOrbit, .energyNodes = VaultEnergyNodes, .energyTaken = VaultTaken});

constinit const SystemGeneratorTable SpecialSystem27 =
    WithDefaultSteps({.orbitContents = WreckOrbit, .energyNodes = WreckEnergyNodes, .energyTaken = WreckTaken});

constinit const SystemGeneratorTable SpecialSystem17 =
    WithDefaultSteps({.makePlanets = SylloxPlanets, .makeMoons = SylloxMoons, .orbitContents = SylloxOrbit});

constinit const SystemGeneratorTable SpecialSystem18 =
    WithDefaultSteps({.makePlanets = OlvastiPlanets, .makeMoons = OlvastiMoons, .orbitContents = OlvastiOrbit});

constinit const SystemGeneratorTable SpecialSystem20 =
    WithDefaultSteps({.makePlanets = VaspeenPlanets, .orbitContents = VaspeenOrbit});
