/*
 * Checks what happens when the flagship reaches the story's sites: who talks first, which report
 * pages and surface data appear, and which state bits change as nodes are taken. Many tests run
 * through a table of cases: the fixture's enter lays out a system from its star's seed, orbit
 * makes a body current and runs the generator, and takeEnergy plays the lander. Talks go to a
 * recorder whose hook can beat the guards or begin a load, and entry to orbit to a probe. State
 * bits, talks and probe are global, so a loop that needs a clean start resets them itself.
 */
#include "vtl/starsystem/special/special_sites.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "resources/string_table.h"
#include "support/random.h"
#include "tests/vtl/fixtures/headless_game.h"
#include "tests/vtl/fixtures/plain_races.h"
#include "tests/vtl/starsystem/special/orbit_probe.h"
#include "vtl/content_handles.h"
#include "vtl/planets/lander/lander.h"
#include "vtl/planets/lander/planet_side.h"
#include "vtl/planets/orbit/orbit_view.h"
#include "vtl/planets/planet_characteristics.h"
#include "vtl/starsystem/special/special_systems.h"
#include "vtl/starsystem/system_generators.h"
#include "vtl/starsystem/system_model.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/travel/groups/ship_groups.h"
#include "vtl/travel/hyperspace/hyperspace_coords.h"
#include "vtl/travel/stars/star_catalogue.h"

namespace {

// The first match is taken, which matters for special number 42, carried by ten stars. With no
// match the failure is recorded and star 0 returned, so callers still have a valid reference.
const StarRecord& StarOfSpecial(int special) {
    for (const StarRecord& star : StarCatalogue())
        if (star.special == special)
            return star;
    ADD_FAILURE() << "no star of special system " << special;
    return StarCatalogue()[0];
}

/// A talk as the site asked for it.
struct Talk {
    ConversationId id;
    int site;
    int ships; ///< In the encounter queue as the talk began.
};

std::vector<Talk> Talks;
// Runs inside each recorded talk, so it changes the game at the moment a real talk would; empty
// means the talk has no effect.
std::function<void()> DuringTalk;

// The entry is stored before the hook runs, so ships counts the fleet as the talk found it even
// when the hook then empties the queue: a fleet of ten is recorded as 10, not 0.
void RecordTalk(ConversationId id) {
    Talks.push_back({id, GetState(State::TalkSite), QueueLength(GameState.global.encounterQueue)});
    if (DuringTalk)
        DuringTalk();
}

// An empty encounter queue after the talk is how a site sees that its guards lost.
void BeatTheGuards() {
    ResetLinkPool(GameState.global.encounterQueue);
}

void LoadAGame() {
    ActivityWord.set(ActivityFlag::LoadPending);
}

// Gives an empty string in place of null, so the std::string built from it is valid. Tests match
// with rfind(prefix, 0) == 0, which looks at position 0 only and so means "begins with".
const char* ReportText(const SystemVisit& visit) {
    const char* text = StringEntry_Text(visit.report);
    return text ? text : "";
}

constexpr int kItself = kPlanetItself;

class SpecialSite : public testing::Test {
protected:
    // The members are built before this body runs, so the game and the races exist when the queue
    // is made and the talk is overridden. The probe, the talks and the hook are global and are
    // emptied in case an earlier test filled them.
    SpecialSite() {
        GameState.bits.fill(0);
        GameState.global.clock = {.day = 17, .month = 2, .year = 2155};
        CreateLinkPool(GameState.global.hyperspaceGroupQueue, kHyperspaceGroupCount);
        SetConversationOverride(RecordTalk);
        Orbits = {};
        Talks.clear();
        DuringTalk = nullptr;
        ActivityWord = Activity{ActivityCode::SolarSystem};
    }
    ~SpecialSite() override {
        // Must come first, while visit still holds the report, font and frames to be freed.
        leaveOrbit();
        SetConversationOverride(nullptr);
        DuringTalk = nullptr;
        DestroyLinkPool(GameState.global.hyperspaceGroupQueue);
        CurrentSystem = nullptr;
        CurrentStar = nullptr;
        ActivityWord = Activity{};
        GameState.bits.fill(0);
    }

    // Lays out the system of the first star with this special number. The old visit's report and
    // frames are freed before it is overwritten, since its pointers are needed to free them. The
    // planets get their parent only after makePlanets has run.
    void enter(int special) {
        const StarRecord& star = StarOfSpecial(special);
        CurrentStar = &star;
        CurrentSystem = &visit;
        leaveOrbit();
        visit = SystemVisit{};
        visit.generator = &SelectSystemGenerator(static_cast<std::uint8_t>(special));
        // The star's seed is the first number drawn, and the planets are made from the draws after
        // it. A test that rebuilds the same planets must therefore throw one draw away first.
        Random_seed(PackBodySeedOf(star));
        visit.star.seed = Random_next();
        visit.generator->makePlanets(visit);
        for (PlanetRecord& planet : visit.planets)
            planet.parent = &visit.star;
    }

    // y fills the upper 16 bits and x the lower: x = 5, y = 2 gives 2 * 65536 + 5 = 131077. The
    // cast of x to 16 bits keeps a negative x from setting the upper half.
    static std::uint32_t PackBodySeedOf(const StarRecord& star) {
        return static_cast<std::uint32_t>(star.y) << 16 | static_cast<std::uint16_t>(star.x);
    }

    // Returns the planet itself for kItself, and else makes its moons and returns one of them. The
    // list shown follows the choice. Each call for a moon remakes the whole list, so a reference
    // from an earlier call then names the new contents. The body's own content is not run, so no
    // guard talks.
    PlanetRecord& body(int planet, int moon) {
        PlanetRecord& record = visit.planets[static_cast<std::size_t>(planet)];
        if (moon == kItself) {
            visit.listShown = visit.planets.data();
            return record;
        }
        for (PlanetRecord& each : visit.moons)
            each = {.parent = &record};
        // The moons are drawn from the planet's seed; the earlier seed is put back afterwards, so
        // making moons does not disturb later draws.
        const std::uint32_t callers = Random_seed(record.seed);
        visit.generator->makeMoons(visit, record);
        Random_seed(callers);
        visit.listShown = visit.moons.data();
        return visit.moons[static_cast<std::size_t>(moon)];
    }

