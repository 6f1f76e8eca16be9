/*
 * Carries a battle, or a flight that shares its frame loop, from preparing the field to tearing it
 * down. RunBattle holds GraphicsMutex around the set-up and the tear-down and releases it while
 * RunInputLoop steps BattleFrame, which takes it again to advance the field. A frame handles
 * input, moves and draws the field, then waits; with peers connected, checksums go out before the
 * input and are compared after it. The frames stop when BattleRunning is cleared or when Abort or
 * LoadPending is raised.
 */
#include "vtl/battle/battle_loop.h"

#include <utility>

#include "graphics/draw_queue.h"
#include "graphics/drawing.h"
#include "graphics/graphics_lock.h"
#include "graphics/screen.h"
#include "platform/free_heap.h"
#include "support/log.h"
#include "support/options.h"
#include "vtl/battle/battle_music.h"
#include "vtl/battle/engine/element_frame.h"
#include "vtl/battle/field/battle_field.h"
#include "vtl/battle/input_context.h"
#include "vtl/battle/ship/next_ship.h"
#include "vtl/battle/ship/ship_death.h"
#include "vtl/battle/ship/ship_entry.h"
#include "vtl/clock_seed.h"
#include "vtl/game_sound.h"
#include "vtl/input_loop.h"
#include "vtl/melee/netplay/battle_sync.h"
#include "vtl/melee/netplay/checksum.h"
#include "vtl/melee/netplay/peer_table.h"
#include "vtl/melee/netplay/peer_waits.h"
#include "vtl/screen/screen_drawing.h"

namespace {

constexpr Ticks kBattleFrameTicks = kTicksPerSecond / kBattleFramesPerSecond;

bool IsBattleRunning() {
    return ActivityWord.has(ActivityFlag::BattleRunning);
}

void OpenBattle(BattleLoopState& state) {
    ActivityWord.set(ActivityFlag::BattleRunning);
    for (int side = 0; side < kSideCount; ++side)
        SideShipsLeft[side] = static_cast<std::uint8_t>(QueueLength(SideShipQueues[side]));
    // BattleZoom::Step leaves the scale mode as it was.
    if (opt_smoothmelee != BattleZoom::Step)
        Draw_SetScaleMode(opt_smoothmelee == BattleZoom::Bilinear ? ScaleMethod::Bilinear : ScaleMethod::Trilinear);
    OrderSideInput();
    BattleInputBuffers_create();
    ChecksumRings_create();
    BattleFrameCount = 0;
    ResetVictoryShip();
    attachBattleDataToPeers(&state);
}

bool BringInOpeningShips(FieldKind field) {
    if (field == FieldKind::Hyperspace)
        return BringInNextShip(nullptr, 0);
    if (IsNetworkSide(0) && IsNetworkSide(1)) {
        LogPrint(LogLevel::Error, "Only one side at a time can be network controlled.\n");
        return false;
    }
    return BringInFirstShips();
}

bool StartTogetherWithPeers() {
    BattleMusicHandle(BattleMusicUse::Play);
    clearEndFrameCounts();
    // A peer may take long to answer, so the mutex is not held during the wait.
    const MutexRelease waiting{GraphicsMutex};
    return awaitAllPeersReady(true, NetState::inBattle);
}

void FinishMatch() {
    // A match that ended normally returns at once unless a reset has begun. Otherwise this side
    // waits for the peers to reset and then clears Abort, so that a broken match is not taken for
    // leaving the game.
    if (!AbortRequested()) {
        CurrentMatchHost.matchOver();
        if (!isResetUnderWay()) // The peer may have left in the last moment.
            return;
    }
    const MutexRelease waiting{GraphicsMutex};
    awaitAllPeersReset(NetState::inSetup);
    ActivityWord.clear(ActivityFlag::Abort);
}

void SendChecksum() {
    const std::uint32_t checksum = BattleChecksum();
    broadcastChecksum(BattleFrameCount, checksum);
    flushAllSendQueues();
    storeLocalChecksum(BattleFrameCount, checksum);
}

/// The peer's checksums are known up to the frame whose keys have just been used.
void AbortIfOutOfSync() {
    const std::uint32_t delay = effectiveInputDelay();
    // With a delay of 2, frames 0 and 1 have nothing to compare and frame 5 checks frame 3. The
    // first test also keeps the unsigned subtraction from wrapping.
    if (BattleFrameCount < delay || AbortRequested() || compareChecksums(BattleFrameCount - delay))
        return;
    ActivityWord.set(ActivityFlag::Abort);
    startResetAllPeers(ResetReason::OutOfSync);
}

void AdvanceField(BattleLoopState& state) {
    const MutexGuard graphics{GraphicsMutex};
    // The old screen is copied before the frame draws over it, and the fade starts once the new
    // one is drawn. The flag is cleared there, so one frame alone fades.
    if (state.fadeIn)
        Screen_CopyToTransition(&kSpaceWindow);
    const DrawBatch batch;
    if (state.hook)
        state.hook();
    ProcessElementFrame(ListBackground::Clear);
    if (std::exchange(state.fadeIn, false))
        Screen_StartTransition(kCrossFade, &kSpaceWindow);
}

BattleOutcomeHook OutcomeHook = nullptr;

/// The hook decides with the sides' queues as the encounter filled them, before any ship is chosen or brought in.
bool SettledByOutcomeHook() {
    if (OutcomeHook == nullptr || !IsCombat() || IsTwoPlayerBattle())
        return false;
    // The hook expects GraphicsMutex to be free, while RunBattle holds it here.
    const MutexRelease deciding{GraphicsMutex};
    return OutcomeHook();
}

void WaitForNextFrame(BattleLoopState& state) {
    if (BattleSpeed() == kUnwatchedSpeed) {
        Thread_Yield();
        return;
    }
    // Speed 0 waits the whole frame time, speed 1 half of it and speed 3 a quarter.
    Thread_SleepUntil(state.lastFrameEnd + kBattleFrameTicks / static_cast<Ticks>(BattleSpeed() + 1));
    // Read anew instead of adding the frame time, so a late frame is not made up for by rushing
    // the following ones.
    state.lastFrameEnd = Time_Now();
}

/// The renderer frees the battle's pictures in its turn, so the heap is settled after those commands.
void ReleaseBattleMemory() {
    DCQ_PushCallback([](void*) { ReleaseFreeHeapPages(); }, nullptr);
}

} // namespace

