/*
 * Checks how the groups of ships in a star system are laid out in the state files, and how they
 * are made, saved and loaded again. Ships enter through the encounter queue, SaveSystemGroups
 * writes them as the list of one slot, and LoadSystemGroups brings back either the ships of a slot
 * or the groups of the whole system. The first argument of both chooses the file: 0 is the random
 * file, with its header at the start, and 1 is a header in the defined file. The helpers read the
 * raw bytes beside these calls, so that the tests see the file and not only the queues. Clock,
 * star, planets and random seed are globals that the fixture sets, since expiry and placing depend
 * on them.
 */
#include "vtl/travel/groups/group_files.h"

#include <gtest/gtest.h>

#include <tuple>
#include <utility>
#include <vector>

#include "support/random.h"
#include "tests/vtl/fixtures/plain_races.h"
#include "vtl/battle/engine/angles.h"
#include "vtl/state/fleets.h"
#include "vtl/state/game_state.h"
#include "vtl/travel/groups/random_groups.h"
#include "vtl/travel/groups/system_layout.h"
#include "vtl/travel/stars/star_catalogue.h"

namespace {

// A copy of the bytes in use. The file is closed again, so a test can go on saving and loading
// while it holds the copy.
std::vector<std::uint8_t> Contents(StateFileIndex index) {
    StateFile& file = *StateFileOpen(index, "rb");
    std::vector<std::uint8_t> bytes(StateFileLength(file));
    StateFileRead(bytes, 1, file);
    StateFileClose(file);
    return bytes;
}

// Opening with "wb" drops the old contents, so the file is then exactly as long as the bytes
// given; the damaged-file test relies on this for its header of 100 bytes.
void Restore(StateFileIndex index, std::span<const std::uint8_t> bytes) {
    StateFile& file = *StateFileOpen(index, "wb");
    StateFileWrite(bytes, 1, file);
    StateFileClose(file);
}

// The size of the buffer behind the file and not the length in use, which Contents gives. It shows
// whether a write with a wild offset made the buffer grow.
std::size_t Capacity(StateFileIndex index) {
    StateFile& file = *StateFileOpen(index, "rb");
    StateFileClose(file);
    return file.data.size();
}

// The offset is 0 in the random file and 1 in the defined file, whose first byte is a leading 0. A
// header that cannot be read fails the test but is still returned.
GroupFileHeader HeaderAt(StateFileIndex index, std::uint32_t offset) {
    const auto bytes = Contents(index);
    ByteReader in{bytes};
    in.skip(offset);
    GroupFileHeader header;
    EXPECT_TRUE(ReadGroupHeader(in, header));
    return header;
}

/// The number of ships of each ship list of "RANDGRPINFO", by slot.
std::vector<int> ShipCounts() {
    // A list starts with a race byte and then the number of ships, hence the + 1. Slots count from
    // 1 and the result from 0, so slot 4 is counts[3]. An unused slot gives -1, which differs from
    // a list that holds 0 ships.
    const auto bytes = Contents(StateFileIndex::RandomGroups);
    const GroupFileHeader header = HeaderAt(StateFileIndex::RandomGroups, 0);
    std::vector<int> counts;
    for (int slot = 1; slot <= header.lastSlot; ++slot)
        counts.push_back(header.slots[slot] ? bytes.at(header.slots[slot] + 1) : -1);
    return counts;
}

// The pairs stand in the order of the queue, so comparing two results also checks that the order
// was kept.
std::vector<std::pair<int, Race>> GroupsInSystem() {
    std::vector<std::pair<int, Race>> groups;
    for (const SystemGroup& group : GameState.global.systemGroupQueue)
        groups.emplace_back(group.slot, static_cast<Race>(group.race));
    return groups;
}

// SaveSystemGroups takes the ships of a slot from this queue, and LoadSystemGroups puts them into
// it. A test that saves several slots empties it in between, or the ships of one would go into the
// next.
LinkQueue<FleetShipEntry>& Encounter() {
    return GameState.global.encounterQueue;
}

// A global, because the layout's planetCount is a lambda without captures. The fixture does not
// set it back, so a test that depends on the number sets it itself.
int Planets = 3;
// Planet 0 lies at (1000, 0), planet 1 at (2000, -700): no two share a coordinate, so a mix-up of
// planets or axes shows.
Point OrbitPoint(int planet) {
    return {1000 * (planet + 1), -700 * planet};
}

// Stars of the catalogue: one that is no race's home, the Yib's home, the Krellim's and the Dabrone's.
constexpr int kOpenStar = 82;
constexpr int kYibHome = 150;
constexpr int kKrellimHome = 222;
constexpr int kDabroneHome = 467;

class SystemGroups : public testing::Test {
protected:
    SystemGroups() {
        // Seven days from here is 24 February, the expiry date that several tests expect.
        GameState.global.clock = {.day = 17, .month = 2, .year = 2155};
        enterSystem(kOpenStar);
        CurrentSystemLayout = {.planetCount = [] { return Planets; }, .planetOrbitPoint = OrbitPoint};
        // Gives the Yib the strength to send groups; the test of the spheres sets it back to 0 to
        // keep them out.
        races[Race::Yib].strength = 100;
        // A fixed seed makes each run draw the same groups.
        Random_seed(20551);
    }
    ~SystemGroups() override {
        // Both are globals, and must not carry this fixture's star and planets into other tests.
        CurrentStar = nullptr;
        CurrentSystemLayout = {};
    }

