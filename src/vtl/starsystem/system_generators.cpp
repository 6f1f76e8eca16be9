/*
 * Chooses the set of step functions that a star system runs on, and supplies the default steps.
 * SelectSystemGenerator looks a special index up in a table that is first filled with
 * DefaultSystemGenerator and then overwritten by the special rows, while WithDefaultSteps puts the
 * functions below wherever a table names no step. The steps share the visit and GameState:
 * entering loads or generates groups, leaving saves them under reference 0 and empties the queues,
 * and re-entering loads from reference 0.
 */
#include "vtl/starsystem/system_generators.h"

#include <array>
#include <span>

#include "support/utf8.h"
#include "vtl/game_strings.h"
#include "vtl/planets/orbit_entry.h"
#include "vtl/planets/planet_characteristics.h"
#include "vtl/planets/surface_nodes.h"
#include "vtl/starsystem/default_bodies.h"
#include "vtl/starsystem/special/special_systems.h"
#include "vtl/starsystem/system_model.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/travel/groups/group_files.h"
#include "vtl/travel/groups/random_groups.h"

namespace {

constexpr std::uint8_t kLeavingRace = 11; ///< Its ordered groups leave a system that the flagship re-enters.
constexpr std::uint8_t kOrderedTask = 4;
constexpr std::uint8_t kWaitingTask = 8;

/// Once their race has been told to go, the ordered groups met again set out for the edge of the system.
void AdjustReenteredGroups() {
    for (SystemGroup& group : GameState.global.systemGroupQueue)
        if (group.race == kLeavingRace && (group.task & kOrderedTask) != 0) {
            // Keeps the waiting bit, sets the ordered bit and replaces all other bits with the
            // Leave task: 14 (8 + 4 + 2) becomes 12 combined with Leave.
            group.task = static_cast<std::uint8_t>((group.task & kWaitingTask) | kOrderedTask |
                                                   static_cast<std::uint8_t>(GroupTask::Leave));
            group.target = 0;
        }
}

/// A special system's generator for a run of special indices.
struct SpecialGenerator {
    std::uint8_t first;
    // Inclusive: the row {7, 15} covers nine indices.
    std::uint8_t last;
    const SystemGeneratorTable* table;
};

// Each special system that has its own generator adds its rows here; every index without one is built as an
// ordinary star.
// clang-format off
constexpr std::array<SpecialGenerator, 34> kSpecialGenerators{{
    {1, 1, &SpecialSystem1},
    {2, 2, &SpecialSystem2},
    {3, 3, &SpecialSystem3},
    {4, 4, &SpecialSystem4},
    {5, 5, &SpecialSystem5},
    {6, 6, &SpecialSystem6},
    {7, 15, &SpecialSystem7},
    {16, 16, &SpecialSystem16},
    {17, 17, &SpecialSystem17},
    {18, 18, &SpecialSystem18},
    {19, 19, &SpecialSystem19},
    {20, 20, &SpecialSystem20},
    {21, 21, &SpecialSystem21},
    {22, 22, &SpecialSystem22},
    {23, 23, &SpecialSystem23},
    {24, 24, &SpecialSystem24},
    {25, 25, &SpecialSystem25},
    {26, 26, &SpecialSystem26},
    {27, 27, &SpecialSystem27},
    {28, 28, &SpecialSystem3},
    {29, 29, &SpecialSystem29},
    {30, 30, &SpecialSystem30},
    {31, 34, &SpecialSystem24},
    {35, 35, &SpecialSystem35},
    {36, 36, &SpecialSystem22},
    {37, 37, &SpecialSystem37},
    {38, 38, &SpecialSystem38},
    {39, 39, &SpecialSystem3},
    {40, 40, &SpecialSystem25},
    {41, 41, &SpecialSystem23},
    {42, 42, &SpecialSystem42},
    {43, 43, &SpecialSystem43},
    {44, 44, &SpecialSystem44},
    {45, 45, &SpecialSystem45},
}};
// clang-format on

constexpr std::array<const SystemGeneratorTable*, 256> MakeGeneratorIndex() {
    std::array<const SystemGeneratorTable*, 256> index{};
    // The fill comes first, so index 0 and everything above 45 keep the ordinary generator. A row
    // added for an index that another row covers would win by coming later.
    index.fill(&DefaultSystemGenerator);
    for (const SpecialGenerator& special : kSpecialGenerators)
        for (int at = special.first; at <= special.last; ++at)
            index[static_cast<std::size_t>(at)] = special.table;
    return index;
}

} // namespace