bool BeginBattle(BattleLoopState& state) {
    BattleMusicHandle(BattleMusicUse::Load);
    const FieldKind field = PrepareBattleField();
    OpenBattle(state);
    state.fadeIn = field == FieldKind::Hyperspace;
    // The peers are waited for only once the ships are in. On failure the raised Abort tells
    // FinishMatch to go through the reset.
    if (BringInOpeningShips(field) && StartTogetherWithPeers())
        return true;
    ActivityWord.set(ActivityFlag::Abort);
    return false;
}

bool BattleFrame(BattleLoopState& state) {
    SetMenuClickSounds({}, {});
    if (countPeerConnections() > 0)
        SendChecksum();
    ProcessBattleInput();
    if (countPeerConnections() > 0)
        AbortIfOutOfSync();

    AdvanceField(state);
    // Tested after the field has advanced, so the frame that ends the battle is still processed,
    // but neither waited for nor counted.
    if (!IsBattleRunning() || IsLeavingGame())
        return false;
    WaitForNextFrame(state);
    // Counted last, so that the checksum sent and the one compared in a frame go by the same
    // number.
    ++BattleFrameCount;
    return true;
}

void EndBattle() {
    // The match is settled with the peers while the input buffers and checksum rings still exist.
    if (IsTwoPlayerBattle())
        FinishMatch();
    BattleInputBuffers_free();
    ChecksumRings_free();
    // The peers were given a pointer to the loop state, a local of RunBattle, and must drop it
    // before that returns.
    attachBattleDataToPeers(nullptr);
    StopVictoryDitty();
    HaltGameMusic();
    TeardownBattleField();
    FreeBattleMusic();
    ReleaseBattleMemory();
}

void RunBattle(BattleHook hook) {
    const MutexGuard graphics{GraphicsMutex};
    if (!IsTwoPlayerBattle())
        SeedRandomFromClock();

    // Taking the flag clears it, so it skips one battle. The counts of one ship against none are
    // set after the field is prepared and before the tear-down, which therefore runs with side 0
    // as the survivor.
    if (std::exchange(SkipBattleFlag, false)) {
        PrepareBattleField();
        SideShipsLeft = {1, 0};
        TeardownBattleField();
        return;
    }
    if (SettledByOutcomeHook()) {
        PrepareBattleField();
        TeardownBattleField();
        return;
    }

    BattleLoopState state{.hook = hook};
    if (BeginBattle(state)) {
        // The mutex is released for this block alone, so EndBattle runs with it held again.
        const MutexRelease betweenFrames{GraphicsMutex};
        RunInputLoop(state, PendingInput::Keep);
    }
    EndBattle();
}

BattleOutcomeHook SetBattleOutcomeHook(BattleOutcomeHook hook) {
    return std::exchange(OutcomeHook, hook);
}