    static void enterSystem(int star) { CurrentStar = &StarCatalogue()[static_cast<std::size_t>(star)]; }
    static void passDays(int days) {
        GameClock& clock = GameState.global.clock;
        // From 24 February, 8 days give 32, which becomes 4 March.
        for (clock.day += days; clock.day > 28; clock.day -= 28)
            ++clock.month; // February of 2155 has 28 days, and the tests stay within its next month.
    }
    // Adds to the queue without emptying it.
    static void shipsOf(Race race, int count) {
        for (int i = 0; i < count; ++i)
            CloneRaceShip(race, Encounter());
    }

    PlainRaces races;
};

// Pins the bytes of the three kinds of record. A field that moves, or changes its width, would
// make files saved earlier unreadable.
TEST(GroupRecords, HeadersAndImagesAreLaidOutFieldByField) {
    GroupFileHeader header{.lastSlot = 3, .expiryDay = 24, .expiryMonth = 2, .star = 0x1234, .expiryYear = 2155};
    header.slots[0] = 0x01020304;
    header.slots[64] = 0xA0B0C0D0;
    std::vector<std::uint8_t> bytes;
    ByteWriter out{bytes};
    WriteGroupHeader(out, header);
    ASSERT_EQ(bytes.size(), kGroupHeaderBytes);
    // Last slot, day and month are single bytes, followed by a zero. Star and year take two bytes
    // with the low one first, so 2155 = 0x086B is 6B 08. The slot offsets take four bytes each: 8
    // + 65 * 4 = 268 in all.
    EXPECT_EQ(std::vector(bytes.begin(), bytes.begin() + 12),
              (std::vector<std::uint8_t>{3, 24, 2, 0, 0x34, 0x12, 0x6B, 0x08, 4, 3, 2, 1}));
    EXPECT_EQ(std::vector(bytes.end() - 4, bytes.end()), (std::vector<std::uint8_t>{0xD0, 0xC0, 0xB0, 0xA0}));

    bytes[0] = 200;
    ByteReader in{bytes};
    GroupFileHeader read;
    ASSERT_TRUE(ReadGroupHeader(in, read));
    EXPECT_EQ(read.lastSlot, kLastGroupSlot) << "a damaged last slot stays within the 65 offsets";
    EXPECT_EQ(read.star, header.star);
    EXPECT_EQ(read.slots, header.slots);
    // One byte short of the 268, so the whole header is refused.
    ByteReader shorter{std::span{bytes}.first(267)};
    EXPECT_FALSE(ReadGroupHeader(shorter, read));

    FleetShipEntry ship;
    ship.captainIndex = 7;
    ship.race = Race::Jeel;
    ship.position = 3;
    ship.crew = 300;
    ship.maxCrew = 42;
    ship.energy = 5;
    ship.maxEnergy = 9;
    // The writer goes on appending to this same vector, so emptying it starts the next record at
    // byte 0.
    bytes.clear();
    WriteShipImage(out, ship);
    // Crew has one byte, so 300 is stored as 300 - 256 = 44. The race, here 10, stands at byte 6,
    // with the position after it.
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0, 0, 7, 0, 0, 0, 10, 3, 44, 42, 5, 9, 0, 0, 0, 0}));
    FleetShipEntry back;
    ByteReader shipIn{bytes};
    ReadShipImage(shipIn, back);
    EXPECT_EQ(back.crew, 44) << "crew keeps its low 8 bits";
    EXPECT_EQ(std::tuple(back.captainIndex, back.race, back.position, back.maxCrew, back.energy, back.maxEnergy),
              std::tuple(7, Race::Jeel, 3, 42, 5, 9));

    SystemGroup group;
    group.wait = 0x0102;
    group.race = 4;
    group.view = 2;
    group.task = 0b1011;
    group.alive = 1;
    group.target = 5;
    group.phase = 9;
    group.slot = 12;
    group.x = -2;
    group.y = 300;
    bytes.clear();
    WriteSystemGroupImage(out, group);
    // Two bytes hold two fields each: 0xB2 is task 0b1011 in the high half and view 2 in the low,
    // and 0x95 is phase 9 and target 5. None of these four may exceed 15. The coordinates are
    // signed, so -2 is FE FF.
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0, 0, 0, 0, 2, 1, 4, 0xB2, 1, 0, 0x95, 12, 0xFE, 0xFF, 0x2C, 1}));
    SystemGroup groupBack;
    ByteReader groupIn{bytes};
    ReadSystemGroupImage(groupIn, groupBack);
    EXPECT_EQ(std::tuple(groupBack.wait, groupBack.race, groupBack.view, groupBack.task, groupBack.alive),
              std::tuple(0x0102, 4, 2, 0b1011, 1));
    EXPECT_EQ(std::tuple(groupBack.target, groupBack.phase, groupBack.slot, groupBack.x, groupBack.y),
              std::tuple(5, 9, 12, -2, 300));
}

