/*
 * Plays scripted calls to the Syllox and checks what is said, what is offered and what the call
 * leaves in the game state. A test first builds a TalkRecorder with its replies and then calls
 * talk, which rebuilds the state bits, meets one ship and wraps the recorder's functions so that
 * the colour map at the first menu is noted on the way. The recorder's lists and the global
 * GameState are then compared with the expected values. The last test does without the recorder
 * and drives the real screen with timed key presses.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "resources/string_table.h"
#include "support/utf8.h"
#include "tests/vtl/conversations/battle_probe.h"
#include "tests/vtl/fixtures/screen_pictures.h"
#include "tests/vtl/fixtures/talk_case.h"
#include "tests/vtl/travel/encounter/encounter_test.h"
#include "vtl/conversations/comm_descriptor.h"
#include "vtl/conversations/comm_io.h"
#include "vtl/conversations/conversation.h"
#include "vtl/state/state_bits.h"

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using enum FlagshipModule;

/// The phrases of each menu; a reply or a line without text fails the test, as the player would see nothing.
Menus Offered(const TalkRecorder& talk) {
    Menus menus;
    for (const auto& menu : talk.menus) {
        std::vector<std::uint16_t>& phrases = menus.emplace_back();
        for (const auto& reply : menu) {
            phrases.push_back(reply.phrase);
            EXPECT_FALSE(reply.text.empty()) << "reply " << reply.phrase;
        }
    }
    // Spoken lines add nothing to the result, but checking them here lets one call cover both
    // halves of the recording. EXPECT does not leave the function, so the menus are still returned
    // and compared after a failure.
    for (const auto& line : talk.spoken)
        EXPECT_FALSE(line.text.empty()) << "line " << line.phrase;
    return menus;
}

// RaceFleetOp answers with a plain int, hence the cast of the enum value it is compared with.
bool SylloxAllied() {
    return RaceFleetOp(Race::Syllox, FleetOp::GetAlliance) == static_cast<int>(Alliance::Allied);
}

// The colour map that the picture shows while the player chooses the first reply.
int mapAtFirstMenu = -1;
// Copy of the functions that the recorder installed. It has file scope because NoteTheMapAndChoose
// is a free function that cannot see the fixture, and talk must fill it before a reply is asked
// for.
CommIo recorderIo{};

std::uint16_t NoteTheMapAndChoose(std::span<const OfferedReply> replies) {
    // The value -1 stands for no menu so far, so later menus of the same call leave the first
    // index alone. The index counts from 0: the second map is 1.
    if (mapAtFirstMenu < 0 && ActiveConversation.colormaps != nullptr)
        mapAtFirstMenu = StringEntry_Index(ActiveConversation.colormaps);
    // The choice itself still comes from the recorder, otherwise its scripted replies would not be
    // used up.
    return recorderIo.choose(replies);
}

class Syllox : public EncounterTest {
protected:
    // The names are set once here, as talk clears the state bits but leaves the flagship record
    // alone.
    Syllox() {
        Utf8_Copy(GameState.flagship.commanderName, "Imre Solvay");
        Utf8_Copy(GameState.flagship.shipName, "Far Lantern");
    }
    // A call ends with recorderIo still installed, so it is taken out before the next test.
    ~Syllox() override { SetCommIo(nullptr); }

    /// A call to the Syllox in the state given, played to the recorder in place, with one of their ships met, which
    /// must never be fought.
    void talk(const Fields& state) {
        // The order matters: clearing the bits after SetFields would wipe the case's own state.
        // Fields that a case does not list are therefore 0.
        GameState.bits.fill(0);
        SetFields(state);
        // The queue is emptied first so that ships met in earlier calls do not add up, and one
        // Syllox ship is left to talk to.
        ResetLinkPool(GameState.global.encounterQueue);
        Meet(Race::Syllox);
        // Takes whatever functions are installed at this moment, so the caller's TalkRecorder must
        // already exist. Queue and play go straight through, and the choice alone takes the
        // detour.
        recorderIo = CurrentCommIo();
        const CommIo noting{.queue = recorderIo.queue, .play = recorderIo.play, .choose = NoteTheMapAndChoose};
        SetCommIo(&noting);
        mapAtFirstMenu = -1;
        // BattlesFought runs on from call to call, so the difference is tested and not the number
        // itself.
        const int before = BattlesFought;
        OpenConversation(CONV_SYLLOX);
        // The local noting goes away when talk returns; handing back recorderIo, which has file
        // scope, ends its use in time.
        SetCommIo(&recorderIo);
        EXPECT_EQ(BattlesFought, before);
        EXPECT_EQ(GetState(State::BattleFollows), 0);
    }
};

// Covers the race's stages one call at a time: asleep, waking, awake and after the refit. Alliance
// and refit are separate results: a ship with the bomb but without the pet gains the alliance
// while FlagshipRefit stays 0, and with both aboard the refit gets under way and the bomb is used
// up.
TEST_F(Syllox, TheSleepersWakeJudgeAllyAndCarryTheShipHome) {
    const struct {
        const char* call;
        Fields state;
        std::vector<std::uint16_t> replies;
        std::vector<int> lines;
        // One menu is expected per reply, the last being the one in which the farewell is chosen.
        // In the first case choosing 7 puts 9 in its place, and choosing 5 removes it: {7, 5, 13,
        // 27}, {9, 5, 13, 27}, {9, 13, 27}.
        Menus menus;
        Fields after;
        bool allied;
    } cases[] = {
        {"dormant, the first call",
         {},
         {7, 5, 27},
         {1, 8, 6, 28},
         {{7, 5, 13, 27}, {9, 5, 13, 27}, {9, 13, 27}},
         {{State::SylloxVisits, 1}, {State::SylloxTopic, 1}},
         false},
        {"dormant, nothing yet to tell them",
         {{State::SylloxVisits, 1}, {State::SylloxTopic, 2}},
         {11, 13, 25, 27},
         {2, 12, 14, 26, 28},
         {{11, 5, 13, 27}, {5, 13, 27}, {15, 25}, {5, 13, 27}},
         {{State::SylloxVisits, 2}, {State::SylloxTopic, 3}, {State::FlagshipRefit, 0}},
         false},
        {"dormant, every question asked",
         {{State::SylloxVisits, 3},
          {State::SylloxTopic, 3},
          {State::TalkingPetAboard, 1},
          {State::BombAboard, 1},
          {State::SunDeviceAboard, 1},
          {State::StrongholdFound, 1}},
         {13, 15, 17, 19, 21, 23, 25, 27},
         {4, 14, 16, 18, 20, 22, 24, 26, 28},
         {{5, 13, 27},
          {15, 17, 19, 21, 23, 25},
          {17, 19, 21, 23, 25},
          {19, 21, 23, 25},
          {21, 23, 25},
          {23, 25},
          {25},
          {5, 27}},
         {{State::SylloxVisits, 3}, {State::FlagshipRefit, kRefitOffered}},
         false},
        {"the awakening, first spoken to",
         {{State::SylloxWaking, 1}},
         {31, 37, 77},
         {29, 30, 36, 40, 42, 43, 45, 47, 78},
         {{31, 34, 35}, {37, 38, 39}, {51, 53, 55, 77}},
         {{State::SylloxAwake, 1}, {State::SylloxWaking, 0}, {State::SylloxVisits, 0}, {State::StrongholdFound, 1}},
         false},
        {"the awakening after calls while they slept, ready for the refit",
         {{State::SylloxWaking, 1},
          {State::SylloxVisits, 2},
          {State::StrongholdFound, 1},
          {State::TalkingPetAboard, 1},
          {State::BombAboard, 1}},
         {38, 57, 64, 60, 62, 66},
         {29, 36, 40, 41, 44, 46, 58, 59, 65, 61, 63, 67},
         {{37, 38, 39}, {57, 64, 66}, {60, 64, 66}, {60, 66}, {62, 66}, {66}},
         {{State::SylloxAwake, 1},
          {State::SylloxWaking, 0},
          {State::FlagshipRefit, kRefitUnderWay},
          {State::BombAboard, 0},
          {State::SylloxVisits, 0}},
         true},
        {"awake, still in need of help",
         {{State::SylloxAwake, 1}, {State::BombAboard, 1}},
         {51, 49, 55, 77},
         {47, 52, 50, 56, 78},
         {{51, 55, 77}, {49, 55, 77}, {55, 77}, {77}},
         {{State::FlagshipRefit, 0}},
         true},
        {"after the refit, the first call",
         {{State::FlagshipRefit, kRefitUnderWay}},
         {70, 73, 75},
         {68, 71, 74, 76},
         {{70, 73, 75}, {73, 75}, {75}},
         {{State::SylloxVisits, 1}, {State::SylloxTopic, 1}},
         false},
        {"after the refit, later calls",
         {{State::FlagshipRefit, kRefitDone}, {State::SylloxVisits, 1}, {State::SylloxTopic, 1}},
         {70, 75},
         {69, 72, 76},
         {{70, 73, 75}, {73, 75}},
         {{State::SylloxVisits, 1}, {State::SylloxTopic, 1}},
         false},
    };
    for (const auto& c : cases) {
        TalkRecorder recorder{};
        // The replies are queued one at a time, to be taken in this order at successive menus.
        for (const std::uint16_t reply : c.replies)
            recorder.choose({reply});
        talk(c.state);
        EXPECT_EQ(recorder.lines(), c.lines) << c.call;
        EXPECT_EQ(Offered(recorder), c.menus) << c.call;
        for (const auto& [field, value] : c.after)
            EXPECT_EQ(GetState(field), value) << c.call << ", field " << field.first;
        EXPECT_EQ(SylloxAllied(), c.allied) << c.call;
        // A reply left over would mean that the call ended earlier than the case says.
        EXPECT_TRUE(recorder.choices.empty()) << c.call;
        // The alliance is ended so that the next case can expect false where its own call forms
        // none.
        RaceFleetOp(Race::Syllox, FleetOp::EndAlliance);
    }
}

TEST_F(Syllox, TheCaptainIntroducesHimselfAndHisShipByName) {
    TalkRecorder recorder{35, 39, 77};
    talk({{State::SylloxWaking, 1}});
    // Stops the test before an empty list is indexed.
    ASSERT_FALSE(recorder.menus.empty());
    // Reply 35 is the one chosen; the text looked at belongs to 31, which heads the same menu.
    // Both names come from the fixture's constructor.
    EXPECT_EQ(recorder.menus[0][0].text, "I'm Captain Imre Solvay of the Far Lantern, from Earth.");
}

// The farewell is the sole scripted reply, so the call has one menu and the map noted there is the
// one that belongs to the stage.
TEST_F(Syllox, TheDormantSylloxShowTheirSecondColourMap) {
    const struct {
        const char* call;
        Fields state;
        std::uint16_t farewell;
        int map;
    } cases[] = {
        {"dormant", {}, 27, 1},
        {"awake", {{State::SylloxAwake, 1}}, 77, 0},
        {"allied", {{State::FlagshipRefit, kRefitUnderWay}}, 75, 0},
    };
    for (const auto& c : cases) {
        TalkRecorder recorder{c.farewell};
        talk(c.state);
        EXPECT_EQ(mapAtFirstMenu, c.map) << c.call;
    }
}

// The new hull takes the first ten slots, and modules that are kept move to the end of the array
// in their old order. Of eight modules the first two, CrewPodModule and StorageBay, are lost;
// three modules with gaps between them close up into the last three slots.
TEST_F(Syllox, TheRefitKeepsTheLastSixModulesOnlyOfAShipThatHasNotJoinedTheStarbase) {
    constexpr std::array<FlagshipModule, 10> kSylloxHull{SylloxVaneFore, SylloxVaneAft, SylloxConduit, SylloxLattice,
                                                         BombHousing,    SylloxLattice, SylloxConduit, SylloxVaneFore,
                                                         SylloxVaneAft,  SylloxCore};
    using Slots = std::array<FlagshipModule, kModuleSlotCount>;
    auto slots = [](std::initializer_list<FlagshipModule> first) {
        Slots all;
        all.fill(EmptyModuleSlot);
        std::copy(first.begin(), first.end(), all.begin());
        return all;
    };
    auto refitted = [&](std::initializer_list<FlagshipModule> last) {
        Slots all = slots({});
        std::copy(kSylloxHull.begin(), kSylloxHull.end(), all.begin());
        // Counts back from the end by the length of the list, so three modules land in the last
        // three slots and whatever lies between them and the hull stays empty. An empty list
        // copies nothing.
        std::copy(last.begin(), last.end(), all.end() - static_cast<std::ptrdiff_t>(last.size()));
        return all;
    };
    const struct {
        const char* ship;
        bool joined;
        Slots before;
        Slots after;
        Point view;
    } cases[] = {
        {"three modules with gaps",
         false,
         slots({CrewPodModule, EmptyModuleSlot, FuelTank, EmptyModuleSlot, RechargerModule}),
         refitted({CrewPodModule, FuelTank, RechargerModule}),
         {121, 113}},
        {"eight modules",
         false,
         slots({CrewPodModule, StorageBay, FuelTank, LargeFuelTank, RechargerModule, GeneratorModule, GunModule1,
                GunModule2}),
         refitted({FuelTank, LargeFuelTank, RechargerModule, GeneratorModule, GunModule1, GunModule2}),
         {121, 113}},
        {"a ship of the alliance", true, slots({CrewPodModule, StorageBay, FuelTank}), refitted({}), {86, 113}},
    };
    for (const auto& c : cases) {
        FlagshipRecord& flagship = GameState.flagship;
        // The flagship outlives a pass of the loop and the refit changes it, so all that is
        // compared below is set anew. One drive and no jet are fitted, which shows that the refit
        // fills the remaining slots itself.
        flagship.moduleSlots = c.before;
        flagship.driveSlots.fill(EmptyDriveSlot);
        flagship.driveSlots[0] = DriveUnit;
        flagship.jetSlots.fill(EmptyJetSlot);
        flagship.crew = 40;
        flagship.cargoTotal = 120;
        flagship.minerals.fill(15);
        flagship.fuel = 3200;
        flagship.landers = 2;
        // With a price of 10 everywhere, a 0 found afterwards must have been written by the refit.
        GameState.global.modulePrices.fill(10);
        TalkRecorder recorder{66};
        talk({{State::SylloxAwake, 1},
              {State::TalkingPetAboard, 1},
              {State::BombAboard, 1},
              {State::AllianceFounded, c.joined ? 1 : 0}});
        EXPECT_THAT(recorder.lines(), ElementsAre(48, 58, 67)) << c.ship;
        EXPECT_THAT(flagship.moduleSlots, ElementsAreArray(c.after)) << c.ship;
        EXPECT_THAT(flagship.driveSlots, testing::Each(DriveUnit)) << c.ship;
        EXPECT_THAT(flagship.jetSlots, testing::Each(JetUnit)) << c.ship;
        EXPECT_EQ(GameState.global.location.displayPosition, c.view) << c.ship;
        // A ship of the alliance gives up crew, cargo and most of its fuel, here 3200 down to
        // 1000, while one that has not joined keeps them.
        EXPECT_EQ(flagship.crew, c.joined ? 0 : 40) << c.ship;
        EXPECT_EQ(flagship.cargoTotal, c.joined ? 0 : 120) << c.ship;
        EXPECT_THAT(flagship.minerals, testing::Each(c.joined ? 0 : 15)) << c.ship;
        EXPECT_EQ(flagship.fuel, c.joined ? 1000U : 3200U) << c.ship;
        EXPECT_EQ(GameState.global.modulePrices[static_cast<std::size_t>(StorageBay)], c.joined ? 0 : 10) << c.ship;

        // Every ship is carried to Earth's orbit, with resources that do not run out.
        EXPECT_EQ(flagship.x, 27987) << c.ship;
        EXPECT_EQ(flagship.y, 164141) << c.ship;
        EXPECT_EQ(flagship.resourceUnits, 1000000U) << c.ship;
        EXPECT_EQ(flagship.landers, 0) << c.ship;
        EXPECT_EQ(GameState.global.modulePrices[static_cast<std::size_t>(Lander)], 0) << c.ship;
        const FlagshipLocation& location = GameState.global.location;
        EXPECT_EQ(location.savedFacing, 1) << c.ship;
        EXPECT_EQ(location.savedPlanet, 3) << c.ship;
        EXPECT_EQ(location.savedOrbit, 0) << c.ship;
        EXPECT_EQ(location.systemPosition, (Point{-725, 597})) << c.ship;
        EXPECT_EQ(GetState(State::FlagshipRefit), kRefitUnderWay) << c.ship;
        EXPECT_EQ(GetState(State::BombAboard), 0) << c.ship;
        EXPECT_TRUE(SylloxAllied()) << c.ship;
    }
}

TEST_F(Syllox, TheScreenShowsTheSleepersFirstWordsAndTheirFarewell) {
    GameState.bits.fill(0);
    // Time that the game sleeps is passed on to the sound, so speech moves forward along with the
    // scripted waits.
    player.onSleep = [this](std::uint32_t milliseconds) { game.sound.play(static_cast<int>(milliseconds)); };
    constexpr Rect kSubtitles{{7, 10}, {ScreenWidth - 78, 30}};
    // Stays false if the call ends before the script reaches the picture, so the check below fails
    // in that case too.
    bool subtitled = false;
    player.wait(2500)
        .then([&] {
            subtitled = ScreenShows(kSubtitles, kWhite);
            KeepScreenPicture("syllox_dormant");
        })
        .wait(15000)
        .tap(SDLK_DOWN, 3)
        .tap(SDLK_RETURN);
    // Returns when the call is over, so the key presses above must be scripted beforehand. Three
    // steps down from 7 in the menu {7, 5, 13, 27} reach the farewell 27.
    OpenConversation(CONV_SYLLOX);
    EXPECT_TRUE(subtitled);
    EXPECT_TRUE(player.finished());
    EXPECT_EQ(GetState(State::SylloxVisits), 1);
    EXPECT_EQ(GetState(State::SylloxTopic), 0) << "the fourth reply, the farewell, ended the call";
    EXPECT_EQ(GetState(State::BattleFollows), 0);
}

} // namespace
