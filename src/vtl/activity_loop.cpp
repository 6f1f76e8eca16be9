/*
 * Runs a game as a chain of activities that pass control on through the flags of ActivityWord. A
 * pass takes up a pending load, chooses the next activity from the word and the story state, runs
 * it to its end and then tests what it left behind. The order matters, because the choice reads
 * flags that running the activity overwrites or clears.
 */
#include "vtl/activity_loop.h"

#include "graphics/graphics_lock.h"
#include "support/log.h"
#include "vtl/battle/battle_loop.h"
#include "vtl/conversations/conversation.h"
#include "vtl/starsystem/system_exploration.h"
#include "vtl/state/flagship_record.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/station/starbase.h"
#include "vtl/status/flash_rectangle.h"
#include "vtl/status/fuel_warning.h"
#include "vtl/status/status_line.h"
#include "vtl/travel/clock/calendar.h"
#include "vtl/travel/hyperspace/hyperspace_frame.h"
#include "vtl/travel/hyperspace/hyperspace_groups.h"

namespace {

void CloseWithConversation() {
    OpenConversation(CONV_NEXARI);
}

/// A load chosen in the last activity takes effect; otherwise the flagship starts the next one at rest.
void TakeUpLoadedActivity() {
    // Three cases: with LoadPending in neither word the velocity is zeroed; with it in
    // ActivityWord the pending word replaces that one whole; with it in PendingActivity alone
    // nothing changes and the velocity is kept.
    if (!PendingActivity.has(ActivityFlag::LoadPending) && !ActivityWord.has(ActivityFlag::LoadPending))
        GameState.global.flagshipVelocity = Velocity{};
    else if (ActivityWord.has(ActivityFlag::LoadPending))
        ActivityWord = PendingActivity;
}

void RunEncounterOrVisit(NextActivity next) {
    // A refit can lead here without this flag, so it is raised for both ways in.
    ActivityWord.set(ActivityFlag::StartEncounter);
    switch (next) {
    case NextActivity::StarbaseTimeSkip:
        RunStarbaseTimeSkip();
        break;
    case NextActivity::StarbaseVisit:
        StarbaseVisit();
        break;
    default:
        ConverseWithEncounter();
        break;
    }
    // A load or an abort leaves the word as it stands, with StartEncounter still set.
    if (ActivityWord.hasAny(ActivityFlag::Abort, ActivityFlag::LoadPending))
        return;
    // Left set, it would make the next pass choose an encounter or visit again. With the solar
    // system code the next pass returns to the system, otherwise to hyperspace.
    ActivityWord.clear(ActivityFlag::StartEncounter);
    if (ActivityWord.code() == ActivityCode::SolarSystem)
        ActivityWord.set(ActivityFlag::EnterSolarSystem);
}

void ResetFuelWarning() {
    MutexGuard graphics{GraphicsMutex};
    BlinkFuelWarning(true);
}

void RunNextActivity() {
    const NextActivity next = ChooseNextActivity(ActivityWord.load());
    switch (next) {
    case NextActivity::SolarSystem:
        // The whole word: the flags of the way in are spent.
        ActivityWord = Activity{ActivityCode::SolarSystem};
        // Takes and releases GraphicsMutex before the activity starts; RunBattle below requires
        // that its caller does not hold it.
        ResetFuelWarning();
        SetDayLength(kSolarSystemDayRate);
        ExploreSolarSys();
        break;
    case NextActivity::Hyperspace:
        ActivityWord = Activity{ActivityCode::Hyperspace};
        ResetFuelWarning();
        SetDayLength(kHyperspaceDayRate);
        RunBattle(HyperspaceFrameHook);
        break;
    default:
        RunEncounterOrVisit(next);
        break;
    }
}

} // namespace

NextActivity ChooseNextActivity(Activity word) {
    const int refit = GetState(State::FlagshipRefit);
    // Tested ahead of EnterSolarSystem, so a word with both flags gives the encounter first. A
    // refit under way comes here even with neither: to the time skip before the alliance is
    // founded, to a plain visit after.
    if (word.has(ActivityFlag::StartEncounter) || refit == kRefitUnderWay) {
        if (refit == kRefitUnderWay && GetState(State::AllianceFounded) == 0)
            return NextActivity::StarbaseTimeSkip;
        if (GetSignedState(State::TalkSite) == -1 || refit == kRefitUnderWay)
            return NextActivity::StarbaseVisit;
        return NextActivity::Encounter;
    }
    if (word.has(ActivityFlag::EnterSolarSystem))
        return NextActivity::SolarSystem;
    return NextActivity::Hyperspace;
}

bool ActivityLoopEnds(Activity word, std::uint16_t flagshipCrew) {
    // Abort ends the loop, and LoadPending without Abort continues it even when the crew is lost
    // or the game won. With neither flag, a win or a lost flagship ends it.
    if (word.hasAny(ActivityFlag::Abort, ActivityFlag::LoadPending) ||
        (word.code() != ActivityCode::GameWon && flagshipCrew != kFlagshipLostCrew))
        return word.has(ActivityFlag::Abort);
    return true;
}

void RunActivityLoop() {
    for (;;) {
        SetStatusLineMode(StatusLineMode::Date);
        TakeUpLoadedActivity();
        RunNextActivity();
        {
            MutexGuard graphics{GraphicsMutex};
            SetFlashRectangle(nullptr);
        }
        // Recorded before the next pass can replace the word with a loaded one.
        PreviousActivity = ActivityWord.load();
        if (!ActivityLoopEnds(ActivityWord.load(), GameState.flagship.crew))
            continue;
        const Activity word = ActivityWord.load();
        // The game was won or lost rather than left, so it gets its closing; after an abort the
        // word stays untouched.
        if (!word.hasAny(ActivityFlag::Abort, ActivityFlag::LoadPending)) {
            if (GetState(State::NexariTriumphant) != 0)
                CloseWithConversation();
            else
                ActivityWord.clear(ActivityFlag::NewGame);
        }
        return;
    }
}