// kNewGroupHeader makes a new header and the call returns its offset, which later calls then pass
// in its place.
TEST_F(SystemGroups, ASpecialSystemKeepsItsResidentsInTheDefinedFile) {
    shipsOf(Race::Kapreth, 3);
    EXPECT_EQ(SaveSystemGroups(kNewGroupHeader, 1), 1U) << "after the leading 0 byte";
    ResetLinkPool(Encounter());
    shipsOf(Race::Zuvenne, 1);
    EXPECT_EQ(SaveSystemGroups(1, 2), 1U);
    ResetLinkPool(Encounter());

    const auto defined = Contents(StateFileIndex::DefinedGroups);
    // Each list has 2 leading bytes and 17 for each ship, a race byte and the 16 of its image.
    // That makes 1 + 268 + 53 + 19 = 341.
    ASSERT_EQ(defined.size(), 1 + 268 + (2 + 3 * 17) + (2 + 17));
    const GroupFileHeader header = HeaderAt(StateFileIndex::DefinedGroups, 1);
    EXPECT_EQ(header.lastSlot, 2);
    EXPECT_EQ(header.star, kOpenStar);
    EXPECT_EQ(std::tuple(header.expiryDay, header.expiryMonth, header.expiryYear), std::tuple(24, 2, 2155));
    EXPECT_EQ(header.slots[1], 269U);
    EXPECT_EQ(header.slots[2], 269U + 2 + 3 * 17);
    EXPECT_EQ(defined[269], static_cast<int>(Race::Kapreth));
    EXPECT_EQ(defined[270], 3);

    // Loading the whole system makes one group for each slot, with the race of its list.
    EXPECT_TRUE(LoadSystemGroups(1, kAllGroups));
    EXPECT_EQ(GroupsInSystem(), (std::vector<std::pair<int, Race>>{{1, Race::Kapreth}, {2, Race::Zuvenne}}));
    EXPECT_EQ(Contents(StateFileIndex::RandomGroups).size(), 268U) << "its list will pass through the random file";

    // Engaging one slot fills the encounter queue with its ships and empties the system's group
    // queue. EngagedGroupSlot remembers the slot so that the survivors can go back to it.
    EXPECT_TRUE(LoadSystemGroups(1, 1));
    EXPECT_EQ(QueueLength(Encounter()), 3);
    EXPECT_EQ(Encounter().head->race, Race::Kapreth);
    EXPECT_EQ(EngagedGroupSlot, 1);
    EXPECT_TRUE(GameState.global.systemGroupQueue.empty());
    EXPECT_FALSE(LoadSystemGroups(1, 3)) << "no such slot";
}

