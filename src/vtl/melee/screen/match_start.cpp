/*
 * Takes a match from the start button through confirmation, agreement with the peers and the
 * battle, back to the menu. StartMeleeAction checks the teams and the connections, confirms the
 * setup and installs MeleeConfirmWaitFrame. That frame polls until both sides are ready, then
 * calls AgreeOnMatch and RunMeleeMatch, which returns when the battle is over. A local match takes
 * the same path, but does not have to wait for a peer. Cancelling, losing a peer or a reset puts
 * MeleeMenuFrame back as the input function.
 */
#include "vtl/melee/screen/match_start.h"

#include "graphics/graphics_lock.h"
#include "vtl/battle/battle_loop.h"
#include "vtl/battle/field/battle_art.h"
#include "vtl/battle/input_context.h"
#include "vtl/clock_seed.h"
#include "vtl/melee/netplay/peer_connection.h"
#include "vtl/melee/netplay/peer_table.h"
#include "vtl/melee/netplay/peer_waits.h"
#include "vtl/melee/netplay/send_queue.h"
#include "vtl/melee/pick/pick_panels.h"
#include "vtl/melee/screen/connect_wait.h"
#include "vtl/melee/screen/melee_frame.h"
#include "vtl/melee/screen/melee_menu.h"
#include "vtl/melee/screen/notices.h"
#include "vtl/planets/planet_types.h"
#include "vtl/screen/screen_fades.h"

namespace {

constexpr Ticks kConfirmPollTicks = kTicksPerSecond / 120;

/// Nothing when a peer is lost.
std::optional<int> CountReadySides() {
    int ready = 0;
    for (int side = 0; side < kSideCount; ++side) {
        if (IsNetworkSide(side) && !IsPeerConnected(side))
            return std::nullopt;
        // A local side is ready at once, a peer when its state has gone past inSetup. With one of
        // each, the count is 1 until the peer moves on, then 2. The connection test above must
        // come first, as peerForSide is dereferenced here.
        if (!IsNetworkSide(side) || peerForSide(side)->state > NetState::inSetup)
            ++ready;
    }
    return ready;
}

/// Null when nothing stands in the way.
const char* StartObstacle() {
    if (IsNetworkSide(0) && IsNetworkSide(1))
        return GameText(GameString::NetBothSidesRemote);
    for (int side = 0; side < kSideCount; ++side) {
        if (!IsNetworkSide(side))
            continue;
        if (SideControlMode[1 - side].hasAny({ControlFlag::ComputerFlies, ControlFlag::ComputerPicks}))
            return GameText(GameString::NetComputerAgainstRemote);
        if (!IsPeerConnected(side))
            return SideText(GameString::NetBottomNotConnected, side);
        if (peerForSide(side)->state != NetState::inSetup)
            return SideText(GameString::NetBottomNotInSetup, side);
    }
    return nullptr;
}

/// Settles the input delay and the seed. False when a peer is lost or calls the match off.
bool AgreeOnMatch() {
    broadcastInputDelay(netplaySettings.inputDelay);
    for (PeerConnection* peer : connectedPeers())
        if (peer->acceptedSide)
            queuePacket(*peer, Packet_SeedRandom(SeedRandomFromClock()));
    flushAllSendQueues();
    if (!awaitAllPeersReady(true, NetState::interBattle))
        return false;
    updateEffectiveInputDelay(netplaySettings.inputDelay);
    return true;
}

void LeaveMeleeScreen(MeleeState& state) {
    // From here on RedrawMeleeRegion returns at once, so no redraw paints over the fade.
    state.shown = false;
    state.statusText = "";
    FadeMusic(0, kScreenFadeTicks);
    FadeScreenAndSettle(FadeKind::ToBlack);
    HaltGameMusic();
    // The volume goes back up only after the music has halted, so the jump is not heard.
    FadeMusic(kNormalMusicVolume, 0);
    state.music.reset();
}

void FightMatch(const MatchSetup& setup) {
    {
        // The lock covers the building of the fleets only; it is released before the wait for
        // sounds and the battle.
        const MutexGuard graphics{GraphicsMutex};
        BuildBattleFleets(setup);
    }
    WaitForSoundEnd(kAllChannels);
    LoadPlanetImages(static_cast<std::uint8_t>(Random_next() % kPlanetTypeCount));
    RunBattle(nullptr);
    FreePlanetImages();
}

void RunMeleeMatch(MeleeState& state) {
    LeaveMeleeScreen(state);
    if (SetPlayerInputAll()) {
        FightMatch(state.setup);
        ClearPlayerInputAll();
    }
    // Comes before the test for an abort, which would otherwise also catch one that was raised
    // only by a reset.
    RecoverFromReset(state);
    if (AbortRequested())
        return;
    FadeScreenAndSettle(FadeKind::ToBlack);
    ActivityWord = Activity{};
}

void WithdrawConfirmation(MeleeState& state) {
    cancelSetupConfirmAll();
    flushAllSendQueues();
    state.inputFunc = MeleeMenuFrame;
}

// The keys come before the network: once the last confirmation has been read, ours can no longer be withdrawn.
bool MeleeConfirmWaitFrame(MeleeState& state) {
    if (AbortRequested())
        return false;
    if (MenuKeys[MenuKey::Cancel]) {
        WithdrawConfirmation(state);
        ShowMeleeStatus(state, GameText(GameString::NetStartCancelled));
        return true;
    }
    if (MenuKeys.any(MenuKey::Left, MenuKey::Up, MenuKey::Down)) {
        WithdrawConfirmation(state);
        ShowMeleeStatus(state, "");
        // The menu runs in this same frame, so it still sees the key that ended the wait.
        return MeleeMenuFrame(state);
    }

    closeDroppedPeers();
    pumpNetwork();
    Thread_Sleep(kConfirmPollTicks);
    const std::optional<int> ready = CountReadySides();
    if (!ready || isResetUnderWay()) {
        RecoverFromReset(state);
        WithdrawConfirmation(state);
    } else if (*ready == kSideCount) {
        // Set before the match, so that a failed agreement and a finished battle both lead back to
        // the menu.
        state.inputFunc = MeleeMenuFrame;
        if (AgreeOnMatch())
            RunMeleeMatch(state);
    }
    return true;
}

} // namespace

void StartMeleeAction(MeleeState& state) {
    if (MatchSetup_getFleetValue(state.setup, kUpperTeam) == 0 ||
        MatchSetup_getFleetValue(state.setup, kLowerTeam) == 0) {
        PlayMenuSoundEffect(MenuSound::Refusal);
        return;
    }
    if (const char* obstacle = StartObstacle()) {
        ShowMeleeStatus(state, obstacle);
        return;
    }
    // StartObstacle lets only peers pass that are still in setup, so the count falls short just
    // when a network side takes part. A local match shows no message.
    if (CountReadySides() != kSideCount)
        ShowMeleeStatus(state, GameText(GameString::NetAwaitingConfirmation));
    confirmSetupAll();
    state.inputFunc = MeleeConfirmWaitFrame;
}

void CancelStartOnRemoteChange(MeleeState& state, int side) {
    ShowMeleeStatus(state, SideText(GameString::NetBottomChangedTeam, side));
    // Only the wait is ended; with another input function in place, the change leaves it alone.
    if (state.inputFunc == MeleeConfirmWaitFrame)
        state.inputFunc = MeleeMenuFrame;
}
