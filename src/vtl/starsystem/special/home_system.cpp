/*
 * Builds the home system from fixed tables and runs its special places: the starbase, the lunar
 * base and Pibbet's den. Planets are placed from one constant seed, then the moons of a planet get
 * the default layout with the named ones written over it. On entering an orbit, computed
 * characteristics come first and the table values replace them, after which gravity is worked out
 * and the orbit entered; the starbase leaves this path at the start and leads to an encounter.
 * State values decide whether a site is still open and whether the warden drone is placed, kept or
 * sent off.
 */
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

#include "graphics/display.h"
#include "graphics/frame.h"
#include "support/random.h"
#include "vtl/battle/engine/angles.h"
#include "vtl/content_handles.h"
#include "vtl/game_strings.h"
#include "vtl/planets/lander/lander.h"
#include "vtl/planets/orbit_entry.h"
#include "vtl/planets/planet_characteristics.h"
#include "vtl/planets/surface_nodes.h"
#include "vtl/starsystem/default_bodies.h"
#include "vtl/starsystem/special/resident_groups.h"
#include "vtl/starsystem/special/special_sites.h"
#include "vtl/starsystem/special/special_systems.h"
#include "vtl/starsystem/system_generators.h"
#include "vtl/starsystem/system_model.h"
#include "vtl/starsystem/system_visit.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/travel/groups/group_files.h"
#include "vtl/travel/groups/ship_groups.h"

// The home system is the same in every game: its planets, their orbits and their data are fixed, and only the moons
// that nobody named come from the generator.