TEST_F(SystemGroups, ARandomSystemKeepsItsGroupsForSevenDaysAndOnlyForItsStar) {
    enterSystem(kYibHome);
    ASSERT_TRUE(GenerateRandomGroups());
    const auto groups = GroupsInSystem();
    const auto counts = ShipCounts();
    // The star is the Yib's home, where at least five groups come; the comparisons below would say
    // little about an empty system.
    ASSERT_GE(groups.size(), 5U);
    const auto header = HeaderAt(StateFileIndex::RandomGroups, 0);
    EXPECT_EQ(std::tuple(header.star, header.expiryDay, header.expiryMonth), std::tuple(kYibHome, 24, 2));

    // 17 + 7 = 24 is the expiry day itself, on which the groups are still there.
    passDays(7);
    EXPECT_TRUE(LoadSystemGroups(0, kAllGroups));
    EXPECT_EQ(GroupsInSystem(), groups);
    EXPECT_EQ(ShipCounts(), counts);

    enterSystem(kOpenStar);
    // The failed load also starts the random file afresh: a bare header of 268 bytes with no star,
    // so going back to the first star does not bring its groups back.
    EXPECT_FALSE(LoadSystemGroups(0, kAllGroups)) << "another star";
    EXPECT_EQ(HeaderAt(StateFileIndex::RandomGroups, 0).star, kNoStar);
    EXPECT_EQ(Contents(StateFileIndex::RandomGroups).size(), 268U);

    enterSystem(kYibHome);
    ASSERT_TRUE(GenerateRandomGroups());
    // These groups were made on the 24th and last until 3 March; 8 days later it is 4 March, one
    // day too late.
    passDays(8);
    EXPECT_FALSE(LoadSystemGroups(0, kAllGroups)) << "expired";
    EXPECT_TRUE(GameState.global.systemGroupQueue.empty());
    ASSERT_TRUE(GenerateRandomGroups());
    const auto renewed = HeaderAt(StateFileIndex::RandomGroups, 0);
    // Counted from the new day: 4 + 7 = 11 March.
    EXPECT_EQ(std::tuple(renewed.expiryDay, renewed.expiryMonth), std::tuple(11, 3));
}

TEST_F(SystemGroups, ExpiryDatesCrossMonthsAndYears) {
    const struct {
        GameClock today;
        int day, month, year;
    } cases[] = {
        {{.day = 25, .month = 2, .year = 2156}, 3, 3, 2156},  {{.day = 25, .month = 2, .year = 2155}, 4, 3, 2155},
        {{.day = 26, .month = 12, .year = 2155}, 2, 1, 2156}, {{.day = 24, .month = 4, .year = 2160}, 1, 5, 2160},
        {{.day = 22, .month = 2, .year = 2100}, 1, 3, 2100},
    };
    // Seven days are added and the length of the month taken off: 25 February 2156, a leap year,
    // gives 32 - 29 = 3 March, but a year earlier 32 - 28 = 4 March. The year 2100 is not a leap
    // year, so 22 February leads to 1 March and not to the 29th. 26 December gives 33 - 31 = 2
    // January of the next year.
    for (const auto& c : cases) {
        GameState.global.clock = c.today;
        SaveSystemGroups(0, kAllGroups);
        const auto header = HeaderAt(StateFileIndex::RandomGroups, 0);
        EXPECT_EQ(std::tuple(header.expiryDay, header.expiryMonth, header.expiryYear),
                  std::tuple(c.day, c.month, c.year))
            << c.today.day << "." << int{c.today.month} << "." << c.today.year;
    }
}

