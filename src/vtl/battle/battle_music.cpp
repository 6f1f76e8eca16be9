/*
 * Keeps one piece of music, loaded on demand, and a flag for the winner's ditty. The piece is
 * chosen by the kind of flight at loading time, and stays the same until FreeBattleMusic clears
 * the handle.
 */
#include "vtl/battle/battle_music.h"

#include <utility>

#include "vtl/battle/battle_loop.h"
#include "vtl/battle/ship/combat_ship.h"
#include "vtl/game_sound.h"
#include "vtl/state/state_bits.h"

namespace {

MusicRef BattleMusic = nullptr;
bool VictoryDittyPlaying = false;

const char* BattleMusicKey() {
    if (!IsHyperspaceFlight())
        return "music.battle";
    return InQuasispace() ? "music.quasispace" : "music.hyperspace";
}

} // namespace

MusicRef BattleMusicHandle(BattleMusicUse use) {
    if (!BattleMusic)
        BattleMusic = GetMusicResource(BattleMusicKey());
    if (use == BattleMusicUse::Play)
        StartGameMusic(BattleMusic, true, kBackgroundPriority);
    return BattleMusic;
}

void FreeBattleMusic() {
    FreeMusic(std::exchange(BattleMusic, nullptr));
}

void StartVictoryDitty(const CombatShip& ship) {
    StartGameMusic(ship.descriptor->ditty, false, kUrgentPriority);
    VictoryDittyPlaying = true;
}

void StopVictoryDitty() {
    if (std::exchange(VictoryDittyPlaying, false))
        HaltGameMusic();
}

bool VictoryDittyStillPlaying() {
    // The flag is tested first, so other music is not mistaken for the ditty; once false, it stays
    // so until StartVictoryDitty.
    VictoryDittyPlaying = VictoryDittyPlaying && MusicPlaying(kAnyMusic);
    return VictoryDittyPlaying;
}
