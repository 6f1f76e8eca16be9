/*
 * Creates the fleets that belong to particular systems and records where their groups are stored.
 * Ships are gathered in the encounter queue, written out with SaveSystemGroups, and the queue is
 * then emptied. The offset of the header is kept in a 32-bit state value, where 0 means that no
 * fleet exists yet. Resident and trader fleets are created only when that value is 0, while the
 * guard ring is rewritten on every call under the same header and then read back to be placed.
 */
#include "vtl/starsystem/special/resident_groups.h"

#include <array>

#include "support/log.h"
#include "vtl/battle/engine/angles.h"
#include "vtl/state/fleets.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/travel/groups/group_files.h"
#include "vtl/travel/groups/ship_groups.h"
#include "vtl/travel/groups/system_layout.h"
#include "vtl/travel/stars/star_catalogue.h"

namespace {

constexpr int kFirstTraderSystem = 7;
constexpr int kLastTraderSystem = 15;
constexpr int kRefBits = 32;

// Each trader system owns 32 consecutive bits. System 7 starts at FirstTrader, system 9 at
// FirstTrader + 64, system 15 at FirstTrader + 256. No current star counts as 0 and so gives -1.
int TraderRefBit() {
    const int special = CurrentStar ? CurrentStar->special : 0;
    if (special < kFirstTraderSystem || special > kLastTraderSystem)
        return -1;
    return ResidentGroupRef::FirstTrader + kRefBits * (special - kFirstTraderSystem);
}

/// Where the planet stands in the outer view of the system being explored.
Point OuterViewPoint(int planet) {
    return CurrentSystemLayout.planetOrbitPoint ? CurrentSystemLayout.planetOrbitPoint(planet) : Point{};
}

void AddShips(Race race, int count, int crew) {
    for (int ship = 0; ship < count; ++ship)
        CloneRaceShip(race, GameState.global.encounterQueue, crew);
}

} // namespace

std::uint32_t GetTabriskRef() {
    const int bit = TraderRefBit();
    if (bit < 0) {
        LogPrint(LogLevel::Warning, "GetTabriskRef(): reference unknown");
        return 0;
    }
    return ReadState32(bit);
}

void SetTabriskRef(std::uint32_t offset) {
    const int bit = TraderRefBit();
    if (bit < 0) {
        LogPrint(LogLevel::Warning, "SetTabriskRef(): reference unknown");
        return;
    }
    WriteState32(bit, offset);
}

void MakeResidentGroup(Race race, int crew, int refBit) {
    auto& global = GameState.global;
    global.systemGroupsRef = ReadState32(refBit);
    // A stored offset means the fleet was written before. Creating it again would bring back ships
    // the player has destroyed.
    if (global.systemGroupsRef != 0)
        return;
    CloneRaceShip(race, global.encounterQueue, crew);
    global.systemGroupsRef = SaveSystemGroups(kNewGroupHeader, 1);
    // The ship has been saved by now; left in the queue, it would join the next group or encounter
    // built there.
    ResetLinkPool(global.encounterQueue);
    WriteState32(refBit, global.systemGroupsRef);
}

void MakeTraderGroup() {
    auto& global = GameState.global;
    // The same course as MakeResidentGroup, but the state value depends on CurrentStar, which must
    // be a trader system for the offset to be kept.
    global.systemGroupsRef = GetTabriskRef();
    if (global.systemGroupsRef != 0)
        return;
    CloneRaceShip(Race::Tabrisk, global.encounterQueue, 0);
    global.systemGroupsRef = SaveSystemGroups(kNewGroupHeader, 1);
    ResetLinkPool(global.encounterQueue);
    SetTabriskRef(global.systemGroupsRef);
}

namespace {

constexpr int kGuardShips = 14;
constexpr int kOuterGuardGroups = 12;
constexpr int kGuardGroups = 16;
constexpr int kGuardedPlanet = 4;
constexpr int kGuardRingRadius = 1600;
constexpr auto kCircleFromOutsideOrdered =
    static_cast<std::uint8_t>(static_cast<std::uint8_t>(GroupTask::Circle) | kGroupOrdered);

/// The first twelve groups keep off the four points of the compass, where the last four stand.
constexpr std::array<int, kGuardGroups> kGuardAngles{4, 8, 12, 20, 24, 28, 36, 40, 44, 52, 56, 60, 0, 16, 32, 48};

void WriteGuardGroups(std::uint32_t ref, int first, int last) {
    // Every slot is written from the same queue, so the ships may be released only after the last
    // one.
    for (int slot = first; slot <= last; ++slot)
        SaveSystemGroups(ref, slot);
    ResetLinkPool(GameState.global.encounterQueue);
}

void PlaceGuards() {
    const Point centre = OuterViewPoint(kGuardedPlanet);

    int index = 0;
    for (SystemGroup& group : GameState.global.systemGroupQueue) {
        // The queue may hold more groups than there are angles; stopping here keeps the index
        // inside the table.
        if (index == kGuardGroups)
            break;
        const int angle = kGuardAngles[static_cast<std::size_t>(index++)];
        // Rounds the 64-step angle to one of 16 directions: angle 4 gives 6 >> 2 = 1, and angle 60
        // gives 62 >> 2 = 15.
        group.phase = static_cast<std::uint8_t>(((angle + 2) >> 2) & 15);
        group.wait = 0;
        group.task = kCircleFromOutsideOrdered;
        group.view = 0;
        // Targets count planets from 1, so index 4 is stored as 5.
        group.target = kGuardedPlanet + 1;
        const Point at = centre + AlongAngle(angle, kGuardRingRadius);
        group.x = at.x;
        group.y = at.y;
    }
}

} // namespace

void MakeGuardRing() {
    auto& global = GameState.global;
    std::uint32_t ref = ReadState32(ResidentGroupRef::Stronghold);
    const bool hunting = GetState(State::NexariHuntUnderWay) != 0;
    // The hunt swaps the two races between the twelve outer groups and the four at the compass
    // points.
    const Race outer = hunting ? Race::Nexari : Race::Velgor;
    const Race inner = hunting ? Race::Velgor : Race::Nexari;

    // The outer ships must be queued before the header is made, because that first save already
    // writes group 1 from them.
    AddShips(outer, kGuardShips, 0);
    if (ref == 0) {
        // Every later write goes to the header just made.
        ref = SaveSystemGroups(kNewGroupHeader, 1);
        WriteState32(ResidentGroupRef::Stronghold, ref);
    }
    global.systemGroupsRef = ref;
    WriteGuardGroups(ref, 1, kOuterGuardGroups);
    AddShips(inner, kGuardShips, 0);
    WriteGuardGroups(ref, kOuterGuardGroups + 1, kGuardGroups);
    // The groups are read back into the system queue, which PlaceGuards walks in order to hand out
    // the angles.
    LoadSystemGroups(ref, kAllGroups);
    PlaceGuards();
}