    /// Reaches the body, as the flagship does, with the masks of nodes taken as they are.
    PlanetRecord& orbit(int planet, int moon = kItself) {
        leaveOrbit();
        PlanetRecord& reached = body(planet, moon);
        visit.currentBody = &reached;
        visit.generator->orbitContents(visit, reached);
        return reached;
    }

    void leaveOrbit() {
        FreeStrings(visit.report);
        FreeReportFont(visit);
        for (Frame*& frames : visit.surfaceObjects)
            FreeFrames(frames);
    }

    /// The lander takes an energy node, and marks it taken when the generator says that it goes.
    bool takeEnergy(PlanetRecord& at, std::uint16_t node) {
        // Asked before the node is marked, so the generator still sees it as untaken. Ruins answer
        // false and stay on the map; that they were read is remembered by the generator, not by
        // this mark.
        const bool goes = visit.generator->energyTaken(visit, at, node);
        if (goes)
            MarkNodeRetrieved(visit.surface, ScanType::Energy, node);
        return goes;
    }

    static void sendAway(Race race) {
        // Kept in the race list and not in the state bits, so clearing the bits between cases does
        // not bring the people back.
        GetLinkAt(GameState.global.raceList, static_cast<int>(race))->alliance = Alliance::Gone;
    }

    HeadlessGame game;
    PlainRaces races;
    SystemVisit visit{};
};

struct GuardCase {
    int special;
    int planet;
    int moon;
    std::vector<StateField> set; ///< Set before the visit.
    ConversationId talk;
    int site;
    int ships;
};

// clang-format off
const std::vector<GuardCase> kGuardedSites{
    {21, 0, kItself, {}, CONV_KAPRETH, kWorldSite, 1},
    {43, 0, kItself, {}, CONV_ZUVENNE, kWorldSite, 1},
    {35, 0, kItself, {}, CONV_WELLIBO, kWorldSite, 1},
    {37, 0, kItself, {}, CONV_DABRONE, kWorldSite, 1},
    {38, 0, kItself, {}, CONV_CORRASK, kWorldSite, 1},
    {6, 0, kItself, {}, CONV_HIMBALO, kWorldSite, 1},
    {6, 0, kItself, {State::HimbaloUnrest}, CONV_NEXARI, kWorldSite, 1},
    {24, 0, kItself, {}, CONV_RESHPA, kGuardSite, 1},
    {24, 0, kItself, {State::ReshpaGoneToCradle}, CONV_RESHPA, kGuardSite, 5},
    {31, 0, kItself, {}, CONV_RESHPA, kWorldSite, 1},
    {25, 1, 2, {}, CONV_YIB, kGuardSite, 14},
    {40, 0, kItself, {}, CONV_YIB, kWorldSite, 1},
    {23, 0, kItself, {}, CONV_EMROKAI, kGuardSite, 1},
    {41, 0, kItself, {}, CONV_EMROKAI, kWorldSite, 1},
    {22, 5, 1, {}, CONV_BRANNOC, kGuardSite, 1},
    {22, 5, 1, {State::BrannocAllied}, CONV_KAPRETH, kGuardSite, 5},
    {36, 0, kItself, {}, CONV_BRANNOC, kWorldSite, 1},
    {3, 0, kItself, {}, CONV_JEEL, kGuardSite, 1},
    {39, 0, kItself, {}, CONV_JEEL, kWorldSite, 1},
    {17, 1, kItself, {State::SunDeviceAboard}, CONV_ZUVENNE, kGuardSite, 1},
    {17, 1, kItself, {State::SylloxAwake}, CONV_SYLLOX, kWorldSite, 0},
    {16, 0, kItself, {}, CONV_TIZZEK, kWorldSite, 1},
    {16, 0, kItself, {State::TalkingPetAskedFor}, CONV_TALKINGPET, kWorldSite, 10},
    {5, 0, 0, {}, CONV_KRELLIM, kWorldSite, 1},
    {18, 0, 0, {}, CONV_OLVASTI, 0, 0},
    {20, 3, kItself, {}, CONV_VASPEEN_HOME, 0, 0},
    {29, 4, 0, {}, CONV_VELGOR, kWorldSite, 1},
};
// clang-format on

TEST_F(SpecialSite, AGuardWhoIsThereTalksInsteadOfTheOrbitView) {
    for (const GuardCase& c : kGuardedSites) {
        SCOPED_TRACE(testing::Message() << "special " << c.special << ", talk " << c.talk);
        // The reset takes away what the case before set. The same site can answer differently:
        // special 24 meets one ship by default but five once ReshpaGoneToCradle is set.
        GameState.bits.fill(0);
        for (const StateField field : c.set)
            SetState(field, 1);
        Talks.clear();
        Orbits = {};
        enter(c.special);
        orbit(c.planet, c.moon);
        ASSERT_FALSE(Talks.empty());
        EXPECT_EQ(Talks[0].id, c.talk);
        EXPECT_EQ(Talks[0].site, c.site);
        EXPECT_EQ(Talks[0].ships, c.ships);
        EXPECT_EQ(Orbits.entered, 0);
        EXPECT_TRUE(GameState.global.encounterQueue.empty());
        EXPECT_FALSE(ActivityWord.has(ActivityFlag::EnterSolarSystem));
    }
}

struct ClearedCase {
    int special;
    int planet;
    int moon;
    std::function<void()> talk; ///< What the talk does besides beating the guards.
    const char* report;         ///< How the site's first page begins; null for none and no orbit view.
    StateField recorded;        ///< Set once the guards are passed.
};

TEST_F(SpecialSite, BeatenGuardsLetTheFlagshipOnToTheSite) {
    const std::vector<ClearedCase> cases{
        {24, 0, kItself, {}, "SUN DEVICE", State::SunDeviceGuardsBeaten},
        {25, 1, 2, {}, "UMBRITH DEVICE", State::UmbrithGuardsGone},
        {23, 0, kItself, [] { SetState(State::EmrokaiMigration, 1); }, "THE VANDROPE", State::EmrokaiMigration},
        {3, 0, kItself, [] { SetState(State::JeelCaseClosed, 1); }, "THE MAIDENS", State::JeelCaseClosed},
        // A people met at home is not passed by beating the ships it sent; the ruins come when it is gone.
        {21, 0, kItself, {}, nullptr, State::BellOfTermsLeftSphere},
        {39, 0, kItself, {}, nullptr, State::JeelCaseClosed},
    };
    for (const ClearedCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "special " << c.special);
        GameState.bits.fill(0);
        Orbits = {};
        DuringTalk = [&c] {
            BeatTheGuards();
            if (c.talk)
                c.talk();
        };
        enter(c.special);
        orbit(c.planet, c.moon);
        ASSERT_EQ(Talks.empty(), false);
        if (!c.report) {
            EXPECT_EQ(Orbits.entered, 0);
            EXPECT_EQ(visit.report, nullptr);
            continue;
        }
        EXPECT_EQ(Orbits.entered, 1);
        EXPECT_EQ(std::string{ReportText(visit)}.rfind(c.report, 0), 0u) << ReportText(visit);
        EXPECT_NE(visit.surfaceObjects[static_cast<std::size_t>(SurfaceObjectFrames::SpecialEnergy)], nullptr);
        EXPECT_NE(GetState(c.recorded), 0);
    }
}