namespace {

/// Draws the angles and seeds of the nine planets.
constexpr std::uint32_t kHomeSystemSeed = 334241042;

// Drawn uses the angle from the planet's random draw, Mirrored the same angle taken the other way
// round the circle, and Fixed the angle in the table. Angles run from 0 to 63.
enum class HomeAngle : std::uint8_t { Drawn, Mirrored, Fixed };

struct HomePlanet {
    std::uint8_t type;
    std::uint16_t orbitRadius;
    std::uint8_t moons;
    HomeAngle angleRule = HomeAngle::Drawn;
    int fixedAngle = 0;
};

constexpr int kHomePlanetCount = 9;
// Planet numbers start at 0, so this is the third entry of kHomePlanets and kPlanetData, and
// kPibbetWorld is the ninth. Both tables must keep the same order.
constexpr int kHomeWorld = 2;
constexpr int kPibbetWorld = 8;

// clang-format off
constexpr std::array<HomePlanet, kHomePlanetCount> kHomePlanets{{
    {.type = 6, .orbitRadius = 199, .moons = 0},
    {.type = 38, .orbitRadius = 368, .moons = 0, .angleRule = HomeAngle::Mirrored},
    {.type = 42 | kShieldedBody, .orbitRadius = 512, .moons = 2},
    {.type = 23, .orbitRadius = 778, .moons = 0},
    {.type = 56, .orbitRadius = 2560, .moons = 4},
    {.type = 54, .orbitRadius = 3840, .moons = 1},
    {.type = 52, .orbitRadius = 5120, .moons = 0},
    {.type = 50, .orbitRadius = 6400, .moons = 1},
    {.type = 22, .orbitRadius = 7936, .moons = 0, .angleRule = HomeAngle::Fixed, .fixedAngle = 56},
}};
// clang-format on

/// The physical data that the home system's bodies have in place of the computed ones; an empty field keeps its value.
struct FixedData {
    // kPlanetData fills these fields by position, so changing their order here would silently move
    // its numbers into other fields.
    std::optional<std::uint16_t> atmosphere;
    std::optional<std::uint16_t> density;
    std::optional<std::uint16_t> radius;
    std::optional<std::int16_t> axialTilt;
    std::optional<std::uint16_t> weather;
    std::optional<std::uint16_t> tectonics;
    std::optional<std::uint16_t> dayLength;
    std::optional<std::int16_t> temperature;
    // Left empty for the first four planets and for the home world's moon, which keep the computed
    // distance.
    std::optional<std::uint16_t> orbitDistance;
};

// clang-format off
constexpr std::array<FixedData, kHomePlanetCount> kPlanetData{{
    {0, 98, 38, 3, 0, 2, 14160, 165, {}},
    {4500, 95, 95, 177, 7, 1, 58320, 457, {}},
    {50, 100, 100, 23, 1, 1, 240, 22, {}},
    {1, 72, 53, 24, 1, 1, 246, -53, {}},
    {65535, 24, 1120, 3, 7, 0, 98, -143, 2662},
    {65535, 13, 945, 27, 7, 0, 102, -197, 4874},
    {65535, 21, 411, 98, 7, 0, 172, -217, 9809},
    {65535, 28, 396, 30, 7, 0, 182, -229, 15354},
    {0, 33, 18, 119, 0, 0, 1533, -235, 20157},
}};

/// Every moon starts without air, tilt or weather.
constexpr FixedData kAirlessMoon{.atmosphere = 0, .axialTilt = 0, .weather = 0};
// Names no atmosphere, tilt or weather, as kAirlessMoon has already set those to 0.
constexpr FixedData kEarthsMoon{.density = 60, .radius = 25, .tectonics = 0, .dayLength = 6960, .temperature = -18};
// Indexed by moon number, so the order must match the four moons that kFixedMoons lists for planet
// 4.
constexpr std::array<FixedData, 4> kGiantsMoons{{
    {.density = 69, .radius = 25, .tectonics = 3, .dayLength = 390, .temperature = -163, .orbitDistance = 2662},
    {.density = 54, .radius = 25, .tectonics = 1, .dayLength = 840, .temperature = -161, .orbitDistance = 2662},
    {.density = 35, .radius = 41, .tectonics = 0, .dayLength = 1728, .temperature = -164, .orbitDistance = 2662},
    {.density = 35, .radius = 38, .tectonics = 1, .dayLength = 4008, .temperature = -167, .orbitDistance = 2662},
}};
// Gives its own atmosphere and weather, which hold only because it is applied after kAirlessMoon.
constexpr FixedData kRingedGiantsMoon{.atmosphere = 160, .density = 34, .radius = 40, .weather = 2,
                                      .tectonics = 1, .dayLength = 3816, .temperature = -178, .orbitDistance = 4874};
constexpr FixedData kIceGiantsMoon{.atmosphere = 10, .density = 95, .radius = 27, .weather = 1,
                                   .tectonics = 0, .dayLength = 4300, .temperature = -216, .orbitDistance = 15354};
// clang-format on

/// A moon that has a type, an orbit and an angle of its own.
struct FixedMoon {
    int planet;
    int moon;
    std::uint8_t type;
    std::uint16_t orbitRadius = 0; ///< 0 keeps the placed orbit.
    std::optional<int> angle;      ///< Empty: one draw picks it, when the orbit is given.
};

constexpr std::uint16_t kStarbaseOrbit = 35;
constexpr int kStarbaseAngle = 48;

// clang-format off
constexpr std::array<FixedMoon, 8> kFixedMoons{{
    {.planet = kHomeWorld, .moon = 0, .type = kArtificialBody, .orbitRadius = kStarbaseOrbit, .angle = kStarbaseAngle},
    {.planet = kHomeWorld, .moon = 1, .type = 27, .orbitRadius = 95},
    {.planet = 4, .moon = 0, .type = 7}, {.planet = 4, .moon = 1, .type = 12},
    {.planet = 4, .moon = 2, .type = 9}, {.planet = 4, .moon = 3, .type = 22},
    {.planet = 5, .moon = 0, .type = 11},
    {.planet = 7, .moon = 0, .type = 46},
}};
// clang-format on

/// Where the lander finds Pibbet's den, and the lunar strongbox.
constexpr Point kPibbetDen{20, 67};
// Three quarters of the way across a width of ScreenWidth - 78, since 234 is 3 * 78. If
// ScreenWidth were 320, x would be (960 - 234) / 4 = 181, rounded down.
constexpr Point kLunarStrongbox{(3 * ScreenWidth - 234) / 4, 18};
// One more than the planet's index, so home world 2 becomes 3. The value 0 stays free for the
// target that HomeGroupsReenter writes when the drone is to leave.
constexpr std::uint8_t kGuardTarget = kHomeWorld + 1;
constexpr std::uint8_t kGuardView = kHomeWorld + 1;
constexpr std::uint8_t kLeaveOrdered = 6;
// Tested as a single bit, whereas kLeaveOrdered is written as the whole task. As 6 & 8 is 0, a
// drone that has its order no longer matches this test.
constexpr std::uint8_t kWaitingAfterEncounter = 8;

// Reads body.orbitRadius, so the radius must be set before the call. The largest one in the
// tables, 7936, fits the 16-bit coordinates.
void PlaceOnOrbit(PlanetRecord& body, int angle) {
    const Vec2 at = AlongAngle(angle, body.orbitRadius);
    body.x = static_cast<std::int16_t>(at.x);
    body.y = static_cast<std::int16_t>(at.y);
}

void Apply(SurfaceInfo& info, const FixedData& data) {
    // Tests whether a value is present, not whether it is nonzero, so a 0 in the table does
    // replace the computed figure.
    const auto set = [](auto& field, const auto& value) {
        if (value)
            field = *value;
    };
    set(info.atmosphere, data.atmosphere);
    set(info.density, data.density);
    set(info.radius, data.radius);
    set(info.axialTilt, data.axialTilt);
    set(info.weather, data.weather);
    set(info.tectonics, data.tectonics);
    set(info.dayLength, data.dayLength);
    set(info.temperature, data.temperature);
    set(info.orbitDistance, data.orbitDistance);
}

// These ten creatures live on moon 1 of the home world, not on the planet: HomeLifeNodes answers 0
// for other bodies.
constexpr int kHomeWorldCreatures = 10;
constexpr std::uint16_t kMoonCreatureKind = 24;

bool IsStarbase(const SystemVisit& visit, const PlanetRecord& body) {
    return MatchesBody(visit, body, kHomeWorld, 0);
}

bool IsLunarBase(const SystemVisit& visit, const PlanetRecord& body) {
    return MatchesBody(visit, body, kHomeWorld, 1);
}

bool IsPibbetWorld(const SystemVisit& visit, const PlanetRecord& body) {
    return MatchesBody(visit, body, kPibbetWorld, kPlanetItself);
}

/// The warden drone circles the home world in its inner view, until the refit sends it away.
bool PlaceHomeGroup() {
    auto& global = GameState.global;
    // The state is tested first, so nothing is loaded once the guards are gone. False here, or for
    // an empty queue, sends HomeGroupsEnter to the default step.
    if (GetState(State::HomeGuardsGone) != 0 || !LoadSystemGroups(global.systemGroupsRef, kAllGroups))
        return false;
    // Only the group at the head of the queue is placed; further groups would stay as they were
    // loaded.
    SystemGroup* warden = global.systemGroupQueue.head;
    if (!warden)
        return false;
    warden->view = kGuardView;
    warden->target = kGuardTarget;
    warden->task = 0;
    warden->x = warden->y = 0;
    warden->wait = 0;
    return true;
}

bool HomeGroupsEnter(SystemVisit& visit) {
    // The resident group is made before PlaceHomeGroup tries to load the system's groups, which is
    // where the warden comes from.
    MakeResidentGroup(Race::Drone, 0, ResidentGroupRef::Home);
    if (!PlaceHomeGroup())
        DefaultGroupsEnter(visit);
    return true;
}

bool HomeGroupsReenter(SystemVisit& visit) {
    auto& global = GameState.global;
    // After the refit both the reference and the queue are cleared and the default step is
    // skipped, so the saved groups do not come back.
    if (GetState(State::FlagshipRefit) == kRefitDone) {
        global.systemGroupsRef = 0;
        ResetLinkPool(global.systemGroupQueue);
        return true;
    }
    DefaultGroupsReenter(visit);
    // Looked up only after the default step, which may change the queue. An empty queue, another
    // race or a drone without the waiting bit is left alone.
    SystemGroup* warden = global.systemGroupQueue.head;
    if (global.systemGroupsRef != 0 && warden && warden->race == static_cast<std::uint8_t>(Race::Drone) &&
        (warden->task & kWaitingAfterEncounter) != 0) {
        warden->task = kLeaveOrdered;
        warden->target = 0;
    }
    return true;
}

// The constant seed and one draw for each planet give the same seeds and angles in every game.
// Even the planet with a fixed angle uses up a draw, for its seed, so adding, removing or
// reordering entries would shift the results of those that follow.
bool HomePlanets(SystemVisit& visit) {
    Random_seed(kHomeSystemSeed);
    visit.star.moonCount = kHomePlanetCount;
    for (std::size_t index = 0; index < kHomePlanets.size(); ++index) {
        const HomePlanet& home = kHomePlanets[index];
        PlanetRecord& planet = visit.planets[index];
        const std::uint32_t draw = Random_next();
        planet.seed = draw;
        planet.type = home.type;
        planet.orbitRadius = home.orbitRadius;
        planet.moonCount = home.moons;
        // Takes bits 8 to 13 of the draw, which gives 0 to 63.
        const int drawnAngle = static_cast<int>((draw >> 8) & 63);
        switch (home.angleRule) {
        case HomeAngle::Drawn:
            PlaceOnOrbit(planet, drawnAngle);
            break;
        case HomeAngle::Mirrored:
            // The minus is applied before the mask: 10 becomes -10 & 63 = 54, and 0 stays 0.
            PlaceOnOrbit(planet, -drawnAngle & 63);
            break;
        case HomeAngle::Fixed:
            PlaceOnOrbit(planet, home.fixedAngle);
            break;
        }
    }
    return true;
}

bool HomeMoons(SystemVisit& visit, PlanetRecord& planet) {
    DefaultMoons(visit, planet);
    // The subtraction gives an index only if planet is an element of visit.planets, so a copy must
    // not be passed.
    const int planetIndex = static_cast<int>(&planet - visit.planets.data());
    for (const FixedMoon& fixed : kFixedMoons) {
        if (fixed.planet != planetIndex)
            continue;
        PlanetRecord& moon = visit.moons[static_cast<std::size_t>(fixed.moon)];
        moon.type = fixed.type;
        // Moons with only a type keep the orbit and angle that DefaultMoons gave them; the
        // continue also avoids a draw.
        if (fixed.orbitRadius == 0)
            continue;
        moon.orbitRadius = fixed.orbitRadius;
        // Of the moons in the table only the home world's moon 1 needs this draw. It carries on
        // from wherever DefaultMoons left the generator, so that call must stay first.
        const int angle = fixed.angle ? *fixed.angle : static_cast<int>(Random_next() % 64);
        PlaceOnOrbit(moon, angle);
    }
    return true;
}

bool NameHomeBody(SystemVisit& visit, PlanetRecord& body) {
    auto& name = GameState.flagship.locationName;
    // At most size - 1 characters are copied, and strncpy adds no terminator to a name that long,
    // hence the next line. A moon is given the name of its planet, while BodyType records the type
    // of the body itself.
    std::strncpy(name.data(), GameText(GameString::FirstHomePlanetName, BodyPlanetIndex(visit, body)), name.size() - 1);
    name.back() = '\0';
    SetState(State::BodyType, body.type);
    return true;
}

/// Docking at the starbase: the groups wait, and the visit follows once the system view has closed.
void DockAtStarbase() {
    auto& global = GameState.global;
    // The groups must be saved before the queue is emptied, or there would be none left to save.
    SaveSystemGroups(0, kAllGroups);
    ResetLinkPool(global.systemGroupQueue);
    ActivityWord.set(ActivityFlag::StartEncounter);
    PendingEngagement = 0;
    SetState(State::TalkSite, kStarbaseSite);
}

// Writes the data for any moon first and then the named moon's own over it. The home world's moon
// 0 does not get here, because HomeOrbitContents has already docked at the starbase.
void FixMoonData(SystemVisit& visit, PlanetRecord& moon, std::uint32_t afterMinerals) {
    SurfaceInfo& info = visit.surface;
    Apply(info, kAirlessMoon);
    const int planet = BodyPlanetIndex(visit, moon);
    const auto index = static_cast<std::size_t>(MoonIndex(visit, moon));
    if (planet == kHomeWorld && index == 1) {
        // The lunar creatures are seeded with the state left after the mineral nodes, so a change
        // in how minerals are made also moves the creatures.
        info.scanSeeds[static_cast<std::size_t>(ScanType::Life)] = afterMinerals;
        if (GetState(State::MoonbaseTaken) == 0)
            SetUpSite(visit, "graphics.moonbase", "text.moonbase");
        Apply(info, kEarthsMoon);
    } else if (planet == 4 && index < kGiantsMoons.size()) {
        // The size test keeps the index inside the table. Planets 5 and 7 have one moon each in
        // kHomePlanets and need no such test.
        Apply(info, kGiantsMoons[index]);
    } else if (planet == 5) {
        Apply(info, kRingedGiantsMoon);
    } else if (planet == 7) {
        Apply(info, kIceGiantsMoon);
    }
}

bool HomeOrbitContents(SystemVisit& visit, PlanetRecord& body) {
    if (IsStarbase(visit, body)) {
        DockAtStarbase();
        return true;
    }
    SurfaceInfo& info = visit.surface;
    std::uint32_t afterMinerals = 0;
    // The characteristics are computed for artificial bodies too, and only the minerals are
    // skipped for them. Minerals are made here from the computed figures, before the table values
    // replace them.
    if (const std::uint32_t state = ComputePlanetCharacteristics(visit, info, body); body.type != kArtificialBody) {
        info.scanSeeds[static_cast<std::size_t>(ScanType::Mineral)] = state;
        afterMinerals = MakeMineralNodes(visit, kAllNodes).endState;
    }
    Frame* prepared = nullptr;
    if (IsMoonRecord(visit, body)) {
        FixMoonData(visit, body, afterMinerals);
    } else {
        const int planet = BodyPlanetIndex(visit, body);
        Apply(info, kPlanetData[static_cast<std::size_t>(planet)]);
        if (planet == kPibbetWorld && GetState(State::PibbetSite) == 0)
            SetUpSite(visit, "graphics.pibbet", "text.pibbet");
        if (planet == kHomeWorld)
            prepared = LoadFirstFrame("graphics.earthmask");
    }
    // Must follow the table values, because it uses density and radius: the home world gives 100 *
    // 100 / 100 = 100, its moon 1 gives 60 * 25 / 100 = 15, and planet 4 gives 24 * 1120 / 100 =
    // 268, rounded down.
    info.gravity = static_cast<std::uint16_t>(info.density * info.radius / 100);
    EnterPlanetOrbit(prepared);
    return true;
}

std::uint16_t HomeEnergyNodes(SystemVisit& visit, PlanetRecord& body, std::uint16_t /*which*/) {
    // Uses the same states as the orbit step, so a site and its node end together. Each place has
    // a single node, which is why the requested number is ignored.
    if (IsPibbetWorld(visit, body) && GetState(State::PibbetSite) == 0) {
        visit.node = {.x = kPibbetDen.x, .y = kPibbetDen.y};
        return 1;
    }
    if (IsLunarBase(visit, body) && GetState(State::MoonbaseTaken) == 0) {
        visit.node = {.x = kLunarStrongbox.x, .y = kLunarStrongbox.y};
        return 1;
    }
    return 0;
}

std::uint16_t HomeLifeNodes(SystemVisit& visit, PlanetRecord& body, std::uint16_t which) {
    if (!IsLunarBase(visit, body))
        return 0;
    return AddFixedNodes(visit, ScanType::Life, kHomeWorldCreatures, kMoonCreatureKind, which);
}

/// Pibbet's traps kill up to eight of the lander's crew; if any live, he hails the flagship once it is back.
constexpr int kPibbetTrapVictims = 8;
constexpr int kPibbetTrapTicks = 42;
constexpr int kPibbetHails = 1;

bool HomeEnergyTaken(SystemVisit& visit, PlanetRecord& body, std::uint16_t /*node*/) {
    if (IsPibbetWorld(visit, body)) {
        // If nobody survives, PibbetSite stays 0 and the den can be found again. With survivors it
        // becomes 1, which closes the den in HomeEnergyNodes and HomeOrbitContents. The answer is
        // false in both cases, as nothing is collected.
        if (LoseLanderCrew(kPibbetTrapVictims, kPibbetTrapTicks)) {
            SetState(State::PibbetSite, kPibbetHails);
            ShowReportOnce(visit);
            EndLanderTrip();
        }
        return false;
    }
    if (IsLunarBase(visit, body))
        return ArtifactTaken(visit, {State::MoonbaseTaken, State::MoonbaseReported});
    return false;
}

} // namespace

// lifeTaken is not named here, so the lunar creatures are collected by the default step.
constinit const SystemGeneratorTable SpecialSystem1 = WithDefaultSteps({.groupsEnter = HomeGroupsEnter,
                                                                        .groupsReenter = HomeGroupsReenter,
                                                                        .makePlanets = HomePlanets,
                                                                        .makeMoons = HomeMoons,
                                                                        .nameBody = NameHomeBody,
                                                                        .orbitContents = HomeOrbitContents,
                                                                        .energyNodes = HomeEnergyNodes,
                                                                        .lifeNodes = HomeLifeNodes,
                                                                        .energyTaken = HomeEnergyTaken});
