/*
 * Checks the fleets that live in particular systems: they are made on the first visit, written to
 * the file of defined groups, and found again later by a reference kept in the state bits. The
 * tests make a fleet, change or drop the queue in memory, make or load it again and compare
 * references, queue contents and file length. A stub layout with five planets gives the guards a
 * known planet to ring. The current star must be set before a fleet is made, since for the traders
 * it decides which reference is used.
 */
#include "vtl/starsystem/special/resident_groups.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/vtl/fixtures/plain_races.h"
#include "vtl/battle/engine/angles.h"
#include "vtl/starsystem/system_generators.h"
#include "vtl/starsystem/system_visit.h"
#include "vtl/starsystem/view_geometry.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/state/state_files.h"
#include "vtl/travel/groups/group_files.h"
#include "vtl/travel/groups/ship_groups.h"
#include "vtl/travel/groups/system_layout.h"
#include "vtl/travel/stars/star_catalogue.h"

namespace {

// Records a failure and returns the first star when none matches, so callers still get a valid
// reference.
const StarRecord& StarOfSpecial(int special) {
    for (const StarRecord& star : StarCatalogue())
        if (star.special == special)
            return star;
    ADD_FAILURE() << "no star of special system " << special;
    return StarCatalogue()[0];
}

// An unchanged length between two calls shows that a fleet was rewritten in place and not
// appended.
std::uint32_t DefinedGroupsLength() {
    StateFile& file = *StateFileOpen(StateFileIndex::DefinedGroups, "rb");
    const std::uint32_t length = StateFileLength(file);
    StateFileClose(file);
    return length;
}

// Each planet gets its own x, so a ring around the wrong one is noticed: planet 4 lies at (400,
// -300).
Point GuardedPlanetPoint(int planet) {
    return {static_cast<std::int16_t>(100 * planet), -300};
}

class ResidentGroups : public testing::Test {
protected:
    ResidentGroups() {
        GameState.bits.fill(0);
        GameState.global.clock = {.day = 17, .month = 2, .year = 2155};
        CurrentSystemLayout = {.planetCount = [] { return 5; }, .planetOrbitPoint = GuardedPlanetPoint};
    }
    // The layout, star and reference are global and would otherwise reach the next test.
    ~ResidentGroups() override {
        CurrentStar = nullptr;
        CurrentSystemLayout = {};
        GameState.global.systemGroupsRef = 0;
        GameState.bits.fill(0);
    }

    static void enter(int special) { CurrentStar = &StarOfSpecial(special); }