TEST_F(SystemGroups, ARaceAtItsHomeAlwaysSendsAtLeastFiveGroups) {
    const struct {
        int star;
        Race race;
        int campaign;
        int fewest;
        int most;
    } cases[] = {
        {kYibHome, Race::Yib, 0, 5, 32},
        {kKrellimHome, Race::Krellim, 0, 5, 5},
        {kDabroneHome, Race::Dabrone, 0, 5, 5},
        {kDabroneHome, Race::Dabrone, 3, 0, 0}, // the campaign has taken them away from home
    };
    for (const auto& c : cases) {
        // The strength given in one case stays for the later ones, so the check that each group
        // has the expected race also shows that the others keep away.
        races[c.race].strength = 100;
        races[c.race].position = {0, 0};
        // Set in every case, since it would otherwise carry over. With 3 the Dabrone send nothing
        // even at their home, and GenerateRandomGroups returns false.
        SetState(State::BrannocDabroneCampaign, c.campaign);
        enterSystem(c.star);
        EXPECT_EQ(GenerateRandomGroups(), c.most > 0) << c.star;
        const auto groups = GroupsInSystem();
        EXPECT_GE(static_cast<int>(groups.size()), c.fewest) << c.star;
        EXPECT_LE(static_cast<int>(groups.size()), c.most) << c.star;
        for (const auto& [slot, race] : groups)
            EXPECT_EQ(race, c.race) << c.star;
        // An unused slot would appear as -1 and fail here, so the slots are filled without gaps up
        // to the last one.
        for (const int ships : ShipCounts())
            EXPECT_TRUE(ships >= 1 && ships <= 5) << ships;
    }
}

TEST_F(SystemGroups, ARaceMeetsTheFlagshipOnlyInsideItsSphere) {
    // Strength 200 spans 1100 units. Near the centre the chance is nearly 70 %, so some of twenty entries bring groups.
    races[Race::Yib].strength = 0;
    // The Velgor are left as the race whose sphere is tested.
    races[Race::Velgor].strength = 200;
    const Point star{StarCatalogue()[kOpenStar].x, StarCatalogue()[kOpenStar].y};
    const struct {
        int east;
        bool some;
    } cases[] = {{100, true}, {1100, false}, {-1100, false}};
    for (const auto& c : cases) {
        // The centre of the sphere is moved and not the star: c.east is how far east of the centre
        // the flagship is. At 1100, the edge itself, it is already outside.
        races[Race::Velgor].position = {star.x - c.east, star.y};
        int entered = 0;
        // True alone is not enough for an entry to count; groups must really be in the queue.
        for (int visit = 0; visit < 20; ++visit)
            entered += GenerateRandomGroups() && !GameState.global.systemGroupQueue.empty();
        EXPECT_EQ(entered > 0, c.some) << c.east;
        if (c.some) {
            // Nearly 70 % of twenty is about 14, so 8 leaves room for other draws if the seed or
            // their order changes.
            EXPECT_GE(entered, 8);
        }
    }
}

