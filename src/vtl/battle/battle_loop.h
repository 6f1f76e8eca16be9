#pragma once

#include <cstdint>

#include "support/clock.h"
#include "vtl/state/activity.h"

/// Frames since the battle began.
inline std::uint32_t BattleFrameCount = 0;

/// The next battle is won without a fight.
inline bool SkipBattleFlag = false;

inline bool IsTwoPlayerBattle() {
    return ActivityWord.code() == ActivityCode::Melee;
}
inline bool IsFinalBattle() {
    return ActivityWord.code() == ActivityCode::FinalBattle;
}
inline bool IsHyperspaceFlight() {
    return ActivityWord.code() == ActivityCode::Hyperspace;
}
/// Any battle with two sides, as opposed to flight.
inline bool IsCombat() {
    return ActivityWord.code() <= ActivityCode::Encounter;
}
inline bool IsLeavingGame() {
    return ActivityWord.hasAny(ActivityFlag::Abort, ActivityFlag::LoadPending);
}

/// Whether the ship of that side is the battle station.
inline bool IsStationSide(int side) {
    return side == 1 && IsFinalBattle();
}

/// Called in every frame before the elements are processed, under GraphicsMutex and inside the frame's batch.
using BattleHook = void (*)();

/// Fights the battle, or flies the flight, that the activity code names, until it ends. The side queues are filled
/// and the input contexts set, and the caller does not hold GraphicsMutex. A two-player battle draws from the
/// random generator as it finds it; all others seed it from the clock.
void RunBattle(BattleHook hook);

/// Settles a battle in place of fighting it, from the sides' queues before any ship is chosen: true when it did, false
/// to let it be fought. It writes what became of each ship as the battle's own bookkeeping would. A test that plays the
/// adventure through installs one to decide each encounter; flight and two-player battles never call it, and the
/// caller does not hold GraphicsMutex. Returns the one it replaces; null, the default, fights every battle.
using BattleOutcomeHook = bool (*)();
BattleOutcomeHook SetBattleOutcomeHook(BattleOutcomeHook hook);

struct BattleLoopState;

/// One frame, with its wait. False when the battle is over.
bool BattleFrame(BattleLoopState& state);

struct BattleLoopState {
    bool (*inputFunc)(BattleLoopState&) = BattleFrame;
    BattleHook hook = nullptr;
    bool fadeIn = false; ///< The next frame cross-fades from what the screen shows.
    Ticks lastFrameEnd = 0;
};

// The parts of RunBattle before and after its frames, for a caller that seeds and steps a battle itself. It holds
// GraphicsMutex for both.

/// Prepares the field and brings in the first ships. False, with Abort raised, when they did not come.
bool BeginBattle(BattleLoopState& state);
/// Follows BeginBattle, whatever that gave.
void EndBattle();