// Three visits in a row, with the talks and entries counted across all of them. Beating the
// Brannoc leaves the moon closed; with the alliance set, the Kapreth are met instead, and beating
// them opens it and sets BombGuardsBeaten, which keeps the third visit quiet.
TEST_F(SpecialSite, TheBombMoonNeedsTheBrannocAndThenTheKapreth) {
    enter(22);
    DuringTalk = BeatTheGuards;
    orbit(5, 1);
    ASSERT_EQ(Talks.size(), 1u);
    EXPECT_EQ(Orbits.entered, 0) << "the Brannoc are passed only by the alliance";

    SetState(State::BrannocAllied, 1);
    orbit(5, 1);
    ASSERT_EQ(Talks.size(), 2u);
    EXPECT_EQ(Talks[1].id, CONV_KAPRETH);
    EXPECT_EQ(Orbits.entered, 1);
    EXPECT_EQ(GetState(State::BombGuardsBeaten), 1);
    EXPECT_EQ(std::string{ReportText(visit)}.rfind("BRANNOC BOMB", 0), 0u);

    orbit(5, 1);
    EXPECT_EQ(Talks.size(), 2u) << "beaten guards do not come back";
}

// The hook asks for a load and leaves the guards in the queue. The site must then stop: no second
// talk, no orbit view, and the row's field still 0.
TEST_F(SpecialSite, ALoadDuringTheTalkChangesNothingElse) {
    const struct {
        int special;
        int planet;
        int moon;
        StateField unchanged;
    } cases[] = {
        {24, 0, kItself, State::SunDeviceGuardsBeaten},
        {25, 1, 2, State::UmbrithGuardsGone},
        {22, 5, 1, State::BombGuardsBeaten},
        {16, 0, kItself, State::AbductionPending},
        {6, 0, kItself, State::HimbaloUnrest},
        {5, 0, 0, State::TizzekCasterTaken},
    };
    DuringTalk = LoadAGame;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "special " << c.special);
        GameState.bits.fill(0);
        // Without the alliance the Brannoc would talk; BombGuardsBeaten belongs to the Kapreth,
        // who are met only with it.
        if (c.special == 22)
            SetState(State::BrannocAllied, 1);
        ActivityWord = Activity{ActivityCode::SolarSystem};
        Talks.clear();
        Orbits = {};
        enter(c.special);
        orbit(c.planet, c.moon);
        ASSERT_EQ(Talks.size(), 1u) << "no second talk follows a load";
        EXPECT_EQ(Orbits.entered, 0);
        EXPECT_EQ(GetState(c.unchanged), 0);
        EXPECT_FALSE(GameState.global.encounterQueue.empty()) << "the guards wait for the loaded game to clear them";
        EXPECT_TRUE(ActivityWord.has(ActivityFlag::EnterSolarSystem));
        // The guards are still queued here, and would add to those of the next site.
        ResetLinkPool(GameState.global.encounterQueue);
    }
}

struct ArtefactCase {
    int special;
    int planet;
    int moon;
    Race guard;
    const char* report;
    std::vector<StateField> found;
};

