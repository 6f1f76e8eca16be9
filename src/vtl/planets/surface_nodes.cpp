/*
 * Generates the mineral, life and fixed nodes of a body, one after another, into the single node
 * record of the visit. RunSeeded puts the scan seed into the global generator, runs one of the
 * makers and then restores the caller's state. Since a node is found by replaying those before it,
 * the number and order of draws per node decide where everything lies.
 */
#include "vtl/planets/surface_nodes.h"

#include "graphics/display.h"
#include "support/random.h"
#include "vtl/planets/planet_type_table.h"

namespace {

constexpr int kMapWidth = ScreenWidth - 78;
constexpr int kNodeMargin = 8;
constexpr int kNodeRows = 59;

/// Steps past node i; true when the run stops there.
bool NodeMade(std::uint16_t& i, std::uint16_t which) {
    // The node has already been written when this is called. For which = 2, nodes 0 and 1 raise i
    // to 2, and node 2 stops the run with i still 2.
    if (i >= which)
        return true;
    ++i;
    return i == kMaxNodesPerKind;
}

std::uint16_t MakeMineralDeposits(SystemVisit& visit, std::uint16_t which) {
    const SurfaceInfo& info = visit.surface;
    std::uint16_t i = 0;
    for (const DepositPair pair : info.typeRow->deposits) {
        // The high four bits are the quality and the low four the largest count: 0x23 is quality 2
        // and 0 to 3 deposits.
        const int quality = pair.qualityAndCount >> 4;
        const int most = pair.qualityAndCount & 15;
        const int deposits = static_cast<int>((Random_next() & 0xFF) % static_cast<unsigned>(most + 1));
        for (int deposit = 0; deposit < deposits; ++deposit) {
            // Quality 2, star size 1 and a roll of 30 give 180: size class 1, with 180 / 10 + 1 =
            // 19 in the high byte of the info.
            const auto d = static_cast<std::uint16_t>((Random_next() & 0xFFFF) % 100 + (quality + info.starSize) * 50);
            const int sizeClass = d < 150 ? 0 : d < 225 ? 1 : 2;
            RandomNodeSpot(visit);
            visit.node.info = static_cast<std::uint16_t>(((d / 10 + 1) & 0xFF) << 8 | sizeClass);
            visit.node.kind = pair.element;
            if (NodeMade(i, which))
                return i;
        }
    }
    return i;
}

int TemperatureChance(int t) {
    if (t < -151)
        return -300;
    if (t < -51)
        return -100;
    if (t < 0)
        return 100;
    if (t < 50)
        return 300;
    if (t < 150)
        return 50;
    if (t < 250)
        return -100;
    return t < 500 ? -400 : -800;
}

int AtmosphereChance(int p) {
    if (p == 0)
        return -1000;
    if (p < 15)
        return 100;
    if (p < 30)
        return 200;
    if (p < 100)
        return 300;
    if (p < 1000)
        return 150;
    return p < 2500 ? 0 : -100;
}

constexpr int kLifeChanceBase = 360;
constexpr int kLeastLifeChance = 10; ///< Out of 1024, however harsh the world.
constexpr int kCreatureKinds = 23;

std::uint16_t MakeLifeNodes(SystemVisit& visit, std::uint16_t which) {
    SurfaceInfo& info = visit.surface;
    // Gas giants leave before the first draw.
    if (SizeClass(*info.typeRow) == PlanetSize::GasGiant) {
        info.lifeChance = -1;
        return 0;
    }
    // At 20 degrees and pressure 50 this is 300 + 300 + 360 = 960 out of 1024. At 600 degrees
    // without air it is -1440, and the least chance below applies.
    const int chance = TemperatureChance(info.temperature) + AtmosphereChance(info.atmosphere) + kLifeChanceBase;
    info.lifeChance = static_cast<std::int16_t>(chance);
    const auto r = static_cast<int>(Random_next() & 1023);
    if (!(r < chance || (chance < kLeastLifeChance && r < kLeastLifeChance)))
        return 0;
    // One to three groups of one to ten creatures, each group of a single kind, so at most 30
    // nodes.
    const int groups = static_cast<int>((Random_next() & 0xFF) % 3 + 1);
    std::uint16_t i = 0;
    for (int group = 0; group < groups; ++group) {
        const auto draw = Random_next();
        const auto kind = static_cast<std::uint16_t>((draw & 0xFF) % kCreatureKinds);
        const int members = static_cast<int>((draw >> 8 & 0xFF) % 10 + 1);
        for (int member = 0; member < members; ++member) {
            RandomNodeSpot(visit);
            visit.node.kind = kind;
            if (NodeMade(i, which))
                return i;
        }
    }
    return i;
}

template <class Generate>
NodeRun RunSeeded(std::uint32_t seed, Generate&& generate) {
    const std::uint32_t callerState = Random_seed(seed);
    // The count must be made before the state is swapped back, because that swap also hands over
    // the end state.
    const std::uint16_t count = generate();
    return {.count = count, .endState = Random_seed(callerState)};
}

} // namespace

void RandomNodeSpot(SystemVisit& visit) {
    const auto r = Random_next();
    // One draw places the node: its low byte gives x, the next one y, from 8 to 66.
    visit.node.x = static_cast<std::int16_t>((r & 0xFF) % (kMapWidth - 2 * kNodeMargin) + kNodeMargin);
    visit.node.y = static_cast<std::int16_t>((r >> 8 & 0xFF) % kNodeRows + kNodeMargin);
}

NodeRun MakeMineralNodes(SystemVisit& visit, std::uint16_t which) {
    const auto seed = visit.surface.scanSeeds[static_cast<std::size_t>(ScanType::Mineral)];
    return RunSeeded(seed, [&] { return MakeMineralDeposits(visit, which); });
}

NodeRun MakeLifeNodesSeeded(SystemVisit& visit, std::uint16_t which) {
    const auto seed = visit.surface.scanSeeds[static_cast<std::size_t>(ScanType::Life)];
    return RunSeeded(seed, [&] { return MakeLifeNodes(visit, which); });
}

std::uint16_t AddFixedNodes(SystemVisit& visit, ScanType type, int count, std::uint16_t kind, std::uint16_t which) {
    const auto seed = visit.surface.scanSeeds[static_cast<std::size_t>(type)];
    const NodeRun run = RunSeeded(seed, [&] {
        std::uint16_t made = 0;
        for (int node = 0; node < count; ++node) {
            RandomNodeSpot(visit);
            visit.node.info = 0;
            visit.node.kind = kind;
            // The record is filled before this test, so node `which` is in it but isn't counted.
            if (node >= which)
                break;
            ++made;
        }
        return made;
    });
    return run.count;
}