    PlainRaces races;
};

TEST_F(ResidentGroups, ATraderIsMadeOnceAndEachTraderSystemKeepsItsOwn) {
    enter(7);
    MakeTraderGroup();
    const std::uint32_t first = GameState.global.systemGroupsRef;
    ASSERT_NE(first, 0u);
    EXPECT_EQ(GetTabriskRef(), first);
    EXPECT_TRUE(GameState.global.encounterQueue.empty());
    const std::uint32_t length = DefinedGroupsLength();

    // With the reference cleared, the fleet can be found again only through the one kept in the
    // state bits.
    GameState.global.systemGroupsRef = 0;
    MakeTraderGroup();
    EXPECT_EQ(GameState.global.systemGroupsRef, first) << "a later visit finds the same fleet";
    EXPECT_EQ(DefinedGroupsLength(), length);
    ASSERT_TRUE(LoadSystemGroups(first, kAllGroups));
    ASSERT_EQ(QueueLength(GameState.global.systemGroupQueue), 1);
    EXPECT_EQ(GameState.global.systemGroupQueue.head->race, static_cast<std::uint8_t>(Race::Tabrisk));

    enter(15);
    MakeTraderGroup();
    EXPECT_NE(GameState.global.systemGroupsRef, first);
    // The slot is chosen by distance from special 7: for 15 that is 8 slots of 32 bits.
    EXPECT_EQ(ReadState32(ResidentGroupRef::FirstTrader + 32 * 8), GameState.global.systemGroupsRef);
}

TEST_F(ResidentGroups, OutsideTheTraderSystemsTheirReferenceIsNeitherReadNorWritten) {
    enter(7);
    SetTabriskRef(1234);
    // 6 and 16 lie just outside the range 7 to 15; the 99 written there must not replace 1234.
    for (const int special : {6, 16, 0}) {
        enter(special);
        EXPECT_EQ(GetTabriskRef(), 0u) << special;
        SetTabriskRef(99);
    }
    enter(7);
    EXPECT_EQ(GetTabriskRef(), 1234u);
}

TEST_F(ResidentGroups, AResidentFleetKeepsItsLosses) {
    enter(30);
    MakeResidentGroup(Race::Himbalo, 0, ResidentGroupRef::Himbalo);
    const std::uint32_t ref = GameState.global.systemGroupsRef;
    ASSERT_NE(ref, 0u);
    ASSERT_TRUE(LoadSystemGroups(ref, kAllGroups));
    GameState.global.systemGroupQueue.head->alive = 0; // destroyed
    SaveSystemGroups(ref, kAllGroups);

    MakeResidentGroup(Race::Himbalo, 0, ResidentGroupRef::Himbalo);
    EXPECT_EQ(GameState.global.systemGroupsRef, ref);
    EXPECT_FALSE(LoadSystemGroups(ref, kAllGroups)) << "no ship comes back";
}

TEST_F(ResidentGroups, TheGuardsRingTheFourthPlanetAndAreWrittenAnewUnderOneHeader) {
    enter(29);
    MakeGuardRing();
    const std::uint32_t ref = GameState.global.systemGroupsRef;
    ASSERT_NE(ref, 0u);
    EXPECT_EQ(ReadState32(ResidentGroupRef::Stronghold), ref);
    const Point centre = GuardedPlanetPoint(4);

    // The four quarter points come last: they are the places of the other race.
    const int angles[] = {4, 8, 12, 20, 24, 28, 36, 40, 44, 52, 56, 60, 0, 16, 32, 48};
    ASSERT_EQ(QueueLength(GameState.global.systemGroupQueue), 16);
    int index = 0;
    for (const SystemGroup& group : GameState.global.systemGroupQueue) {
        const int angle = angles[index];
        const Point expected = centre + AlongAngle(angle, 1600);
        EXPECT_EQ(group.race, static_cast<std::uint8_t>(index < 12 ? Race::Velgor : Race::Nexari)) << index;
        // Turns 64 angles into 16 phases, rounding to the nearest: 4 gives 6 >> 2 = 1, and 60
        // gives 62 >> 2 = 15.
        EXPECT_EQ(group.phase, ((angle + 2) >> 2) & 15) << index;
        EXPECT_EQ(group.task, 7) << index;
        // One more than the planet's index, 4.
        EXPECT_EQ(group.target, 5) << index;
        EXPECT_EQ(group.view, 0) << index;
        EXPECT_EQ((Point{group.x, group.y}), expected) << index;
        ++index;
    }

    // On the hunt the two races trade places; the ring is rewritten where it was.
    const std::uint32_t length = DefinedGroupsLength();
    SetState(State::NexariHuntUnderWay, 1);
    ResetLinkPool(GameState.global.systemGroupQueue);
    MakeGuardRing();
    EXPECT_EQ(GameState.global.systemGroupsRef, ref);
    EXPECT_EQ(DefinedGroupsLength(), length);
    ASSERT_EQ(QueueLength(GameState.global.systemGroupQueue), 16);
    EXPECT_EQ(GameState.global.systemGroupQueue.head->race, static_cast<std::uint8_t>(Race::Nexari));
}

TEST_F(ResidentGroups, ReleasedGuardsPutTheFlagshipBackFromTheStrongholdAndItIsDrawnThere) {
    enter(29);
    MakeGuardRing();
    GameState.global.systemGroupQueue.head->task = 15; // Waiting on the flagship, as a battle left it.
    EngagedGroupSlot = 0;
    SaveSystemGroups(0, kAllGroups);
    // Emptied so that the guards seen afterwards are the saved ones, read back.
    ResetLinkPool(GameState.global.systemGroupQueue);

    SystemVisit visit{};
    visit.listShown = visit.planets.data();
    visit.star.orbitRadius = 2048;
    CurrentSystem = &visit;
    const Point centre = GuardedPlanetPoint(4);
    FlagshipLocation& location = GameState.global.location;
    // Starts 1000 units from the planet; the guards' release puts it 3000 away on the same line.
    location.systemPosition = centre + Vec2{0, 1000};
    location.displayPosition = OrbitToDisplayPoint(location.systemPosition, 2048);
    SelectSystemGenerator(29).groupsReenter(visit);
    CurrentSystem = nullptr;

    EXPECT_EQ(location.systemPosition, (centre + Vec2{0, 3000}));
    EXPECT_EQ(location.displayPosition, (OrbitToDisplayPoint(centre + Vec2{0, 3000}, 2048)))
        << "the flagship is drawn, and meets the bodies, where it now is";
    EXPECT_EQ(GameState.global.systemGroupQueue.head->task, 7);
}

} // namespace