// With the guard sent away nobody talks, so the report is loaded at once. Taking the node sets
// every field of the row, frees the report and closes the site: the second visit finds no report
// and no node.
TEST_F(SpecialSite, AnArtefactIsTakenOnceAndItsSiteIsGoneAfterwards) {
    // clang-format off
    const std::vector<ArtefactCase> cases{
        {19, 0, 0, Race::Pembrik, "NADDRIN CASTER", {State::NaddrinCasterTaken, State::NaddrinCasterAboard}},
        {24, 0, kItself, Race::Reshpa, "SUN DEVICE", {State::SunDeviceTaken, State::SunDeviceAboard}},
        {32, 0, kItself, Race::Reshpa, "RESHPA EGG CASE", {State::FirstEggCaseAboard}},
        {33, 0, kItself, Race::Reshpa, "RESHPA EGG CASE", {State::SecondEggCaseAboard}},
        {34, 0, kItself, Race::Reshpa, "RESHPA EGG CASE", {State::ThirdEggCaseAboard}},
        {25, 1, 2, Race::Yib, "UMBRITH DEVICE", {State::UmbrithDeviceTaken, State::UmbrithDeviceAboard}},
        {23, 0, kItself, Race::Emrokai, "THE VANDROPE",
         {State::VandropeTaken, State::VandropeAboard, State::KaprethWarBegun}},
        {22, 5, 1, Race::Brannoc, "BRANNOC BOMB", {State::BombIntact, State::BombAboard, State::BombGone}},
        {3, 0, kItself, Race::Jeel, "THE MAIDENS", {State::MaidensTaken, State::MaidensAboard}},
        {5, 0, 0, Race::Krellim, "TIZZEK CASTER", {State::TizzekCasterTaken, State::TizzekCasterReported}},
        {1, 2, 1, Race::Drone, "LUNAR BASE", {State::MoonbaseTaken, State::MoonbaseReported}},
    };
    // clang-format on
    for (const ArtefactCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "special " << c.special);
        GameState.bits.fill(0);
        sendAway(c.guard);
        // On the bomb's moon the Kapreth can stand guard as well as the Brannoc, so both must be
        // gone.
        sendAway(Race::Kapreth);
        enter(c.special);
        PlanetRecord& site = orbit(c.planet, c.moon);
        EXPECT_TRUE(Talks.empty());
        EXPECT_EQ(std::string{ReportText(visit)}.rfind(c.report, 0), 0u) << ReportText(visit);
        ASSERT_EQ(visit.generator->energyNodes(visit, site, kAllNodes), 1);

        const int shown = Orbits.reportsShown;
        EXPECT_TRUE(takeEnergy(site, 0));
        EXPECT_EQ(Orbits.reportsShown, shown + 1) << "taking it shows its report";
        EXPECT_EQ(visit.report, nullptr);
        for (const StateField field : c.found)
            EXPECT_EQ(GetState(field), 1) << field.first;

        PlanetRecord& again = orbit(c.planet, c.moon);
        EXPECT_EQ(visit.report, nullptr) << "no report is left to give";
        EXPECT_EQ(visit.generator->energyNodes(visit, again, kAllNodes), 0);
    }
}

// The eleven creatures are the hound at node 0, five of kind 3 at nodes 1 to 5 and five of kind 8
// at 6 to 10: 1 + 5 + 5 = 11. The rows test both ends of each run.
TEST_F(SpecialSite, TheTallyHoundIsTheFirstCreatureOfItsWorld) {
    enter(28);
    PlanetRecord& world = orbit(0);
    EXPECT_EQ(std::string{ReportText(visit)}.rfind("TALLY-HOUND", 0), 0u);
    EXPECT_EQ(visit.generator->lifeNodes(visit, world, kAllNodes), 11);
    const struct {
        std::uint16_t node;
        std::uint16_t kind;
    } kinds[] = {{0, 25}, {1, 3}, {5, 3}, {6, 8}, {10, 8}};
    for (const auto& k : kinds) {
        // With kAllNodes the call returns how many there are; with an index it returns that index
        // and describes the creature in visit.node.
        EXPECT_EQ(visit.generator->lifeNodes(visit, world, k.node), k.node);
        EXPECT_EQ(visit.node.kind, k.kind) << k.node;
    }
    EXPECT_TRUE(visit.generator->lifeTaken(visit, world, 3));
    EXPECT_EQ(GetState(State::TallyHoundCaught), 0);
    EXPECT_TRUE(visit.generator->lifeTaken(visit, world, 0));
    EXPECT_EQ(GetState(State::TallyHoundCaught), 1);
    EXPECT_EQ(GetState(State::TallyHoundAboard), 1);
    EXPECT_EQ(visit.report, nullptr);
}

// The sixteen ruins use bits 0 to 15 of the energy mask, and a ruin read is remembered 16 bits
// higher: reading node 3 sets bit 19. The number of ruins read, not which one was read, decides
// the page shown next.
TEST_F(SpecialSite, EachQuelvinRuinGivesItsOwnPageOnce) {
    enter(44);
    PlanetRecord& world = orbit(1);
    ASSERT_EQ(StringEntry_TableCount(visit.report), 16);
    EXPECT_EQ(StringEntry_Index(visit.report), 0);
    // The view is built from the world's own computed data; the site's values are written after it.
    EXPECT_EQ(Orbits.surface.temperature, -156);
    EXPECT_GE(Orbits.surface.atmosphere, 75);
    EXPECT_LE(Orbits.surface.atmosphere, 112);
    EXPECT_EQ(visit.surface.atmosphere, 72);
    EXPECT_EQ(visit.surface.temperature, 28);
    EXPECT_EQ(visit.generator->energyNodes(visit, world, kAllNodes), 16);

    EXPECT_FALSE(takeEnergy(world, 3)) << "a ruin stays on the map";
    EXPECT_EQ(StringEntry_Index(visit.report), 1);
    EXPECT_TRUE(IsNodeRetrieved(visit.surface, ScanType::Energy, 19));
    EXPECT_EQ(GetState(State::ScanMasksChanged), 1);
    EXPECT_FALSE(takeEnergy(world, 3));
    EXPECT_EQ(StringEntry_Index(visit.report), 1) << "a ruin already read shows nothing more";

    EXPECT_FALSE(takeEnergy(world, 9));
    orbit(1);
    EXPECT_EQ(StringEntry_Index(visit.report), 2) << "the next visit goes on where the last one ended";

    // Sets bits 16 to 31, the marks of all sixteen ruins as read.
    visit.surface.retrievedMasks[static_cast<std::size_t>(ScanType::Energy)] = 0xFFFF0000;
    orbit(1);
    EXPECT_EQ(visit.report, nullptr) << "every page has been read";
}

struct RuinCase {
    int special;
    int planet;
    std::vector<StateField> set; ///< Before the visit.
    std::optional<StateField> found;
    const char* first;
    const char* second;
    bool revisitFromStart; ///< The next visit begins at the first page, not at the second.
};

