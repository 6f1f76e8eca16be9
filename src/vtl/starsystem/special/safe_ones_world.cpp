/*
 * Builds a system of one planet with one moon, where the moon holds an artefact and the planet
 * holds a fixed set of creatures. The planet and moon steps place both bodies, and the orbit, node
 * and taken steps then choose their behaviour by asking which of the two the visit is at.
 * KrellimWithdrawn links them: it puts the shield on the planet, ends the guards' talk at the moon
 * and selects the report page. Taking the artefact or the creatures is remembered in state fields.
 */
#include <cstdint>

#include "support/random.h"
#include "vtl/planets/body_placement.h"
#include "vtl/planets/lander/lander.h"
#include "vtl/planets/orbit_entry.h"
#include "vtl/planets/planet_characteristics.h"
#include "vtl/planets/surface_nodes.h"
#include "vtl/starsystem/default_bodies.h"
#include "vtl/starsystem/special/special_sites.h"
#include "vtl/starsystem/special/special_systems.h"
#include "vtl/starsystem/system_generators.h"
#include "vtl/starsystem/system_model.h"
#include "vtl/state/state_bits.h"

// The world of the Safe Ones, the Krellim elders, alone round a far sun. Once they have closed it under their own
// shield, the Tizzek caster on its moon may be taken; the creatures of the world below are theirs.