TEST_F(SystemGroups, EveryEntryGivesTheGroupsATaskAndAPlace) {
    // With three planets all tasks are possible, with one there is no tour, and with none the
    // groups can only hunt. The last round leaves Planets at 0.
    for (const int planets : {3, 1, 0}) {
        Planets = planets;
        // The Yib's home, so that there are groups to look at in each round.
        enterSystem(kYibHome);
        ASSERT_TRUE(GenerateRandomGroups());
        for (const SystemGroup& group : GameState.global.systemGroupQueue) {
            const auto task = static_cast<GroupTask>(group.task);
            EXPECT_NE(task, GroupTask::Leave);
            EXPECT_EQ(group.alive, 1);
            EXPECT_LE(group.phase, 15);
            // Waits are drawn in steps of 16, and only a tour has one.
            EXPECT_EQ(group.wait % 16, 0);
            EXPECT_TRUE(group.wait == 0 || task == GroupTask::Tour);
            if (planets == 0) {
                EXPECT_EQ(std::tuple(group.task, group.target, group.view), std::tuple(0, 0, 0)) << "it hunts";
                continue;
            }
            EXPECT_TRUE(group.target >= 1 && group.target <= planets) << int{group.target};
            EXPECT_FALSE(planets == 1 && task == GroupTask::Tour);
            if (task == GroupTask::Circle) {
                // The circle has 16 waypoints, 4 angle steps apart and 1600 from the planet. A
                // group starts at the one after its phase: phase 0 at angle 4, phase 15 at 64,
                // which is the full turn.
                const Point waypoint = OrbitPoint(group.target - 1) + AlongAngle((group.phase + 1) * 4, 1600);
                EXPECT_EQ(Point(group.x, group.y), waypoint);
                EXPECT_EQ(group.view, 0);
            } else {
                // A group that does not circle starts inside the view of its target planet, at a
                // place between -5000 and 4999 on either axis.
                EXPECT_EQ(group.view, group.target);
                EXPECT_TRUE(group.x >= -5000 && group.x < 5000 && group.y >= -5000 && group.y < 5000);
            }
        }
    }
}

// Worked out by hand from the three draws of seed 18 among three planets: 0x49DBE gives task (0xBE mod 3 =) 1, the
// tour, phase 4 and target planet (0x9D mod 3 + 1 =) 2; 0x2F1024F4 places it at (0x24F4 mod 10000 - 5000,
// 0x2F10 mod 10000 - 5000); the third draw, 0x4CEA274F, waits (that mod 5 =) 3 steps of 16.
TEST_F(SystemGroups, AGroupTakesItsTaskAndPlaceFromTheDrawsInTheirOrder) {
    Planets = 3;
    shipsOf(Race::Yib, 1);
    SaveSystemGroups(0, 1);
    ResetLinkPool(Encounter());
    // Seeded directly before the load, so that its three draws are the first after the seed. An
    // extra draw, or two in another order, would change all the values below.
    Random_seed(18);
    ASSERT_TRUE(LoadSystemGroups(0, kAllGroups));
    ASSERT_EQ(QueueLength(GameState.global.systemGroupQueue), 1);
    const SystemGroup& group = *GameState.global.systemGroupQueue.head;
    EXPECT_EQ(static_cast<GroupTask>(group.task), GroupTask::Tour);
    EXPECT_EQ(group.phase, 4);
    EXPECT_EQ(group.target, 2);
    EXPECT_EQ(group.view, 2);
    // The low half of the second draw is 9460, which gives 4460; the high half is 12048, which
    // gives 2048 - 5000 = -2952.
    EXPECT_EQ(Point(group.x, group.y), (Point{4460, -2952}));
    EXPECT_EQ(group.wait, 48);
}

TEST_F(SystemGroups, AGroupThatIsGoneLeavesTheListAndDoesNotComeBack) {
    enterSystem(kYibHome);
    ASSERT_TRUE(GenerateRandomGroups());
    const int groups = QueueLength(GameState.global.systemGroupQueue);
    // Links count from 0 and slots from 1, so this is the group of slot 2.
    GetLinkAt(GameState.global.systemGroupQueue, 1)->alive = 0;
    SaveSystemGroups(0, kAllGroups);

    const auto header = HeaderAt(StateFileIndex::RandomGroups, 0);
    // An offset of 0 marks a slot without a list, so the ships of a dead group cannot be engaged
    // any more.
    EXPECT_EQ(header.slots[2], 0U);
    EXPECT_EQ(QueueLength(GameState.global.systemGroupQueue), groups - 1);
    const auto bytes = Contents(StateFileIndex::RandomGroups);
    // Slot 0 is the list of the groups themselves. It has the same two leading bytes, and its
    // count is one lower now.
    ASSERT_NE(header.slots[0], 0U);
    EXPECT_EQ(bytes[header.slots[0] + 1], groups - 1);
    EXPECT_TRUE(LoadSystemGroups(0, kAllGroups));
    for (const auto& [slot, race] : GroupsInSystem())
        EXPECT_NE(slot, 2);
}

