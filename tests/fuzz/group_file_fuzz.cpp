// Group files as a saved game brings them back: whatever they hold, loading makes only groups and ships of known races,
// the files grow by no more than what is written, and a group list that is saved reads back as the same groups.

#include <cstdlib>
#include <span>
#include <tuple>
#include <vector>

#include "support/byte_reader.h"
#include "tests/vtl/fixtures/plain_races.h"
#include "vtl/state/game_state.h"
#include "vtl/travel/groups/group_files.h"
#include "vtl/travel/groups/system_layout.h"
#include "vtl/travel/stars/star_catalogue.h"

namespace {

void Require(bool condition) {
    if (!condition)
        std::abort();
}

int Planets = 0;
Point OrbitPoint(int planet) {
    Require(planet >= 0 && planet < Planets);
    return {planet * 900, -planet * 400};
}

void Restore(StateFileIndex index, std::span<const std::uint8_t> bytes) {
    StateFile& file = *StateFileOpen(index, "wb");
    StateFileWrite(bytes, 1, file);
    StateFileClose(file);
}

/// What may grow the files in one run: a few headers and lists of at most 255 entries.
constexpr std::uint32_t kGrowthBound = 16 * (kGroupHeaderBytes + kListHeadBytes + 255 * kListEntryBytes);

void CheckFiles(std::size_t restored) {
    for (const auto index : {StateFileIndex::RandomGroups, StateFileIndex::DefinedGroups}) {
        StateFile& file = *StateFileOpen(index, "rb");
        Require(StateFileLength(file) <= restored + kGrowthBound);
        Require(file.data.size() <= 2 * (restored + kGrowthBound) + 10240);
        StateFileClose(file);
    }
}

void CheckQueues() {
    for (const SystemGroup& group : GameState.global.systemGroupQueue)
        Require(group.race < kRaceCount);
    for (const FleetShipEntry& ship : GameState.global.encounterQueue)
        Require(static_cast<int>(ship.race) < kRaceCount);
}

auto Groups() {
    std::vector<std::tuple<int, int, int, int, int, int, int, int, int, int>> groups;
    for (const SystemGroup& g : GameState.global.systemGroupQueue)
        if (g.alive != 0)
            groups.emplace_back(g.race, g.slot, g.wait, g.task, g.view, g.alive, g.target, g.phase, g.x, g.y);
    return groups;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const PlainRaces races;
    ByteReader in{{data, size}};
    Planets = in.u8() % 17;
    const int slot = in.u8();
    const std::uint16_t definedOffset = in.u16le();
    const std::size_t split = in.u16le();
    const auto rest = in.rest();
    const auto random = rest.first(std::min(split, rest.size()));
    const auto defined = rest.subspan(random.size());

    ByteReader star{random};
    star.skip(4);
    CurrentStar = &StarCatalogue()[star.u16le() % kHyperspaceStarCount];
    GameState.global.clock = {.day = 1, .month = 1, .year = 2155};
    CurrentSystemLayout = {.planetCount = [] { return Planets; }, .planetOrbitPoint = OrbitPoint};
    GameState.global.systemGroupsRef = 0;
    ResetLinkPool(GameState.global.encounterQueue);
    ResetLinkPool(GameState.global.systemGroupQueue);
    const std::size_t restored = std::max(random.size(), defined.size());

    Restore(StateFileIndex::DefinedGroups, defined);
    Restore(StateFileIndex::RandomGroups, random);
    LoadSystemGroups(definedOffset, kAllGroups);
    CheckQueues();
    Restore(StateFileIndex::RandomGroups, random);
    LoadSystemGroups(0, kAllGroups);
    CheckQueues();
    LoadSystemGroups(0, slot);
    CheckQueues();
    GameState.global.systemGroupsRef = definedOffset;
    LoadSystemGroups(0, 0);
    CheckQueues();
    LoadSystemGroups(definedOffset, slot);
    SaveSystemGroups(definedOffset, 1);
    CheckFiles(restored);

    // Once written, the group list reads back as it was.
    GameState.global.systemGroupsRef = 0;
    Restore(StateFileIndex::RandomGroups, random);
    ResetLinkPool(GameState.global.encounterQueue);
    LoadSystemGroups(0, 0);
    CheckQueues();
    const auto before = Groups();
    SaveSystemGroups(0, kAllGroups);
    LoadSystemGroups(0, 0);
    Require(Groups() == before);
    CheckFiles(restored);
    return 0;
}