namespace {

constexpr int kSafeWorld = 0;
// Distance of the world from its sun, whereas kSafeWorldRadius is the size of the world itself.
constexpr std::uint16_t kSafeWorldOrbit = 5888;
constexpr std::uint8_t kSafeWorldType = 42;
constexpr std::uint8_t kCasterMoonType = 22;
constexpr std::uint16_t kCasterMoonOrbit = 55;
constexpr std::uint16_t kSafeWorldRadius = 120;
constexpr int kSafeWorldCreatures = 32;
constexpr std::uint16_t kSafeWorldCreatureKind = 23;

bool KrellimWithdrawn() {
    return GetState(State::KrellimWithdrawn) != 0;
}

bool SafeWorldPlanets(SystemVisit& visit) {
    // The star's moonCount holds its number of planets. It is set first because ChangePlanet
    // refuses an index that is not below it.
    visit.star.moonCount = 1;
    PlaceSystemBodies(visit, 1, visit.planets.data(), false);
    // The shield is a flag added to the type byte, so the surface type underneath stays 42 in both
    // cases.
    const std::uint8_t type = KrellimWithdrawn() ? kSafeWorldType | kShieldedBody : kSafeWorldType;
    ChangePlanet(visit, kSafeWorld, {.type = type, .moons = 1, .radius = kSafeWorldOrbit});
    return true;
}

bool SafeWorldMoons(SystemVisit& visit, PlanetRecord& planet) {
    DefaultMoons(visit, planet);
    // The visit has one list of moons for the planet being worked on, so the planet is checked by
    // address before the first entry is changed.
    if (&planet == &visit.planets[kSafeWorld]) {
        // The remainder gives a facing from 0 to 63. This draw comes after those of DefaultMoons,
        // so the order of the two affects the random sequence.
        const int angle = static_cast<int>(Random_next() % 64);
        // Overwrites type, orbit and position only; the other fields keep what DefaultMoons left
        // in them.
        PlaceMoon(visit.moons[0], kCasterMoonType, kCasterMoonOrbit, angle);
    }
    return true;
}

bool IsCasterMoon(const SystemVisit& visit, const PlanetRecord& body) {
    return MatchesBody(visit, body, kSafeWorld, 0);
}

bool IsSafeWorld(const SystemVisit& visit, const PlanetRecord& body) {
    return MatchesBody(visit, body, kSafeWorld, kPlanetItself);
}

bool CasterMoonOrbit(SystemVisit& visit, PlanetRecord& body) {
    // Once the Krellim have withdrawn, GuardPresent is not even called, and so their fleet is not
    // tracked because of this visit.
    if (!KrellimWithdrawn() && GuardPresent(Race::Krellim)) {
        PlanetEncounter({.race = Race::Krellim, .site = kWorldSite, .talk = CONV_KRELLIM});
        return true;
    }
    SeedBodyInOrbit(visit, body);
    // Applied before EnterPlanetOrbit, unlike in EnterChangedOrbit, so the orbit view is already
    // built with these values.
    ApplySurfaceChange(visit.surface, {.temperature = 28, .weather = 0, .tectonics = 0});
    // The text starts at its first page if the Krellim withdrew, and at its second if they are
    // gone without having done so. When the caster has been taken, neither picture nor report is
    // loaded.
    if (GetState(State::TizzekCasterTaken) == 0)
        SetUpSite(visit, "graphics.tizzekcaster", "text.tizzekcaster", KrellimWithdrawn() ? 0 : 1);
    EnterPlanetOrbit(nullptr);
    return true;
}

/// The Safe Ones' world is small and dense; its minerals come before its life.
bool SafeWorldOrbit(SystemVisit& visit, PlanetRecord& body) {
    SurfaceInfo& info = visit.surface;
    auto& seeds = info.scanSeeds;
    // The seeds form a chain: the state left by the characteristics seeds the minerals, and the
    // state left after all mineral nodes seeds the life. Changing the order would move the nodes
    // on the surface.
    const std::uint32_t state = ComputePlanetCharacteristics(visit, info, body);
    seeds[static_cast<std::size_t>(ScanType::Mineral)] = state;
    seeds[static_cast<std::size_t>(ScanType::Life)] = MakeMineralNodes(visit, kAllNodes).endState;
    info.radius = kSafeWorldRadius;
    // Gravity follows from the computed density and the new radius, in whole numbers: a density of
    // 150 gives 150 * 120 / 100 = 180. The characteristics must therefore be computed first.
    info.gravity = static_cast<std::uint16_t>(info.density * kSafeWorldRadius / 100);
    ApplySurfaceChange(info, {.temperature = 31, .weather = 0, .tectonics = 0});
    EnterPlanetOrbit(nullptr);
    return true;
}

bool SafeOnesOrbit(SystemVisit& visit, PlanetRecord& body) {
    if (IsCasterMoon(visit, body))
        return CasterMoonOrbit(visit, body);
    if (IsSafeWorld(visit, body))
        return SafeWorldOrbit(visit, body);
    return DefaultOrbitContents(visit, body);
}

std::uint16_t SafeOnesEnergyNodes(SystemVisit& visit, PlanetRecord& body, std::uint16_t which) {
    // The node is offered only until the caster is taken; after that the moon has no energy node
    // at all.
    if (IsCasterMoon(visit, body) && GetState(State::TizzekCasterTaken) == 0)
        return AddArtifactNode(visit, which);
    return 0;
}

bool SafeOnesEnergyTaken(SystemVisit& visit, PlanetRecord& body, std::uint16_t /*node*/) {
    if (!IsCasterMoon(visit, body))
        return false;
    // Both fields become 1 together, and the result true lets the node go.
    return ArtifactTaken(visit, {State::TizzekCasterTaken, State::TizzekCasterReported});
}

std::uint16_t SafeOnesLifeNodes(SystemVisit& visit, PlanetRecord& body, std::uint16_t which) {
    // Only the planet has life here; the moon gets none.
    if (!IsSafeWorld(visit, body))
        return 0;
    return AddFixedNodes(visit, ScanType::Life, kSafeWorldCreatures, kSafeWorldCreatureKind, which);
}

bool SafeOnesLifeTaken(SystemVisit& visit, PlanetRecord& body, std::uint16_t node) {
    if (!IsSafeWorld(visit, body))
        return DefaultLifeTaken(visit, body, node);
    // Set at every creature taken, so the first one is enough to raise it and the others change
    // nothing.
    SetState(State::TizzekCreaturesMet, 1);
    // The node being taken is marked after this, so the last one finds all the others already counted.
    if (CountNodesRetrieved(visit.surface, ScanType::Life) == kSafeWorldCreatures - 1)
        SetState(State::TizzekCreaturesAllTaken, 1);
    return true;
}

} // namespace

constinit const SystemGeneratorTable SpecialSystem5 = WithDefaultSteps({.makePlanets = SafeWorldPlanets,
                                                                        .makeMoons = SafeWorldMoons,
                                                                        .orbitContents = SafeOnesOrbit,
                                                                        .energyNodes = SafeOnesEnergyNodes,
                                                                        .lifeNodes = SafeOnesLifeNodes,
                                                                        .energyTaken = SafeOnesEnergyTaken,
                                                                        .lifeTaken = SafeOnesLifeTaken});