// Each site is walked from its first page to its last and then visited again. The reports have two
// pages: the first node taken moves to the second, and the next frees the report. What differs is
// the return: sites with a found field open at the second page, and the others start over.
TEST_F(SpecialSite, RuinsGivePageAfterPageAndHandOverTheirPieceOnce) {
    // clang-format off
    const std::vector<RuinCase> cases{
        {21, 0, {}, State::BellOfTermsLeftSphere, "THE SPHERE. The Kapreth", "THE SPHERE. The heart", false},
        {35, 0, {}, State::SpindleFound, "WELLIBO RUINS. A theatre", "WELLIBO RUINS. The stage", false},
        {37, 0, {}, State::PeltraneStage, "DABRONE RUINS. In a hall", "DABRONE RUINS. The hall", false},
        {27, 6, {}, State::ShieldCoilTaken, "VELGOR WRECK. A Citadel", "VELGOR WRECK. The Citadel", false},
        {43, 0, {}, {}, "RUINS.", "The survey team", true},
        {19, 0, {}, {}, "NADDRIN RUINS.", "The towers", true},
        {16, 0, {State::TalkingPetFreed}, {}, "RUINS.", "The survey team", true},
    };
    // clang-format on
    for (const Race people : {Race::Kapreth, Race::Wellibo, Race::Dabrone, Race::Zuvenne, Race::Tizzek})
        sendAway(people);
    for (const RuinCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "special " << c.special);
        GameState.bits.fill(0);
        for (const StateField field : c.set)
            SetState(field, 1);
        Orbits = {};
        enter(c.special);
        PlanetRecord& world = orbit(c.planet);
        EXPECT_TRUE(Talks.empty());
        EXPECT_EQ(Orbits.entered, 1);
        EXPECT_EQ(std::string{ReportText(visit)}.rfind(c.first, 0), 0u) << ReportText(visit);
        EXPECT_EQ(visit.generator->energyNodes(visit, world, kAllNodes), c.special == 27 ? 1 : 16);
        EXPECT_FALSE(takeEnergy(world, 0)) << "a ruin stays";
        EXPECT_EQ(std::string{ReportText(visit)}.rfind(c.second, 0), 0u) << ReportText(visit);
        if (c.found) {
            EXPECT_NE(GetState(*c.found), 0);
        }
        // Here the same node gives the next page, unlike the Quelvin ruins, where a ruin already
        // read shows nothing more.
        EXPECT_FALSE(takeEnergy(world, 0));
        EXPECT_EQ(visit.report, nullptr) << "the last page frees the report";
        orbit(c.planet);
        EXPECT_EQ(std::string{ReportText(visit)}.rfind(c.revisitFromStart ? c.first : c.second, 0), 0u)
            << ReportText(visit);
    }
}

// Three sets of data are compared for each world: what is computed for it, what the orbit view was
// built from, and what the visit holds afterwards. The last must carry the site's value in every
// row; the second carries it only where beforeTheView is set, and else the computed value.
TEST_F(SpecialSite, SiteWorldsShowTheirOwnDataInOrbit) {
    const struct {
        int special;
        int planet;
        int moon;
        int atmosphere; ///< -1 for the computed value.
        int temperature;
        int weather;
        int tectonics;
        bool beforeTheView; ///< The values are in place as the view is built; else they are written after it.
    } cases[] = {
        {45, 0, kItself, 100, 35, 3, 1, false}, {18, 0, kItself, 45, 19, 0, 0, false},
        {43, 0, kItself, -1, -1, 2, 3, false},  {3, 0, kItself, -1, -1, 2, 0, false},
        {28, 0, kItself, -1, -1, 2, 0, false},  {39, 0, kItself, -1, -1, 2, 0, false},
        {36, 0, kItself, -1, -1, 1, 1, false},  {19, 0, kItself, -1, -1, 0, 0, true},
        {16, 0, kItself, -1, -1, 0, -1, false}, {5, 0, 0, -1, 28, 0, 0, true},
        {5, 0, kItself, -1, 31, 0, 0, true},
    };
    for (const Race people : {Race::Zuvenne, Race::Jeel, Race::Brannoc, Race::Tizzek, Race::Krellim})
        sendAway(people);
    // Without it the TalkingPet would speak at special 16 even with the Tizzek gone, and no orbit
    // view would open.
    SetState(State::TalkingPetFreed, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "special " << c.special << " moon " << c.moon);
        Orbits = {};
        enter(c.special);
        const PlanetRecord& world = orbit(c.planet, c.moon);
        ASSERT_EQ(Orbits.entered, 1);
        // The world's own data, computed as the orbit computes them: into the visit's surface.
        const SurfaceInfo shown = visit.surface;
        ComputePlanetCharacteristics(visit, visit.surface, world);
        // Puts the saved data back and keeps the computed ones in one step, because the
        // computation wrote over visit.surface.
        const SurfaceInfo computed = std::exchange(visit.surface, shown);
        const SurfaceInfo& built = Orbits.surface;
        const struct {
            int expected;
            int computed;
            int built;
            int shown;
        } fields[] = {{c.atmosphere, computed.atmosphere, built.atmosphere, shown.atmosphere},
                      {c.temperature, computed.temperature, built.temperature, shown.temperature},
                      {c.weather, computed.weather, built.weather, shown.weather},
                      {c.tectonics, computed.tectonics, built.tectonics, shown.tectonics}};
        for (const auto& field : fields) {
            if (field.expected < 0)
                continue;
            EXPECT_EQ(field.shown, field.expected);
            // For special 45 the atmosphere must read 100 in the visit, while the view was built
            // from the computed value; for special 19 weather 0 must stand in both.
            EXPECT_EQ(field.built, c.beforeTheView ? field.expected : field.computed);
        }
    }
}

TEST_F(SpecialSite, TalksThatFollowOneAnotherAtASite) {
    const struct {
        int special;
        std::vector<StateField> set;
        bool guardsGone;
        std::vector<ConversationId> talks;
    } cases[] = {
        // The Nexari watcher is met first; beaten, it leaves the Himbalo to talk.
        {6, {State::HimbaloUnrest}, false, {CONV_NEXARI, CONV_HIMBALO}},
        // Ten Tizzek ships beaten, the TalkingPet speaks once more.
        {16, {State::TalkingPetAskedFor}, false, {CONV_TALKINGPET, CONV_TALKINGPET}},
        // With the Tizzek gone and the Pet not yet free, it speaks alone.
        {16, {}, true, {CONV_TALKINGPET}},
    };
    DuringTalk = BeatTheGuards;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "special " << c.special);
        GameState.bits.fill(0);
        for (const StateField field : c.set)
            SetState(field, 1);
        // Nothing brings the Tizzek back for a later row, so the row that sends them away has to
        // come last.
        if (c.guardsGone)
            sendAway(Race::Tizzek);
        Talks.clear();
        Orbits = {};
        enter(c.special);
        orbit(0);
        std::vector<ConversationId> heard;
        for (const Talk& talk : Talks)
            heard.push_back(talk.id);
        EXPECT_EQ(heard, c.talks);
        EXPECT_EQ(Orbits.entered, 0);
        EXPECT_FALSE(ActivityWord.has(ActivityFlag::EnterSolarSystem));
    }
}

