/*
 * Answers questions about the current system by pointer identity: a body's parent tells planet
 * from moon, and its place in the visit's planet or moon array is its index. The names of special
 * bodies and the lookup of scan masks build on those indices. The node calls go through the
 * visit's generator table, picked by scan type. Masks of taken nodes are read into visit.surface,
 * can be marked there bit by bit, and are stored again by PutPlanetScanMasks.
 */
#include "vtl/starsystem/system_model.h"

#include <array>
#include <bit>

#include "vtl/game_strings.h"
#include "vtl/state/state_files.h"
#include "vtl/travel/stars/star_catalogue.h"

namespace {

constexpr int kHomeSystem = 1;
constexpr int kSpecial29 = 29;

/// The named moons of the home system: planet, moon and name.
struct NamedMoon {
    // Planet and moon count from 0, and offset goes to GameText with the name: planet 4, moon 2
    // asks for offset 3 from FirstHomeMoonName.
    int planet;
    int moon;
    GameString name;
    int offset;
};

constexpr std::array<NamedMoon, 8> kHomeMoonNames{{
    {2, 0, GameString::HomeStarbaseMoonName, 0},
    {2, 1, GameString::FirstHomeMoonName, 0},
    {4, 0, GameString::FirstHomeMoonName, 1},
    {4, 1, GameString::FirstHomeMoonName, 2},
    {4, 2, GameString::FirstHomeMoonName, 3},
    {4, 3, GameString::FirstHomeMoonName, 4},
    {5, 0, GameString::FirstHomeMoonName, 5},
    {7, 0, GameString::FirstHomeMoonName, 6},
}};

const char* HomeBodyName(const SystemVisit& visit, const PlanetRecord& body) {
    const int planet = BodyPlanetIndex(visit, body);
    if (IsPlanetRecord(visit, body))
        return GameText(GameString::FirstHomePlanetName, planet);
    const int moon = MoonIndex(visit, body);
    for (const NamedMoon& named : kHomeMoonNames)
        if (named.planet == planet && named.moon == moon)
            return GameText(named.name, named.offset);
    // A moon without a row in the table has no fixed name.
    return nullptr;
}

/// Where the masks of the body in orbit lie; false outside a planet's orbit.
bool ScanBodyInOrbit(const SystemVisit& visit, std::array<std::uint8_t, kMaxPlanets>& moonCounts, ScanBody& where) {
    if (CurrentStar == nullptr || visit.currentBody == nullptr)
        return false;
    // In a ScanBody the planet itself is moon 0 and its moons count from 1, so the second moon of
    // planet 4 becomes planet 4, moon 2.
    const PlanetRecord& body = *visit.currentBody;
    const int planets = visit.star.moonCount;
    // The counts go into the caller's array because where.moonCounts is a span over it; the array
    // must outlive where.
    for (int planet = 0; planet < planets && planet < kMaxPlanets; ++planet)
        moonCounts[static_cast<std::size_t>(planet)] = visit.planets[static_cast<std::size_t>(planet)].moonCount;
    where = {
        .star = StarNumber(*CurrentStar),
        .moonCounts = std::span<const std::uint8_t>{moonCounts}.first(static_cast<std::size_t>(planets)),
        .planet = BodyPlanetIndex(visit, body),
        .moon = IsMoonRecord(visit, body) ? 1 + MoonIndex(visit, body) : 0,
    };
    return where.planet < planets;
}

// Shifting by a negative count or by 32 and more is undefined, so such bits give an empty mask:
// bit 32 reads as not retrieved, and marking it changes nothing.
std::uint32_t Bit(int bit) {
    return bit >= 0 && bit < 32 ? 1U << bit : 0U;
}

} // namespace

bool IsInSystem() {
    return CurrentSystem != nullptr;
}

bool IsOrbitingBody() {
    return IsInSystem() && CurrentSystem->orbitRequested != 0;
}

bool IsInInnerView() {
    return IsInSystem() && CurrentSystem->listShown != CurrentSystem->planets.data();
}

// Compares addresses, so the body must be a record of this very visit. Whatever does not have the
// star as its parent counts as a moon.
bool IsPlanetRecord(const SystemVisit& visit, const PlanetRecord& body) {
    return body.parent == &visit.star;
}

bool IsMoonRecord(const SystemVisit& visit, const PlanetRecord& body) {
    return !IsPlanetRecord(visit, body);
}