TEST_F(SystemGroups, AnEncounterTakesTheGroupsShipsAndGivesBackTheSurvivors) {
    enterSystem(kYibHome);
    ASSERT_TRUE(GenerateRandomGroups());
    const auto groups = GroupsInSystem();
    const auto counts = ShipCounts();
    ASSERT_GE(counts[3], 1);

    // Slot 4, whose number of ships is counts[3].
    ASSERT_TRUE(LoadSystemGroups(0, 4));
    EXPECT_EQ(QueueLength(Encounter()), counts[3]);
    EXPECT_EQ(EngagedGroupSlot, 4);
    // More than the byte in the file can hold. Reading back 44 proves that the survivors went
    // through the file and were not just kept in the queue.
    Encounter().head->crew = 300;
    // Slot 0 ends the encounter: the ships left in the queue are written back to the engaged slot,
    // and then the groups return.
    EXPECT_TRUE(LoadSystemGroups(0, 0));
    EXPECT_EQ(GroupsInSystem(), groups) << "the survivors' group stays";
    ASSERT_TRUE(LoadSystemGroups(0, 4));
    EXPECT_EQ(Encounter().head->crew, 44);
    EXPECT_EQ(Encounter().head->race, Race::Yib);

    ResetLinkPool(Encounter()); // all of them destroyed
    // With no survivors group 4 is dropped, and the result is true only if other groups remain.
    EXPECT_EQ(LoadSystemGroups(0, 0), groups.size() > 1);
    auto without = groups;
    std::erase_if(without, [](const auto& group) { return group.first == 4; });
    EXPECT_EQ(GroupsInSystem(), without);
    // The list is still there with 0 ships; an unused slot would give -1.
    EXPECT_EQ(ShipCounts()[3], 0);
}

TEST_F(SystemGroups, ASavedFileReadsBackByteForByte) {
    enterSystem(kYibHome);
    ASSERT_TRUE(GenerateRandomGroups());
    // A negative place and a task with its high bit set are the values that a wrong sign or a
    // wrong half of the byte would spoil.
    GameState.global.systemGroupQueue.head->x = -1234;
    GameState.global.systemGroupQueue.head->task = 0b1101;
    SaveSystemGroups(0, kAllGroups);
    const auto saved = Contents(StateFileIndex::RandomGroups);

    // File and queue are both emptied, so what is loaded next can only come from the restored
    // bytes.
    CreateGroupFiles(true);
    ResetLinkPool(GameState.global.systemGroupQueue);
    Restore(StateFileIndex::RandomGroups, saved);
    // Slot 0 brings the groups back just as they were saved. Loading with kAllGroups draws a new
    // task and place, and -1234 would be lost.
    EXPECT_TRUE(LoadSystemGroups(0, 0));
    EXPECT_EQ(GameState.global.systemGroupQueue.head->x, -1234);
    SaveSystemGroups(0, kAllGroups);
    // The clock has not moved in between, so the expiry date is the same too.
    EXPECT_EQ(Contents(StateFileIndex::RandomGroups), saved);
}