// The station is the first moon of the second planet. Its report is done with by the time orbit
// returns, so neither report nor font may be left.
TEST_F(SpecialSite, TheSylloxStationIsReadFromOrbitAndLeavesNothingLoaded) {
    enter(17);
    orbit(1, 0);
    EXPECT_EQ(Orbits.entered, 0);
    EXPECT_TRUE(Talks.empty());
    EXPECT_EQ(visit.report, nullptr);
    EXPECT_EQ(visit.reportFont, nullptr);
}

// Which page the report opens at depends on the state when orbit is entered, so each change of
// state is followed by a new arrival. Without the key the door is only noted as seen; with it the
// archive is read, and the key and its talk field go back to 0.
TEST_F(SpecialSite, TheVaultOpensOnlyWithItsKey) {
    enter(26);
    PlanetRecord& vault = orbit(0, 0);
    EXPECT_EQ(std::string{ReportText(visit)}.rfind("OLVASTI VAULT. A door", 0), 0u);
    EXPECT_FALSE(takeEnergy(vault, 0));
    EXPECT_EQ(GetState(State::SealedVaultSeen), 1);
    EXPECT_EQ(GetState(State::VaultArchiveRead), 0);

    SetState(State::VaultKeyAboard, 1);
    SetState(State::VaultKeyTalk, 5);
    orbit(0, 0);
    EXPECT_EQ(std::string{ReportText(visit)}.rfind("OLVASTI VAULT. The key", 0), 0u);
    EXPECT_FALSE(takeEnergy(vault, 0));
    EXPECT_EQ(GetState(State::VaultArchiveRead), 1);
    EXPECT_EQ(GetState(State::VaultKeyAboard), 0);
    EXPECT_EQ(GetState(State::VaultKeyTalk), 0);

    PlanetRecord& open = orbit(0, 0);
    EXPECT_EQ(std::string{ReportText(visit)}.rfind("OLVASTI VAULT. The archive", 0), 0u);
    EXPECT_EQ(visit.generator->energyNodes(visit, open, kAllNodes), 1) << "the vault may be read again";
}

TEST_F(SpecialSite, ThePlanetsOfTheSitesAreWhereTheStoryPutsThem) {
    const struct {
        int special;
        int planet;
        std::uint8_t type;
        std::uint16_t radius; ///< 0 keeps the placed one.
        int moons;            ///< -1 keeps the drawn count.
    } cases[] = {
        {44, 1, 43, 1044, -1},
        {19, 0, 37, 199, 1},
        {17, 1, 34 | kShieldedBody, 0, 1},
        {43, 0, 38, 1044, -1},
        {24, 0, 33, 409, -1},
        {40, 0, 42, 798, 0},
        {16, 0, 43, 1044, -1},
        {35, 0, 42, 532, 1},
        {42, 0, 32, 256, 0},
        {37, 0, 42, 778, 2},
        {18, 0, 42 | kShieldedBody, 0, 1},
        {23, 0, 38, 332, -1},
        {41, 0, 42, 501, 0},
        {45, 0, 43, 1039, 1},
        {36, 0, 42, 890, 1},
        {3, 0, 37, 1085, -1},
        {39, 0, 37, 215, 1},
        {28, 0, 42, 563, 0},
        {38, 0, 42, 542, 1},
        {6, 0, 37, 706, 1},
        {20, 3, 56, 0, 1},
        {21, 0, 23, 256, 0},
        {5, 0, 42, 5888, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "special " << c.special);
        enter(c.special);
        const PlanetRecord& planet = visit.planets[static_cast<std::size_t>(c.planet)];
        EXPECT_LT(c.planet, visit.star.moonCount);
        EXPECT_EQ(planet.type, c.type);
        if (c.radius != 0) {
            EXPECT_EQ(planet.orbitRadius, c.radius);
            const std::int64_t reach = std::int64_t{planet.x} * planet.x + std::int64_t{planet.y} * planet.y;
            // Coordinates are whole numbers, so the squared distance may miss the squared radius.
            // A slack of 4 * radius allows about two units of distance: radius 1044 accepts 1042
            // to 1046.
            EXPECT_NEAR(static_cast<double>(reach), static_cast<double>(c.radius) * c.radius,
                        4.0 * static_cast<double>(c.radius));
        }
        if (c.moons >= 0) {
            EXPECT_EQ(planet.moonCount, c.moons);
        }
    }
    enter(24);
    EXPECT_LE(visit.planets[0].moonCount, 2);
}

TEST_F(SpecialSite, InsertedAndReseededPlanetsTakeTheSeedOfTheirPlace) {
    enter(21);
    const int kaprethCount = visit.star.moonCount;
    EXPECT_EQ((Point{visit.planets[0].x, visit.planets[0].y}), (Point{181, 181}));
    EXPECT_EQ(visit.planets[0].seed, 11862197u);
    // Repeats the draws of enter by hand: the same seed, then the one draw that became the star's
    // seed.
    Random_seed(PackBodySeedOf(StarOfSpecial(21)));
    Random_next();
    SystemVisit plain{};
    DefaultPlanets(plain);
    EXPECT_EQ(kaprethCount, plain.star.moonCount + 1) << "the Sphere's world comes before all the others";
    // The inserted world pushes the others one place out, so planet 1 here is planet 0 of the
    // plain layout, and the last is still the last.
    EXPECT_EQ(visit.planets[1].seed, plain.planets[0].seed);
    EXPECT_EQ(visit.planets[kaprethCount - 1].seed, plain.planets[plain.star.moonCount - 1].seed);

    enter(39);
    EXPECT_EQ((Point{visit.planets[0].x, visit.planets[0].y}), (Point{-153, 152}));
    EXPECT_EQ(visit.planets[0].seed, 10026855u);

    enter(3);
    Random_seed(PackBodySeedOf(StarOfSpecial(3)));
    Random_next();
    DefaultPlanets(plain);
    // The second call goes on from the random state the first one left, and its planets replace
    // the first ones.
    DefaultPlanets(plain);
    EXPECT_EQ(visit.star.moonCount, plain.star.moonCount) << "the Maidens' system is laid out a second time";
    // Planet 1 is compared because the site changes planet 0, to type 37 at radius 1085.
    EXPECT_EQ(visit.planets[1].seed, plain.planets[1].seed);
}

