/*
 * Checks, with tables of cases, the two decisions of the activity loop: which activity comes next
 * and whether the loop ends. The first depends on the flags of the activity word and on three
 * values in the global game state, which the fixture therefore clears before and after a test. The
 * second depends on nothing but the word and crew passed in.
 */
#include "vtl/activity_loop.h"

#include <gtest/gtest.h>

#include "vtl/state/flagship_record.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"

namespace {

constexpr Activity kInSystem{ActivityCode::SolarSystem};

class NextActivityChoice : public testing::Test {
protected:
    NextActivityChoice() { GameState.bits.fill(0); }
    ~NextActivityChoice() override { GameState.bits.fill(0); }
};

TEST_F(NextActivityChoice, FollowsTheFlagsAndTakesTheFlagshipToItsRefit) {
    // The rows also fix which condition wins. A pending encounter goes before entering a system,
    // and a finished refit does not change that. Docking is an encounter too, told apart by the
    // talk site. The two refit rows differ in the alliance alone, which turns a time skip into a
    // visit.
    const struct {
        const char* what;
        Activity word;
        int refit;
        int allianceFounded;
        int talkSite;
        NextActivity next;
    } cases[] = {
        {"a new game", kInSystem.with(ActivityFlag::EnterSolarSystem), 0, 0, 0, NextActivity::SolarSystem},
        {"leaving a system", kInSystem, 0, 0, 0, NextActivity::Hyperspace},
        {"an encounter", kInSystem.with(ActivityFlag::StartEncounter), 0, 0, 0, NextActivity::Encounter},
        {"docking", kInSystem.with(ActivityFlag::StartEncounter), 0, 1, kStarbaseSite, NextActivity::StarbaseVisit},
        {"the refit before the alliance", kInSystem, kRefitUnderWay, 0, 0, NextActivity::StarbaseTimeSkip},
        {"the refit after it", kInSystem, kRefitUnderWay, 1, 0, NextActivity::StarbaseVisit},
        {"an encounter before the system",
         kInSystem.with(ActivityFlag::EnterSolarSystem).with(ActivityFlag::StartEncounter), kRefitDone, 1, 0,
         NextActivity::Encounter},
    };
    for (const auto& c : cases) {
        // All three values are set for each row, so nothing carries over from the one before.
        SetState(State::FlagshipRefit, c.refit);
        SetState(State::AllianceFounded, c.allianceFounded);
        SetState(State::TalkSite, c.talkSite);
        EXPECT_EQ(ChooseNextActivity(c.word), c.next) << c.what;
    }
}

TEST(ActivityLoop, EndsOnAbortOnVictoryAndWithTheFlagshipButNotForALoad) {
    constexpr std::uint16_t kCrew = 50;
    const struct {
        const char* what;
        Activity word;
        std::uint16_t crew;
        bool ends;
    } cases[] = {
        {"flying on", kInSystem, kCrew, false},
        {"a load", kInSystem.with(ActivityFlag::LoadPending), kCrew, false},
        {"a load after the flagship was lost", kInSystem.with(ActivityFlag::LoadPending), kFlagshipLostCrew, false},
        {"an abort", kInSystem.with(ActivityFlag::Abort), kCrew, true},
        {"the game won", Activity{ActivityCode::GameWon}, kCrew, true},
        {"the flagship lost", Activity{ActivityCode::Hyperspace}, kFlagshipLostCrew, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ActivityLoopEnds(c.word, c.crew), c.ends) << c.what;
}

} // namespace
