/*
 * Brackets a frame of the melee screen: BeginMeleeFrame handles the network, resets and notices
 * before the keys are read, EndMeleeFrame sends, blinks and sleeps until the frame's time is up.
 */
#include "vtl/melee/screen/melee_frame.h"

#include <utility>

#include "vtl/input_loop.h"
#include "vtl/melee/netplay/peer_table.h"
#include "vtl/melee/netplay/peer_waits.h"
#include "vtl/melee/screen/melee_drawing.h"
#include "vtl/menus/popups.h"
#include "vtl/state/activity.h"

void RecoverFromReset(MeleeState& state) {
    if (isResetUnderWay())
        awaitAllPeersReset(NetState::inSetup);
    // Only an abort raised by a reset is cleared; another one stays and ends the frame.
    if (std::exchange(state.abortedByReset, false))
        ActivityWord.clear(ActivityFlag::Abort);
}

bool BeginMeleeFrame(MeleeState& state) {
    state.frameStart = Time_Now();
    PauseRequested = false;
    pumpNetwork();
    ShowTeamChanges(state);
    RecoverFromReset(state);
    if (state.pendingNotice && !AbortRequested())
        ShowPopupMessage(std::exchange(state.pendingNotice, nullptr));
    return !AbortRequested();
}

bool EndMeleeFrame(MeleeState& state) {
    flushAllSendQueues();
    FlashFleetSelection(state);
    Thread_SleepUntil(state.frameStart + kMenuFrameTicks);
    return !AbortRequested();
}