TEST_F(SystemGroups, AListThatGrowsMovesToTheEndAndSparesItsNeighbour) {
    shipsOf(Race::Jeel, 1);
    SaveSystemGroups(0, 1);
    ResetLinkPool(Encounter());
    shipsOf(Race::Reshpa, 2);
    SaveSystemGroups(0, 2);
    ResetLinkPool(Encounter());
    const std::uint32_t first = HeaderAt(StateFileIndex::RandomGroups, 0).slots[1];

    shipsOf(Race::Jeel, 3);
    SaveSystemGroups(0, 1);
    ResetLinkPool(Encounter());
    // Three ships need 53 bytes and the old place has 19, with the Reshpa's list right behind it.
    // Written in place, the list would run over its neighbour, so it goes from 268 to 323, then
    // the end of the file.
    EXPECT_GT(HeaderAt(StateFileIndex::RandomGroups, 0).slots[1], first);
    EXPECT_EQ(ShipCounts(), (std::vector<int>{3, 2}));
    ASSERT_TRUE(LoadSystemGroups(0, 2));
    EXPECT_EQ(QueueLength(Encounter()), 2);
    EXPECT_EQ(Encounter().tail->race, Race::Reshpa);

    ResetLinkPool(Encounter());
    shipsOf(Race::Jeel, 1);
    SaveSystemGroups(0, 1);
    const std::size_t groupList = 2; // written, empty, when group 2 was engaged
    // The sum is 268 + 19 + 36 + 53 + 2 = 378. The first place of 19 bytes stays behind as a gap,
    // and the single ship goes into the 53 bytes of the later one.
    EXPECT_EQ(Contents(StateFileIndex::RandomGroups).size(), 268U + (2 + 17) + (2 + 2 * 17) + (2 + 3 * 17) + groupList)
        << "a shorter list goes back in its place";
}

TEST_F(SystemGroups, ADamagedFileGivesNoSuchGroupsAndGrowsNoBuffer) {
    GroupFileHeader header{.lastSlot = 200, .expiryDay = 24, .expiryMonth = 2, .star = kOpenStar, .expiryYear = 2155};
    // Far beyond the end of the file. A write that followed such an offset would make the buffer
    // grow to about two gigabytes.
    header.slots.fill(0x7FFFFFFF);
    header.slots[0] = 4; // inside the header itself
    header.slots[1] = 268;
    std::vector<std::uint8_t> bytes;
    ByteWriter out{bytes};
    WriteGroupHeader(out, header);
    out.u8(99); // a race that the race list lacks
    out.u8(1);
    out.u8(99);
    out.zeros(kShipImageBytes);
    Restore(StateFileIndex::RandomGroups, bytes);

    // Star and date fit, so the system counts as known, but no group can be made from its lists.
    EXPECT_TRUE(LoadSystemGroups(0, kAllGroups)) << "a valid header";
    EXPECT_TRUE(GameState.global.systemGroupQueue.empty());
    // Each slot fails in its own way: 1 has a race that does not exist, 3 and 64 point past the
    // end, and 200 lies above the last possible slot.
    for (const int slot : {1, 3, 64, 200})
        EXPECT_FALSE(LoadSystemGroups(0, slot)) << slot;
    EXPECT_TRUE(Encounter().empty());

    shipsOf(Race::Jeel, 2);
    // The offsets of slot 3 and of the group list cannot be used, so both lists get new places at
    // the end: 287 + 36 + 2 = 325 bytes.
    SaveSystemGroups(0, 3);
    SaveSystemGroups(0, kAllGroups);
    const std::size_t length = Contents(StateFileIndex::RandomGroups).size();
    EXPECT_EQ(length, bytes.size() + 2 + (2 + 2 * 17)) << "an empty group list and the new ship list, appended";
    const auto repaired = HeaderAt(StateFileIndex::RandomGroups, 0);
    EXPECT_EQ(repaired.star, kOpenStar) << "the header is intact";
    EXPECT_GE(repaired.slots[0], kGroupHeaderBytes);
    EXPECT_LT(repaired.slots[0], length);
    EXPECT_LT(repaired.slots[3], length);
    // The buffer has the size of a small file, so no bad offset was followed.
    EXPECT_EQ(Capacity(StateFileIndex::RandomGroups), 4096U);
    ASSERT_TRUE(LoadSystemGroups(0, 3));
    // The test does not empty the queue itself after saving, and yet there are two ships and not
    // four.
    EXPECT_EQ(QueueLength(Encounter()), 2);

    Restore(StateFileIndex::RandomGroups, std::span{bytes}.first(100));
    EXPECT_FALSE(LoadSystemGroups(0, kAllGroups)) << "a header cut short";
    // Without a readable header nothing is written: the result is 0 and the file keeps its 100
    // bytes.
    EXPECT_EQ(SaveSystemGroups(0, 1), 0U);
    EXPECT_EQ(Contents(StateFileIndex::RandomGroups).size(), 100U);
}

} // namespace
