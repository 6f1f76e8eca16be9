/*
 * Uses devices directly, without a menu or a screen, and checks which ones are listed as owned and
 * what each use changes. UseDevice takes a device number and answers whether the device acted; its
 * effects are then read from the state bits, the flagship, the ship groups and the activity words.
 * All of these are global, so the fixture sets a known start and clears them again, and tests with
 * several cases reset them in between.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "tests/vtl/fixtures/plain_races.h"
#include "vtl/devices/devices.h"
#include "vtl/starsystem/system_visit.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/travel/groups/ship_groups.h"
#include "vtl/travel/stars/star_catalogue.h"

namespace {

// The devices that have a state field of their own. The Peltrane is left out because its number in
// the list comes from PeltraneStage.
constexpr std::array kDeviceBits{
    State::WayspinnerAboard,    State::TalkingPetAboard,      State::BombAboard,          State::SunDeviceAboard,
    State::BellOfTermsAboard,   State::VandropeAboard,        State::SpindleAboard,       State::MaidensAboard,
    State::TizzekCasterAboard,  State::NaddrinCasterAboard,   State::UmbrithDeviceAboard, State::FirstEggCaseAboard,
    State::SecondEggCaseAboard, State::ThirdEggCaseAboard,    State::VaultKeyAboard,      State::TallyHoundAboard,
    State::ShieldCoilAboard,    State::BellmastersWritAboard, State::QuietBellAboard,     State::LunarStrongboxAboard,
};

// Room limits how many numbers the list may write. Only the first count entries are returned,
// since the rest of the array stays 0 and 0 is itself a device, the Wayspinner.
std::vector<int> Owned(std::size_t room = kDeviceCount) {
    std::array<std::uint8_t, kDeviceCount> ids{};
    const int count = ListOwnedDevices(std::span{ids}.first(room));
    return {ids.begin(), ids.begin() + count};
}

// Finds the first star in the catalogue with this special index. The index must be one that some
// star has, because the search result is dereferenced directly.
const StarRecord& StarWithSpecial(int special) {
    const auto stars = StarCatalogue();
    return *std::find_if(stars.begin(), stars.end(),
                         [special](const StarRecord& star) { return star.special == special; });
}

/// A game without content, in hyperspace with fuel to spare and nothing owned.
class Devices : public testing::Test {
protected:
    Devices() {
        GameState.bits = {};
        GameState.flagship.fuel = 5000;
        GameState.flagship.crew = 20;
        ActivityWord = Activity{ActivityCode::Hyperspace};
        PendingActivity = Activity{};
    }
    // CurrentSystem may point at the visit member, which dies with the fixture, so the pointer
    // must not outlast it.
    ~Devices() override {
        ActivityWord = PendingActivity = Activity{};
        CurrentSystem = nullptr;
        CurrentStar = nullptr;
        PendingEngagement = 0;
    }

    /// In orbit of the second planet itself of a star with that special index.
    void OrbitSecondPlanet(int special) {
        ActivityWord = Activity{ActivityCode::SolarSystem};
        CurrentStar = &StarWithSpecial(special);
        visit.star.moonCount = 3;
        for (PlanetRecord& planet : visit.planets)
            planet.parent = &visit.star;
        visit.listShown = visit.planets.data();
        visit.currentBody = &visit.planets[1];
        // This marks the flagship as in orbit. The caster test sets it back to 0 to hold a talk in
        // flight, and savedOrbit then comes out as 0 instead of 1.
        visit.orbitRequested = 1;
        CurrentSystem = &visit;
    }

    PlainRaces races;
    SystemVisit visit;
};

TEST_F(Devices, TheListHoldsTheOwnedDevicesInOrderAndNeverTheFourThatCannotBeOwned) {
    EXPECT_TRUE(Owned().empty());
    for (const StateField bit : kDeviceBits)
        SetState(bit, 1);
    const std::vector<int> all = Owned();
    EXPECT_EQ(all.size(), 20U);
    for (const int never : {14, 15, 16, 23})
        EXPECT_EQ(std::ranges::count(all, never), 0) << never;
    EXPECT_TRUE(std::ranges::is_sorted(all));
    // With room for 16 of the 20 the list is cut off at the end, so the lowest numbers are kept.
    EXPECT_EQ(Owned(16), std::vector<int>(all.begin(), all.begin() + 16)) << "as many as fit";

    GameState.bits = {};
    // The index is the Peltrane's stage: stages 1 to 4 list it as device 7 to 10, while at stages
    // 0 and 5 it is not listed.
    const std::vector<std::vector<int>> stages{{}, {7}, {8}, {9}, {10}, {}};
    for (int stage = 0; stage < static_cast<int>(stages.size()); ++stage) {
        SetState(State::PeltraneStage, stage);
        EXPECT_EQ(Owned(), stages[static_cast<std::size_t>(stage)]) << stage;
    }
}

TEST_F(Devices, AVoiceIsFittedIntoThePeltraneOnlyWhileThePeltraneIsAboard) {
    const struct {
        int device;
        StateField bit;
    } voices[] = {{4, State::BellOfTermsAboard}, {5, State::VandropeAboard}, {6, State::SpindleAboard}};
    for (const auto& voice : voices) {
        GameState.bits = {};
        SetState(voice.bit, 1);
        // The cleared bits put the Peltrane at stage 0, so the voice is refused and must stay
        // aboard.
        EXPECT_EQ(UseDevice(voice.device), DeviceUse::Nothing) << voice.device;
        EXPECT_EQ(GetState(voice.bit), 1);

        SetState(State::PeltraneStage, 2);
        // Both fields start at 1 so that the checks below can see them being cleared when the
        // stage moves on.
        SetState(State::PeltraneNewsTold, 1);
        SetState(State::PeltraneQuestionAsked, 1);
        EXPECT_EQ(UseDevice(voice.device), DeviceUse::Used) << voice.device;
        EXPECT_EQ(GetState(State::PeltraneStage), 3);
        EXPECT_EQ(GetState(voice.bit), 0) << "the voice leaves the list";
        EXPECT_EQ(GetState(State::PeltraneNewsTold), 0);
        EXPECT_EQ(GetState(State::PeltraneQuestionAsked), 0);
        // Stage 3 lists the Peltrane as device 9, and with the voice gone nothing else is left.
        EXPECT_EQ(Owned(), std::vector<int>{9});
    }
}

// The state counts fuel in hundredths, so ten units are 1000. Exactly 1000 is enough and leaves 0,
// while 999 is refused and nothing is taken. Each refused row breaks just one condition: the fuel,
// the layer or the activity.
TEST_F(Devices, TheWayspinnerOpensAPortalOnlyInHyperspaceAndForTenUnitsOfFuel) {
    const struct {
        ActivityCode where;
        int layer;
        std::uint32_t fuel;
        bool opens;
    } cases[] = {
        {ActivityCode::Hyperspace, 0, 1000, true},
        {ActivityCode::Hyperspace, 0, 999, false},
        {ActivityCode::Hyperspace, 2, 5000, false},
        {ActivityCode::SolarSystem, 0, 5000, false},
    };
    for (const auto& c : cases) {
        GameState.bits = {};
        ActivityWord = Activity{c.where};
        SetState(State::SpaceLayer, c.layer);
        GameState.flagship.fuel = c.fuel;
        EXPECT_EQ(UseDevice(0), c.opens ? DeviceUse::Used : DeviceUse::Nothing) << c.fuel << " " << c.layer;
        EXPECT_EQ(GetState(State::OwnPortal), c.opens ? 1 : 0);
        EXPECT_EQ(GameState.flagship.fuel, c.opens ? c.fuel - 1000 : c.fuel);
    }
}

// UseDevice does not ask whether the device is owned: BombAboard stays 0 here and the bomb still
// goes off. The loss shows as a special crew value, and clearing BattleRunning ends the flight.
TEST_F(Devices, TheBombLosesTheGame) {
    SetState(State::BombIntact, 1);
    ActivityWord.set(ActivityFlag::BattleRunning);
    EXPECT_EQ(UseDevice(2), DeviceUse::Used);
    EXPECT_EQ(GameState.flagship.crew, kFlagshipLostCrew);
    EXPECT_EQ(GetState(State::BombIntact), 0);
    EXPECT_FALSE(ActivityWord.has(ActivityFlag::BattleRunning));
}

TEST_F(Devices, TheTalkingPetIsCalledOnTheSpotAndTheSystemsShipsWaitMeanwhile) {
    ActivityWord.set(ActivityFlag::BattleRunning);
    EXPECT_EQ(UseDevice(1), DeviceUse::Used);
    EXPECT_TRUE(ActivityWord.has(ActivityFlag::StartEncounter));
    EXPECT_FALSE(ActivityWord.has(ActivityFlag::BattleRunning)) << "the flight ends";
    EXPECT_TRUE(PendingActivity.has(ActivityFlag::LoadPending)) << "the talk is held on the spot";
    EXPECT_EQ(GetState(State::TalkingPetAmongShips), 0) << "no ships in hyperspace";

    // The flags raised by the first call are cleared, so that the second half sees only what the
    // call in the solar system does.
    ActivityWord = PendingActivity = Activity{};
    OrbitSecondPlanet(29);
    PendingEngagement = 3;
    // One living group makes the difference between the two halves: it sets TalkingPetAmongShips,
    // and the call then empties the queue and drops the pending engagement.
    AddSystemGroup(GameState.global.systemGroupQueue, 4)->alive = 1;
    EXPECT_EQ(UseDevice(1), DeviceUse::Used);
    EXPECT_EQ(PendingEngagement, 0);
    EXPECT_EQ(GetState(State::TalkingPetAmongShips), 1);
    EXPECT_TRUE(GameState.global.systemGroupQueue.empty());
    EXPECT_EQ(GetState(State::TalkingPetVisitPending), 1) << "at the stronghold";
    EXPECT_EQ(GameState.global.location.savedOrbit, 1) << "the flagship comes back into this orbit";
}

TEST_F(Devices, TheCastersCallATraderInHyperspaceAndSpeakToTheSylloxAndTheZuvenne) {
    EXPECT_TRUE(UseContactDevice());
    EXPECT_EQ(GetState(State::TraderCalled), 1);
    SetState(State::SpaceLayer, 2);
    EXPECT_EQ(UseDevice(12), DeviceUse::Nothing) << "nobody hears in quasispace";

    // Clearing the bits also puts SpaceLayer back to 0 after the quasispace case.
    GameState.bits = {};
    OrbitSecondPlanet(17);
    EXPECT_EQ(UseDevice(13), DeviceUse::Used);
    // Read without a sign the site is 128; GetSignedState would give -128 for the same byte.
    EXPECT_EQ(GetState(State::TalkSite), 128);
    EXPECT_TRUE(ActivityWord.has(ActivityFlag::StartEncounter));

    ActivityWord = Activity{ActivityCode::SolarSystem};
    // The Syllox stay awake for the rest of the test, so both later answers can only come from the
    // Zuvenne, first from their ships and then at their shrine.
    SetState(State::SylloxAwake, 1);
    EXPECT_FALSE(UseContactDevice()) << "awake, they are met in person";
    AddSystemGroup(GameState.global.systemGroupQueue, static_cast<std::uint8_t>(Race::Zuvenne))->alive = 1;
    EXPECT_TRUE(UseContactDevice());
    EXPECT_EQ(GetState(State::TalkSite), 32);
    // The ships are gone after the talk, so the next call has to find the Zuvenne through the star
    // alone.
    EXPECT_TRUE(GameState.global.systemGroupQueue.empty());

    ActivityWord = Activity{ActivityCode::SolarSystem};
    CurrentStar = &StarWithSpecial(43);
    visit.orbitRequested = 0;
    EXPECT_TRUE(UseContactDevice()) << "the Zuvenne answer at their shrine while they are";
    EXPECT_EQ(GetState(State::TalkSite), 16);
    EXPECT_EQ(GameState.global.location.savedOrbit, 0) << "the talk is held in flight";
}

TEST_F(Devices, TheTalkingPetCalledAmongShipsInHyperspaceMaySendThemAway) {
    auto& groups = GameState.global.hyperspaceGroupQueue;
    // The fixture starts no game, so this queue needs a pool before a group can be allocated, and
    // the test has to destroy that pool itself. With the queue empty, the same call in hyperspace
    // leaves TalkingPetAmongShips at 0.
    CreateLinkPool(groups, kHyperspaceGroupCount);
    AppendLink(groups, *AllocLink(groups));
    EXPECT_EQ(UseDevice(1), DeviceUse::Used);
    EXPECT_EQ(GetState(State::TalkingPetAmongShips), 1);
    DestroyLinkPool(groups);
}

} // namespace