// A moon is replaced by its parent before the subtraction, which has a meaning only inside
// visit.planets. A body without a parent is measured as it stands.
std::uint16_t BodyPlanetIndex(const SystemVisit& visit, const PlanetRecord& body) {
    const PlanetRecord& planet = IsPlanetRecord(visit, body) || body.parent == nullptr ? body : *body.parent;
    return static_cast<std::uint16_t>(&planet - visit.planets.data());
}

std::uint16_t MoonIndex(const SystemVisit& visit, const PlanetRecord& moon) {
    // The moon must lie in visit.moons itself; its index there does not tell which planet it
    // circles, so callers pair it with BodyPlanetIndex.
    return static_cast<std::uint16_t>(&moon - visit.moons.data());
}

bool MatchesBody(const SystemVisit& visit, const PlanetRecord& body, int planet, int moon) {
    if (BodyPlanetIndex(visit, body) != planet)
        return false;
    return moon == kPlanetItself ? IsPlanetRecord(visit, body)
                                 : IsMoonRecord(visit, body) && MoonIndex(visit, body) == moon;
}

std::uint16_t InvokeNodeGenerator(SystemVisit& visit, PlanetRecord& body, std::uint16_t which, int scanType) {
    const SystemGeneratorTable& generator = *visit.generator;
    switch (static_cast<ScanType>(scanType)) {
    case ScanType::Mineral:
        return generator.mineralNodes(visit, body, which);
    case ScanType::Energy:
        return generator.energyNodes(visit, body, which);
    case ScanType::Life:
        return generator.lifeNodes(visit, body, which);
    }
    return 0;
}

bool InvokeNodePickup(SystemVisit& visit, PlanetRecord& body, std::uint16_t node, int scanType) {
    const SystemGeneratorTable& generator = *visit.generator;
    switch (static_cast<ScanType>(scanType)) {
    case ScanType::Mineral:
        return generator.mineralTaken(visit, body, node);
    case ScanType::Energy:
        return generator.energyTaken(visit, body, node);
    case ScanType::Life:
        return generator.lifeTaken(visit, body, node);
    }
    return false;
}

bool IsNodeRetrieved(const SurfaceInfo& info, ScanType type, int bit) {
    return (info.retrievedMasks[static_cast<std::size_t>(type)] & Bit(bit)) != 0;
}

void MarkNodeRetrieved(SurfaceInfo& info, ScanType type, int bit) {
    info.retrievedMasks[static_cast<std::size_t>(type)] |= Bit(bit);
}

int CountNodesRetrieved(const SurfaceInfo& info, ScanType type) {
    return std::popcount(info.retrievedMasks[static_cast<std::size_t>(type)]);
}

const char* SpecialBodyName() {
    if (!IsInSystem() || CurrentStar == nullptr || CurrentSystem->currentBody == nullptr)
        return nullptr;
    // A current body alone is not enough: in the outer view it is named only once an orbit is
    // requested.
    if (!IsInInnerView() && !IsOrbitingBody())
        return nullptr;
    const SystemVisit& visit = *CurrentSystem;
    const PlanetRecord& body = *visit.currentBody;
    switch (CurrentStar->special) {
    case kHomeSystem:
        return HomeBodyName(visit, body);
    case kSpecial29:
        return MatchesBody(visit, body, 4, 0) ? GameText(GameString::Special29MoonName) : nullptr;
    default:
        return nullptr;
    }
}

void GetPlanetScanMasks() {
    if (!IsInSystem())
        return;
    SystemVisit& visit = *CurrentSystem;
    std::array<std::uint8_t, kMaxPlanets> moonCounts{};
    ScanBody where;
    // Cleared before the lookup, so that masks of an earlier body do not linger when no body is in
    // orbit.
    visit.surface.retrievedMasks = {};
    if (ScanBodyInOrbit(visit, moonCounts, where))
        visit.surface.retrievedMasks = GetPlanetScanMasks(where);
}

void PutPlanetScanMasks() {
    if (!IsInSystem())
        return;
    const SystemVisit& visit = *CurrentSystem;
    std::array<std::uint8_t, kMaxPlanets> moonCounts{};
    ScanBody where;
    // Without a body in orbit the stored masks stay as they were, whatever visit.surface holds.
    if (ScanBodyInOrbit(visit, moonCounts, where))
        PutPlanetScanMasks(where, visit.surface.retrievedMasks);
}