// constinit makes the compiler build the table, so it is complete before any start-up code of
// other units can read it.
constinit const SystemGeneratorTable DefaultSystemGenerator = WithDefaultSteps({});

const SystemGeneratorTable& SelectSystemGenerator(std::uint8_t specialIndex) {
    // Has an entry for each value of a std::uint8_t, so the lookup needs no range check.
    static const std::array<const SystemGeneratorTable*, 256> generators = MakeGeneratorIndex();
    return *generators[specialIndex];
}

bool DefaultGroupsEnter(SystemVisit& /*visit*/) {
    if (!LoadSystemGroups(GameState.global.systemGroupsRef, kAllGroups)) {
        // The reference that gave no groups is dropped before new ones are made.
        GameState.global.systemGroupsRef = 0;
        GenerateRandomGroups();
    }
    return true;
}

bool DefaultGroupsReenter(SystemVisit& /*visit*/) {
    LoadSystemGroups(0, 0);
    // Has to follow the load, because the adjustment walks the group queue as it stands at that
    // moment.
    if (GetState(State::CorraskRebellion) != 0)
        AdjustReenteredGroups();
    return true;
}

bool DefaultGroupsLeave(SystemVisit& /*visit*/) {
    // Saving comes before the resets; the other way round the queues would already be empty.
    SaveSystemGroups(0, kAllGroups);
    ResetLinkPool(GameState.global.encounterQueue);
    ResetLinkPool(GameState.global.systemGroupQueue);
    return true;
}

bool DefaultBodyName(SystemVisit& visit, PlanetRecord& body) {
    Utf8_Copy(GameState.flagship.locationName, GameText(GameString::FirstPlanetName, BodyPlanetIndex(visit, body)));
    // Passes on the whole type byte, including bit 0x80 that marks a shielded body.
    SetState(State::BodyType, body.type);
    return true;
}

void SeedBodyInOrbit(SystemVisit& visit, PlanetRecord& body) {
    auto& seeds = visit.surface.scanSeeds;
    // The life seed must be stored before the life nodes are made, since that call is given only
    // the visit to work from.
    seeds[static_cast<std::size_t>(ScanType::Life)] = ComputePlanetCharacteristics(visit, visit.surface, body);
    // Run for its end state alone; the node count is dropped here and made afresh by
    // DefaultLifeNodes.
    const std::uint32_t afterLife = MakeLifeNodesSeeded(visit, kAllNodes).endState;
    seeds[static_cast<std::size_t>(ScanType::Mineral)] = afterLife;
    seeds[static_cast<std::size_t>(ScanType::Energy)] = afterLife;
}

bool DefaultOrbitContents(SystemVisit& visit, PlanetRecord& body) {
    // The seeds are set before the orbit is entered, so that they are in place for whatever the
    // orbit view scans.
    SeedBodyInOrbit(visit, body);
    EnterPlanetOrbit(nullptr);
    return true;
}

std::uint16_t DefaultMineralNodes(SystemVisit& visit, PlanetRecord& /*body*/, std::uint16_t which) {
    return MakeMineralNodes(visit, which).count;
}

std::uint16_t DefaultEnergyNodes(SystemVisit& /*visit*/, PlanetRecord& /*body*/, std::uint16_t /*which*/) {
    // An ordinary star has no energy nodes. A special table that names its own energyNodes but no
    // energyTaken still gets the default below, which answers false, unlike the mineral and life
    // steps.
    return 0;
}

std::uint16_t DefaultLifeNodes(SystemVisit& visit, PlanetRecord& /*body*/, std::uint16_t which) {
    return MakeLifeNodesSeeded(visit, which).count;
}

bool DefaultMineralTaken(SystemVisit& /*visit*/, PlanetRecord& /*body*/, std::uint16_t /*node*/) {
    return true;
}

bool DefaultEnergyTaken(SystemVisit& /*visit*/, PlanetRecord& /*body*/, std::uint16_t /*node*/) {
    return false;
}

bool DefaultLifeTaken(SystemVisit& /*visit*/, PlanetRecord& /*body*/, std::uint16_t /*node*/) {
    return true;
}