TEST_F(SpecialSite, TheMoonsOfTheSitesAreMadeToMeasure) {
    const struct {
        int special;
        int planet;
        std::uint8_t type;
        std::uint16_t radius;
    } cases[] = {
        {19, 0, 27, 95},
        {17, 1, kArtificialBody, 35},
        {18, 0, kArtificialBody, 35},
        {5, 0, 22, 55},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "special " << c.special);
        enter(c.special);
        const PlanetRecord& moon = body(c.planet, 0);
        EXPECT_EQ(moon.type, c.type);
        EXPECT_EQ(moon.orbitRadius, c.radius);
    }
    enter(18);
    const PlanetRecord& station = body(0, 0);
    EXPECT_EQ((Point{station.x, station.y}), (Point{35, 0}));
}

TEST_F(SpecialSite, EveryRainbowWorldIsRecordedByItsPlaceAmongThem) {
    int worlds = 0;
    // Goes through the catalogue itself, because enter would find the first of the ten stars each
    // time. The visit must be laid out here in much the same way, with the leftovers freed before
    // it is replaced.
    for (const StarRecord& star : StarCatalogue()) {
        if (star.special != 42)
            continue;
        CurrentStar = &star;
        CurrentSystem = &visit;
        leaveOrbit();
        visit = SystemVisit{};
        visit.generator = &SelectSystemGenerator(42);
        Random_seed(PackBodySeedOf(star));
        visit.generator->makePlanets(visit);
        for (PlanetRecord& planet : visit.planets)
            planet.parent = &visit.star;
        const int angle = FacingFromDelta(visit.planets[0].x, visit.planets[0].y);
        EXPECT_TRUE(angle > 16 && angle <= 48) << "a rainbow world keeps to the far side of its star";
        orbit(0);
        const int found = GetState(State::RainbowWorldsHigh) << 8 | GetState(State::RainbowWorldsLow);
        // Each world adds one bit and keeps the earlier ones: at the third, worlds is 2 and the
        // value is (1 << 3) - 1 = 7. The tenth gives 1023, more than one byte holds, hence the
        // high and low fields.
        EXPECT_EQ(found, (1 << (worlds + 1)) - 1) << worlds;
        ++worlds;
    }
    EXPECT_EQ(worlds, 10);
}

// The talk beats the ships and leaves AbductionPending set. The arrival then moves the flagship
// into hyperspace, to the very place of a Velgor group, within the same call of orbit.
TEST_F(SpecialSite, TheTalkingPetGivesAShipWithoutTheUmbrithDeviceAway) {
    SetState(State::TalkingPetAskedFor, 1);
    GameState.flagship.fuel = 300;
    PendingEngagement = 3;
    DuringTalk = [] {
        BeatTheGuards();
        SetState(State::AbductionPending, 1);
    };
    enter(16);
    orbit(0);
    ASSERT_EQ(Talks.size(), 1u);
    EXPECT_EQ(Talks[0].id, CONV_TALKINGPET);
    EXPECT_EQ(ActivityWord.load().bits(), 0x403);
    EXPECT_EQ(PendingEngagement, 0) << "no fight left over from the system waits in hyperspace";
    EXPECT_GE(GameState.flagship.fuel, 500u) << "a low tank is refilled, never wrapped round";
    EXPECT_LE(GameState.flagship.fuel, 900u);
    EXPECT_EQ(GameState.flagship.fuel % 100, 0u);

    const NpcGroup* velgor = GameState.global.hyperspaceGroupQueue.head;
    ASSERT_NE(velgor, nullptr);
    EXPECT_EQ(velgor->race, static_cast<std::uint8_t>(Race::Velgor));
    EXPECT_EQ(velgor->flags, 0x81);
    EXPECT_EQ((Point{velgor->x, velgor->y}), (Point{5288, 4892}));
    EXPECT_EQ(velgor->ships[0].crew, races[Race::Velgor].crew);
    const DisplayPoint display = UniverseToDisplay({5288, 4892});
    EXPECT_EQ(GameState.flagship.x, display.x);
    EXPECT_EQ(GameState.flagship.y, display.y);
}

// The tank is full enough to pay, so no refill hides the cost: the distance to (5288, 4892) and 50
// more. A star 30 and 40 units away on the two axes is 50 away and costs 100.
TEST_F(SpecialSite, TheAbductionCostsTheDistanceFlown) {
    enter(16);
    GameState.flagship.fuel = 100000;
    AbductFlagship();
    const StarRecord& star = *CurrentStar;
    const auto distance =
        IntegerSqrt(static_cast<std::uint32_t>((star.x - 5288) * (star.x - 5288) + (star.y - 4892) * (star.y - 4892)));
    EXPECT_EQ(GameState.flagship.fuel, 100000u - distance - 50);
}

// 31 of the 32 creatures are taken and marked by the loop. The generator is asked about the last
// one before it is marked, so it must count that one as taken itself.
TEST_F(SpecialSite, TheLastCreatureOfTheSafeOnesWorldIsCounted) {
    sendAway(Race::Krellim);
    enter(5);
    PlanetRecord& world = orbit(0);
    EXPECT_EQ(Orbits.surface.radius, 120);
    EXPECT_EQ(Orbits.surface.gravity, Orbits.surface.density * 120 / 100);
    EXPECT_EQ(visit.generator->lifeNodes(visit, world, kAllNodes), 32);
    EXPECT_EQ(visit.node.kind, 23);
    for (int creature = 0; creature < 31; ++creature) {
        ASSERT_TRUE(visit.generator->lifeTaken(visit, world, static_cast<std::uint16_t>(creature)));
        MarkNodeRetrieved(visit.surface, ScanType::Life, creature);
    }
    EXPECT_EQ(GetState(State::TizzekCreaturesMet), 1);
    EXPECT_EQ(GetState(State::TizzekCreaturesAllTaken), 0);
    visit.generator->lifeTaken(visit, world, 31);
    EXPECT_EQ(GetState(State::TizzekCreaturesAllTaken), 1);
}

TEST_F(SpecialSite, PibbetHailsOnlyACrewThatGotAwayFromHisDen) {
    enter(1);
    PlanetRecord& pluto = orbit(8);
    EXPECT_EQ(std::string{ReportText(visit)}.rfind("PIBBET'S DEN", 0), 0u);
    ASSERT_EQ(visit.generator->energyNodes(visit, pluto, kAllNodes), 1);
    // The lander stands on the den with its whole crew.
    LanderState trip;
    trip.leaving = false;
    // Points at a local, so it is cleared again before the test ends; Lander is global and is
    // reset with it.
    CurrentLander = &trip;
    Lander.crewAboard = kMaxLanderCrew;
    // The den costs 8 of the crew and sends the lander up. The node is reported as staying, yet
    // the site counts no node afterwards.
    EXPECT_FALSE(takeEnergy(pluto, 0)) << "the den stays";
    EXPECT_EQ(Lander.crewAboard, kMaxLanderCrew - 8);
    EXPECT_TRUE(trip.leaving) << "the lander takes off";
    CurrentLander = nullptr;
    Lander = {};
    EXPECT_EQ(GetState(State::PibbetSite), 1);
    EXPECT_EQ(visit.report, nullptr);
    EXPECT_EQ(visit.generator->energyNodes(visit, pluto, kAllNodes), 0);
}

// ShowReportAndAdvance shows the current page and moves to the next, or frees the report after the
// last. With two pages that is true, true and then false, when there is nothing to show.
// ShowReportOnce frees the report after a single page.
TEST_F(SpecialSite, AReportStepsPageByPageAndIsFreedAfterTheLast) {
    CurrentSystem = &visit;
    SetUpSite(visit, "graphics.ruins", "text.sphere");
    ASSERT_EQ(StringEntry_TableCount(visit.report), 2);
    EXPECT_TRUE(ShowReportAndAdvance(visit));
    EXPECT_EQ(StringEntry_Index(visit.report), 1);
    EXPECT_TRUE(ShowReportAndAdvance(visit));
    EXPECT_EQ(visit.report, nullptr);
    EXPECT_FALSE(ShowReportAndAdvance(visit));
    EXPECT_FALSE(ShowReportOnce(visit));

    SetUpSite(visit, nullptr, "text.olvastivault", 2);
    EXPECT_EQ(StringEntry_Index(visit.report), 2);
    EXPECT_EQ(visit.surfaceObjects[static_cast<std::size_t>(SurfaceObjectFrames::SpecialEnergy)], nullptr);
    EXPECT_TRUE(ShowReportOnce(visit));
    EXPECT_EQ(visit.report, nullptr);
}

// Index 2 is one past the last of two planets and is refused; index 1 is the last and is changed.
TEST_F(SpecialSite, AChangeToAPlanetThatIsNotThereIsRefused) {
    visit.star.moonCount = 2;
    visit.planets[2].type = 9;
    ChangePlanet(visit, 2, {.type = 42});
    EXPECT_EQ(visit.planets[2].type, 9);
    ChangePlanet(visit, 1, {.type = 42});
    EXPECT_EQ(visit.planets[1].type, 42);
}

} // namespace

namespace {

// Several special numbers share a generator: 28 and 39 use the one of 3, 36 that of 22, 40 that of
// 25, 41 that of 23, and 31 to 34 that of 24. The count of stars makes sure that each number in
// the table leads to a place on the map.
TEST(SpecialSystems, EveryStoryStarOfTheCatalogueHasItsGenerator) {
    const struct {
        int first;
        int last;
        const SystemGeneratorTable* table;
    } systems[] = {
        {3, 3, &SpecialSystem3},    {5, 5, &SpecialSystem5},    {6, 6, &SpecialSystem6},    {16, 16, &SpecialSystem16},
        {17, 17, &SpecialSystem17}, {18, 18, &SpecialSystem18}, {19, 19, &SpecialSystem19}, {20, 20, &SpecialSystem20},
        {21, 21, &SpecialSystem21}, {22, 22, &SpecialSystem22}, {23, 23, &SpecialSystem23}, {24, 24, &SpecialSystem24},
        {25, 25, &SpecialSystem25}, {26, 26, &SpecialSystem26}, {27, 27, &SpecialSystem27}, {28, 28, &SpecialSystem3},
        {31, 34, &SpecialSystem24}, {35, 35, &SpecialSystem35}, {36, 36, &SpecialSystem22}, {37, 37, &SpecialSystem37},
        {38, 38, &SpecialSystem38}, {39, 39, &SpecialSystem3},  {40, 40, &SpecialSystem25}, {41, 41, &SpecialSystem23},
        {42, 42, &SpecialSystem42}, {43, 43, &SpecialSystem43}, {44, 44, &SpecialSystem44}, {45, 45, &SpecialSystem45},
    };
    for (const auto& system : systems)
        for (int special = system.first; special <= system.last; ++special) {
            EXPECT_EQ(&SelectSystemGenerator(static_cast<std::uint8_t>(special)), system.table) << special;
            const auto stars = std::ranges::count_if(
                StarCatalogue(), [special](const StarRecord& star) { return star.special == special; });
            EXPECT_EQ(stars, special == 42 ? 10 : 1) << "stars of special system " << special;
        }
}

} // namespace
